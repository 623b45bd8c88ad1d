import { memo, type ReactNode, type Ref } from "react";
import { FieldConflicts } from "../FieldConflicts";
import { SectionDialogActions } from "../SectionDialogActions";
import { SectionTabs } from "../SectionTabs";
import type { SectionedEditor } from "./useSectionedEditor";
import { MessageLine } from "../MessageLine";
import "./personEditor.css";

type SectionedEditorFormProps = {
  editor: SectionedEditor;
  names: readonly string[];
  /** One element per section; all stay mounted so that typed values survive switching. */
  sections: readonly ReactNode[];
  saveLabel: string;
  close: () => void;
  formRef?: Ref<HTMLFormElement>;
};

/** A section of the form. While it stays hidden it is not rendered again for each keystroke elsewhere; shown, it renders what the form holds then. */
const EditorSection = memo(
  function EditorSection({ hidden, children }: { hidden: boolean; children: ReactNode }) {
    return <div hidden={hidden}>{children}</div>;
  },
  (previous, next) => previous.hidden && next.hidden,
);

/** A people editor's form: section tabs, the sections, its alert line and its buttons. */
export function SectionedEditorForm({ editor, names, sections, saveLabel, close, formRef }: SectionedEditorFormProps) {
  const { section, setSection } = editor;
  return (
    <form ref={formRef} className="people-editor" noValidate onSubmit={(event) => void editor.submit(event)}>
      <div className="dialog-body">
        <SectionTabs names={names} section={section} change={setSection} />
        <fieldset className="people-sections" disabled={editor.saving}>
          {sections.map((content, index) => (
            <EditorSection key={names[index]} hidden={section !== index}>
              {content}
            </EditorSection>
          ))}
        </fieldset>
        <MessageLine message={editor.message} turn={editor.messageTurn} id={editor.messageId} />
        <FieldConflicts conflicts={editor.conflicts} fields={editor.fields} />
      </div>
      <SectionDialogActions close={close} next={section < names.length - 1 ? () => setSection(section + 1) : undefined} saveLabel={saveLabel} disabled={editor.saving} />
    </form>
  );
}
