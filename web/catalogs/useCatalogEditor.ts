import { useRef, useState, type FormEvent } from "react";
import { checkRefusal, refusalOf, type Refusal } from "../rules/values/failure";
import type { FieldIssue } from "../rules/values/fieldIssues";
import type { JsonRecord } from "../rules/values/json";
import type { EditorFields } from "../rules/editing/editorFields";
import { useEditingRoad, type OpenedForm } from "../widgets/useEditingRoad";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";

type EditorOptions<B> = {
  /** The form as the editor opened it, and the workspace it was read from. */
  opened: OpenedForm<JsonRecord, B>;
  /** The form the editor would open now on the record as stored; none when it is gone. */
  reopen: () => Promise<OpenedForm<JsonRecord, B> | undefined>;
  initialSection: number;
  /** The element id of the control of each field key. */
  fieldId: (key: string) => string;
  messageId: string;
  /** Saves the form as an edit of `opened`, the form as the editor opened it and what it read it from. */
  save: (form: JsonRecord, opened: OpenedForm<JsonRecord, B>) => Promise<unknown>;
  /** The editor's fields: their captions, and how their values are shown. */
  fields: EditorFields;
  /** The section that shows a field. */
  sectionOf: (field: string) => number;
};

/**
 * The working form of a sectioned catalog editor with its message line. A
 * submit with issues opens the first one's section and refuses with it, the
 * fields of the others marked beside it. A message that names no field goes
 * with the owner's next change. The form takes the editing road: after another
 * window stored first it goes on from what is stored, showing the fields both
 * changed.
 */
export function useCatalogEditor<B>({ opened, reopen, initialSection, fieldId, messageId, save, fields, sectionOf }: EditorOptions<B>) {
  const formRef = useRef<HTMLFormElement>(null);
  const road = useEditingRoad({ opened, reopen, fields });
  const { form, setForm } = road;
  const [section, setSection] = useState(initialSection);
  const [saving, setSaving] = useState(false);
  const line = useMessageLine();
  const [message, setMessage, messageTurn] = line;
  const refuseOnRoad = useFieldRefusal(messageId, line, fieldId);
  // Whether the message shown names no field, and so goes with any change.
  const unplaced = useRef(false);
  const holdFocus = useFocusBack(saving);

  const text = (key: string) => (typeof form[key] === "string" ? (form[key] as string) : "");
  const change = (key: string, value: unknown) => {
    setForm((current) => ({ ...current, [key]: value }));
    if (unplaced.current) setMessage("");
  };
  const textProps = (key: string, maxLength: number) => ({
    id: fieldId(key),
    value: text(key),
    maxLength,
    onChange: (event: { target: { value: string } }) => change(key, event.target.value),
  });

  // Opens the section of the refusal's first field, and refuses there.
  const refuse = (refusal: Refusal, beside: readonly Refusal[] = [], section = refusal.fields.length > 0 ? sectionOf(refusal.fields[0]) : -1) => {
    const placed = refusal.kind !== "stale" && section >= 0;
    unplaced.current = !placed;
    if (placed) setSection(section);
    refuseOnRoad(refusal, beside);
  };

  /** Submits unless saving; `check` gives the form's issues, or a message that stops the save. */
  const submit = async (event: FormEvent, check: () => FieldIssue[] | string) => {
    event.preventDefault();
    if (saving) return;
    const found = check();
    if (typeof found === "string") {
      refuse(checkRefusal(found));
      return;
    }
    if (found.length > 0) {
      const [first, ...others] = found.map((issue) => checkRefusal(issue.message, issue.key));
      refuse(first, others, found[0].section);
      return;
    }
    holdFocus();
    setSaving(true);
    try {
      await road.send(save, form);
    } catch (failure) {
      refuse(refusalOf(failure));
    } finally {
      setSaving(false);
    }
  };

  return { formRef, form, openedForm: road.opened.form, conflicts: road.conflicts, fields, section, setSection, saving, message, messageTurn, text, change, textProps, submit };
}
