import { Field } from "../shell/Field";

type Choice = { value: string; label: string };

type DirectoryFiltersProps = {
  search: string;
  setSearch: (text: string) => void;
  searchLabel: string;
  placeholder: string;
  selectLabel: string;
  choice: string;
  setChoice: (value: string) => void;
  allLabel: string;
  choices: readonly Choice[];
};

/** A people directory's toolbar: "Search", one select, and "Clear Filters". */
export function DirectoryFilters({ search, setSearch, searchLabel, placeholder, selectLabel, choice, setChoice, allLabel, choices }: DirectoryFiltersProps) {
  return (
    <div className="people-toolbar">
      <Field label="Search">
        <input aria-label={searchLabel} placeholder={placeholder} value={search} onChange={(event) => setSearch(event.target.value)} />
      </Field>
      <Field label={selectLabel}>
        <select value={choice} onChange={(event) => setChoice(event.target.value)}>
          <option value="">{allLabel}</option>
          {choices.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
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
