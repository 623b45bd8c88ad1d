// The working state of a sectioned people editor: the form, its section, the
// alert line, and a submit that checks before it saves. A refusal marks its
// fields through the one refusal road; a message that names no field goes with
// the owner's next change.
import { useId, useRef, useState, type FormEvent } from "react";
import { conflictSpot } from "../../rules/editing/editingRoad";
import type { EditorFields } from "../../rules/editing/editorFields";
import { checkRefusal, refusalOf, type Refusal } from "../../rules/values/failure";
import type { FieldIssue } from "../../rules/values/fieldIssues";
import type { JsonRecord } from "../../rules/values/json";
import { useEditingRoad, type OpenedForm } from "../useEditingRoad";
import { useFocusBack } from "../useFocusBack";
import { useFieldRefusal } from "../useFieldRefusal";
import { useMessageLine } from "../useMessageLine";
import type { ShownEntries } from "../useShownEntries";
import { fieldId, issueTarget, setFormField } from "./clientForm";

export const WAIT_FOR_PICTURE = "Wait For The Selected Picture To Finish.";
// The form's checks name each field by the id of its control (a city entry's or a role group's wrapper included).
const ownId = (fieldId: string) => fieldId;

// A person's zone follows from their city and the zones.
const DERIVED_FIELDS = ["zoneId", "zoneName"];

type EditorOptions<B> = {
  /** The form as the editor opened it, and the workspace it was read from. */
  opened: OpenedForm<JsonRecord, B>;
  /** The form the editor would open now on the record as stored; none when it is gone. */
  reopen: () => Promise<OpenedForm<JsonRecord, B> | undefined>;
  issuesOf: (form: JsonRecord) => FieldIssue[];
  /** Saves the form as an edit of `opened`, the form as the editor opened it and what it read it from. */
  save: (form: JsonRecord, opened: OpenedForm<JsonRecord, B>) => Promise<unknown>;
  /** The form as submitted, e.g. with a skill still typed added. */
  prepare?: (form: JsonRecord) => JsonRecord;
  /** Shows the part of a section an issue lies in, e.g. its contact. */
  reveal?: (issue: FieldIssue) => void;
  /** The editor's fields: their captions, and how their values and entries are shown. */
  fields: EditorFields;
  /** Which entry each of the editor's lists shown one at a time shows. */
  entries?: ShownEntries;
};

// The section of the form that holds the element of an id: sections are the
// children of the form's one group of sections, all of them drawn.
function sectionHolding(elementId: string): number {
  const section = document.getElementById(elementId)?.closest(".people-sections > *");
  return section?.parentElement ? [...section.parentElement.children].indexOf(section) : -1;
}

export function useSectionedEditor<B>({ opened, reopen, issuesOf, save, prepare = (form) => form, reveal = () => undefined, fields, entries }: EditorOptions<B>) {
  const road = useEditingRoad({ opened, reopen, derived: DERIVED_FIELDS, fields });
  const { form, setForm } = road;
  const [section, setSection] = useState(0);
  const line = useMessageLine();
  const [message, showLine, messageTurn] = line;
  const messageId = useId();
  const refuseOnRoad = useFieldRefusal(messageId, line, ownId);
  // Whether the message shown names no field, and so goes with any change.
  const unplaced = useRef(false);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const holdFocus = useFocusBack(saving);
  const readingRef = useRef(false);

  /** Shows a message that names no field. */
  const showMessage = (text: string) => {
    unplaced.current = true;
    showLine(text);
  };

  /** Refuses on the road; a refusal of fields it names stays until those fields are edited. */
  const refuse = (refusal: Refusal, beside: readonly Refusal[] = []) => {
    unplaced.current = refusal.kind === "stale" || refusal.fields.length === 0;
    refuseOnRoad(refusal, beside);
  };

  /** Replaces the form through a pure edit; a message that names no field goes. */
  const edit = (change: (form: JsonRecord) => JsonRecord) => {
    setForm(change);
    if (unplaced.current) showLine("");
  };

  /** Stores a typed value; a message that names no field goes. */
  const setField = (key: string, value: unknown) => edit((current) => setFormField(current, key, value));

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (savingRef.current) return;
    if (readingRef.current) {
      setSection(0);
      showMessage(WAIT_FOR_PICTURE);
      return;
    }
    const prepared = prepare(form);
    if (prepared !== form) setForm(prepared);
    const issues = issuesOf(prepared);
    if (issues.length > 0) {
      const [first, ...others] = issues.map((issue) => checkRefusal(issue.message, issueTarget(issue).fieldId));
      setSection(issues[0].section);
      reveal(issues[0]);
      refuse(first, others);
      return;
    }
    savingRef.current = true;
    holdFocus();
    setSaving(true);
    try {
      await road.send(save, prepared);
    } catch (error) {
      // A conflict opens the section of the first field it names and shows its entry there; its control then takes the focus.
      const spot = conflictSpot(error, fields);
      const control = spot === undefined ? "" : (spot.control ?? fieldId(spot.field));
      const section = spot === undefined ? -1 : sectionHolding(fields[spot.field]?.focus ?? control);
      if (section >= 0) {
        setSection(section);
        entries?.reveal(spot);
      }
      const refusal = refusalOf(error);
      refuse(section >= 0 ? { ...refusal, fields: [control] } : { ...refusal, fields: [] });
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  return {
    form,
    conflicts: road.conflicts,
    setField,
    edit,
    section,
    setSection,
    message,
    messageTurn,
    /** The id of the message line, which the field a refusal names is described by. */
    messageId,
    setMessage: showMessage,
    saving,
    fields,
    setReading: (busy: boolean) => {
      readingRef.current = busy;
    },
    submit,
  };
}

export type SectionedEditor = ReturnType<typeof useSectionedEditor>;
