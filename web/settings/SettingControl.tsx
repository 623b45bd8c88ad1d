import type { ReactNode } from "react";
import { Field } from "../widgets/Field";
import { SearchSelect, type SearchSelectProps } from "../widgets/SearchSelect";
import type { JsonRecord } from "../rules/json";
import type { SettingsIssue } from "../rules/settings";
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

/** The id, invalid mark and disabled state of the control of a key. */
export function controlProps(kit: DraftKit, key: string) {
  return { id: settingFieldId(key), "aria-invalid": issueOf(kit.issues, key) ? true : undefined, disabled: kit.disabled };
}

/** The message of the issue that names a key, under its field. */
export function IssueLine({ kit, fieldKey }: { kit: DraftKit; fieldKey: string }) {
  const issue = issueOf(kit.issues, fieldKey);
  return issue ? <small className="settings-field-issue">{issue.message}</small> : null;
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

type DraftSearchSelectProps<Option> = Omit<SearchSelectProps<Option>, "id" | "invalid" | "disabled" | "browseAll"> & {
  kit: DraftKit;
  fieldKey: string;
  className: string;
  dir?: "ltr";
};

/** A search-select of the draft, every choice browsable, with its issue line. */
export function DraftSearchSelect<Option>({ kit, fieldKey, className, dir, ...select }: DraftSearchSelectProps<Option>) {
  return (
    <div className={className} dir={dir}>
      <SearchSelect {...select} id={settingFieldId(fieldKey)} browseAll invalid={Boolean(issueOf(kit.issues, fieldKey))} disabled={kit.disabled} />
      <IssueLine kit={kit} fieldKey={fieldKey} />
    </div>
  );
}
