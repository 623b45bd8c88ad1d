import type { InputHTMLAttributes } from "react";
import { Field } from "../Field";
import { fieldId } from "./clientForm";

type TextFieldProps = {
  label: string;
  fieldKey: string;
  value: unknown;
  change: (value: string) => void;
  wide?: boolean;
} & Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "id">;

/** A labelled input whose element id is "person-" and its field key, so that an issue can focus it. */
export function TextField({ label, fieldKey, value, change, wide = false, ...input }: TextFieldProps) {
  return (
    <Field label={label} wide={wide}>
      <input
        {...input}
        id={fieldId(fieldKey)}
        value={typeof value === "string" ? value : ""}
        onChange={(event) => change(event.target.value)}
      />
    </Field>
  );
}

type SelectFieldProps = {
  label: string;
  fieldKey: string;
  value: unknown;
  change: (value: string) => void;
  empty: string;
  options: readonly string[];
};

/** A labelled select with an empty first option. */
export function SelectField({ label, fieldKey, value, change, empty, options }: SelectFieldProps) {
  return (
    <Field label={label}>
      <select id={fieldId(fieldKey)} value={typeof value === "string" ? value : ""} onChange={(event) => change(event.target.value)}>
        <option value="">{empty}</option>
        {options.map((option) => (
          <option key={option} value={option}>
            {option}
          </option>
        ))}
      </select>
    </Field>
  );
}
