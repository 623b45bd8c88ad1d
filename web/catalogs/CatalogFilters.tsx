import type { ReactNode } from "react";
import { Field } from "../widgets/Field";

type SearchFieldProps = { value: string; change: (text: string) => void; placeholder: string; label?: string };

/** The directory's search box. */
export function SearchField({ value, change, placeholder, label = "Search" }: SearchFieldProps) {
  return (
    <Field label={label}>
      <input type="search" value={value} placeholder={placeholder} onChange={(event) => change(event.target.value)} />
    </Field>
  );
}

type ChoiceFieldProps = { label: string; value: string; options: readonly string[]; change: (value: string) => void };

/** A filter chosen from a fixed list. */
export function ChoiceField({ label, value, options, change }: ChoiceFieldProps) {
  return (
    <Field label={label}>
      <select aria-label={label} value={value} onChange={(event) => change(event.target.value)}>
        {options.map((option) => (
          <option key={option} value={option}>
            {option}
          </option>
        ))}
      </select>
    </Field>
  );
}

type CatalogToolbarProps = { clear: () => void; children: ReactNode; extra?: ReactNode };

/** The directory's filters, then "Clear Filters" and any further action. */
export function CatalogToolbar({ clear, children, extra }: CatalogToolbarProps) {
  return (
    <div className="catalog-toolbar">
      {children}
      <button type="button" className="catalog-clear" onClick={clear}>
        Clear Filters
      </button>
      {extra}
    </div>
  );
}
