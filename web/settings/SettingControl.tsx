import type { ReactNode } from "react";
import { Field } from "../widgets/Field";
import { SearchSelect, type SearchSelectProps } from "../widgets/SearchSelect";
import type { JsonRecord } from "../rules/values/json";
import type { SettingsIssue } from "../rules/state/settings";
import { issueOf, settingFieldId } from "./settingsDraft";

/** What every draft section needs: the draft, its labels and how a field changes and shows its issue. */
export interface DraftKit {
  draft: JsonRecord;
  t: (label: string) => string;
  language: string;
  issues: readonly SettingsIssue[];
  disabled: boolean;
  change: (key: string, value: unknown) => void;
}

/** The id of the line under a key's field that says its issue. */
const issueLineId = (key: string) => `${settingFieldId(key)}-issue`;

/** The id, issue line described by and disabled state of the control of a key; a refusal marks it. */
export function controlProps(kit: DraftKit, key: string) {
  const issue = issueOf(kit.issues, key);
  return {
    id: settingFieldId(key),
    "aria-describedby": issue ? issueLineId(key) : undefined,
    disabled: kit.disabled,
  };
}

/**
 * The message of the issue that names a key, under its field; the field's control is described by it. A second
 * line of the same issue elsewhere (above a list of fields) is `repeated` and leaves the id to the first.
 */
export function IssueLine({ kit, fieldKey, repeated = false }: { kit: DraftKit; fieldKey: string; repeated?: boolean }) {
  const issue = issueOf(kit.issues, fieldKey);
  return issue ? (
    <small className="settings-field-issue" id={repeated ? undefined : issueLineId(fieldKey)}>
      {issue.message}
    </small>
  ) : null;
}

/** A labelled field of the draft with its issue line. */
export function SettingField({ kit, fieldKey, label, wide, children }: { kit: DraftKit; fieldKey: string; label: string; wide?: boolean; children: ReactNode }) {
  return (
    <Field label={label} wide={wide}>
      {children}
      <IssueLine kit={kit} fieldKey={fieldKey} />
    </Field>
  );
}

/** The draft's text at a key. */
export function draftText(kit: DraftKit, key: string): string {
  const value = kit.draft[key];
  return typeof value === "string" ? value : "";
}

type DraftSearchSelectProps<Option> = Omit<SearchSelectProps<Option>, "id" | "disabled" | "browseAll"> & {
  kit: DraftKit;
  fieldKey: string;
  className: string;
  dir?: "ltr";
};

/** A search-select of the draft, every choice browsable, with its issue line. */
export function DraftSearchSelect<Option>({ kit, fieldKey, className, dir, ...select }: DraftSearchSelectProps<Option>) {
  return (
    <div className={className} dir={dir}>
      <SearchSelect
        {...select}
        id={settingFieldId(fieldKey)}
        browseAll
        describedBy={issueOf(kit.issues, fieldKey) ? issueLineId(fieldKey) : undefined}
        disabled={kit.disabled}
      />
      <IssueLine kit={kit} fieldKey={fieldKey} />
    </div>
  );
}
