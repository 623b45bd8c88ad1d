import { useEffect, useRef, useState, type FormEvent } from "react";
import { conflictFields } from "../rules/editing/editingRoad";
import { failureMessage } from "../rules/values/failure";
import type { FieldIssue } from "../rules/values/fieldIssues";
import type { JsonRecord } from "../rules/values/json";
import { useEditingRoad, type OpenedForm } from "../widgets/useEditingRoad";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { placeFocus } from "../widgets/placeFocus";

type EditorOptions<B> = {
  /** The form as the editor opened it, and the workspace it was read from. */
  opened: OpenedForm<JsonRecord, B>;
  /** The form the editor would open now on the record as stored; none when it is gone. */
  reopen: () => Promise<OpenedForm<JsonRecord, B> | undefined>;
  initialSection: number;
  /** The data attribute that carries each input's field key, e.g. "data-product-field". */
  fieldAttribute: string;
  messageId: string;
  /** Saves the form as an edit of `opened`, the form as the editor opened it and what it read it from. */
  save: (form: JsonRecord, opened: OpenedForm<JsonRecord, B>) => Promise<unknown>;
  /** The caption the editor shows a field by. */
  label: (field: string) => string;
  /** The section that shows a field. */
  sectionOf: (field: string) => number;
};

/**
 * The working form of a sectioned catalog editor with its marks and message
 * line. A submit with issues marks every issue's field, opens the first one's
 * section, shows its message and focuses its field once the view has updated;
 * typing in a field clears its mark and the message. The form takes the
 * editing road: after another window stored first it goes on from what is
 * stored, showing the fields both changed.
 */
export function useCatalogEditor<B>({ opened, reopen, initialSection, fieldAttribute, messageId, save, label, sectionOf }: EditorOptions<B>) {
  const formRef = useRef<HTMLFormElement>(null);
  const road = useEditingRoad({ opened, reopen, label });
  const { form, setForm } = road;
  const [section, setSection] = useState(initialSection);
  const [saving, setSaving] = useState(false);
  const [issues, setIssues] = useState<FieldIssue[]>([]);
  const [message, setMessage, messageTurn] = useMessageLine();
  const [focusRequest, setFocusRequest] = useState<{ key: string } | null>(null);
  const holdFocus = useFocusBack(saving);

  useEffect(() => {
    const fields = focusRequest ? [...(formRef.current?.querySelectorAll<HTMLElement>(`[${fieldAttribute}]`) ?? [])] : [];
    const field = fields.find((candidate) => candidate.getAttribute(fieldAttribute) === focusRequest?.key);
    if (field) placeFocus(field);
  }, [focusRequest, fieldAttribute]);

  const text = (key: string) => (typeof form[key] === "string" ? (form[key] as string) : "");
  const invalid = (key: string) => issues.some((issue) => issue.key === key);
  const change = (key: string, value: unknown) => {
    setForm((current) => ({ ...current, [key]: value }));
    setIssues((current) => current.filter((issue) => issue.key !== key));
    setMessage("");
  };
  const textProps = (key: string, maxLength: number) => ({
    [fieldAttribute]: key,
    value: text(key),
    maxLength,
    "aria-invalid": invalid(key) || undefined,
    "aria-describedby": issues[0]?.key === key ? messageId : undefined,
    onChange: (event: { target: { value: string } }) => change(key, event.target.value),
  });

  // Marks every issue's field, opens the first one's section, shows its message and focuses its field.
  const refuse = (found: FieldIssue[]) => {
    setIssues(found);
    setSection(found[0].section);
    setMessage(found[0].message);
    setFocusRequest({ key: found[0].key });
  };

  /** Submits unless saving; `check` gives the form's issues, or a message that stops the save. */
  const submit = async (event: FormEvent, check: () => FieldIssue[] | string) => {
    event.preventDefault();
    if (saving) return;
    const found = check();
    if (typeof found === "string") {
      setMessage(found);
      return;
    }
    if (found.length > 0) {
      refuse(found);
      return;
    }
    holdFocus();
    setSaving(true);
    try {
      await road.send(save, form);
    } catch (failure) {
      const message = failureMessage(failure);
      const [field] = conflictFields(failure);
      if (field === undefined) setMessage(message);
      else refuse([{ key: field, section: sectionOf(field), message }]);
    } finally {
      setSaving(false);
    }
  };

  return { formRef, form, openedForm: road.opened.form, conflicts: road.conflicts, label, section, setSection, saving, message, messageTurn, text, invalid, change, textProps, submit };
}
