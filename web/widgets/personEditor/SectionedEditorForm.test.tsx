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
  const editor = useSectionedEditor({ opened: { form: {}, base: null }, reopen: async () => undefined, issuesOf: () => [], save: async () => undefined, fields: {} });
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

function RefusingEditor() {
  const editor = useSectionedEditor({
    opened: { form: {}, base: null },
    reopen: async () => undefined,
    issuesOf: (form) => (form.name ? [] : [{ key: "name", message: "Name Is Required.", section: 0 }]),
    save: async () => undefined,
    fields: {},
  });
  return (
    <SectionedEditorForm
      editor={editor}
      names={["Name"]}
      sections={[<NameSection key="name" editor={editor} />]}
      saveLabel="Save"
      close={() => undefined}
    />
  );
}

describe("a sectioned editor's refusals", () => {
  it("draws the message line anew at each refused save, the same message included, so that each is read out and brought into view", () => {
    render(<RefusingEditor />);
    fireEvent.click(screen.getByRole("button", { name: /^Save/ }));
    const first = screen.getByRole("alert");
    fireEvent.click(screen.getByRole("button", { name: /^Save/ }));
    const second = screen.getByRole("alert");
    expect(second.textContent).toBe("Name Is Required.");
    expect(second).not.toBe(first);
    expect(first.isConnected).toBe(false);
  });
});
