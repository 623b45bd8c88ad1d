// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { SectionedEditorForm } from "./SectionedEditorForm";
import { useSectionedEditor, type SectionedEditor } from "./useSectionedEditor";

const renders = { summary: 0 };

function NameSection({ editor }: { editor: SectionedEditor }) {
  return <input aria-label="Name" value={String(editor.form.name ?? "")} onChange={(event) => editor.setField("name", event.target.value)} />;
}

function SummarySection({ editor }: { editor: SectionedEditor }) {
  renders.summary += 1;
  return <p>Name so far: {String(editor.form.name ?? "")}</p>;
}

function Editor() {
  const editor = useSectionedEditor({ initial: {}, issuesOf: () => [], save: async () => undefined });
  return (
    <SectionedEditorForm
      editor={editor}
      names={["Name", "Summary"]}
      sections={[<NameSection key="name" editor={editor} />, <SummarySection key="summary" editor={editor} />]}
      saveLabel="Save"
      close={() => undefined}
    />
  );
}

describe("a sectioned editor's hidden sections", () => {
  it("are not rendered again for keys typed elsewhere, and show the form as it stands once shown", () => {
    render(<Editor />);
    const before = renders.summary;
    for (const typed of ["K", "Ka", "Kas"]) fireEvent.change(screen.getByLabelText("Name"), { target: { value: typed } });
    expect(renders.summary).toBe(before);

    fireEvent.click(screen.getByRole("tab", { name: "Summary" }));
    expect(screen.getByText("Name so far: Kas")).toBeTruthy();
  });
});
