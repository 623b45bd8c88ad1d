import { useMemo } from "react";
import { Field } from "./Field";

type Choice = { value: string; label: string };

type DirectoryFiltersProps = {
  /** The row's class, which sets its layout on the page that holds it. */
  className: string;
  search: string;
  setSearch: (text: string) => void;
  searchLabel: string;
  placeholder: string;
  /** "search" gives the box the platform's own clear button. */
  searchType?: "search";
  selectLabel: string;
  /** The select's own accessible name, where its caption is not enough. */
  selectName?: string;
  choice: string;
  setChoice: (value: string) => void;
  allLabel: string;
  choices: readonly Choice[];
};

/** A directory's filter row: "Search", one select whose first choice is "all", and "Clear Filters". */
export function DirectoryFilters(props: DirectoryFiltersProps) {
  const { className, search, setSearch, searchLabel, placeholder, searchType, selectLabel, selectName, choice, setChoice, allLabel, choices } = props;
  // The same choices give the same options: a keystroke in the search leaves a long list of them alone.
  const options = useMemo(
    () =>
      choices.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      )),
    [choices],
  );
  return (
    <div className={className}>
      <Field label="Search">
        <input type={searchType} aria-label={searchLabel} placeholder={placeholder} value={search} onChange={(event) => setSearch(event.target.value)} />
      </Field>
      <Field label={selectLabel}>
        <select aria-label={selectName} value={choice} onChange={(event) => setChoice(event.target.value)}>
          <option value="">{allLabel}</option>
          {options}
        </select>
      </Field>
      <button
        type="button"
        onClick={() => {
          setSearch("");
          setChoice("");
        }}
      >
        Clear Filters
      </button>
    </div>
  );
}
