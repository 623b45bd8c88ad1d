import { SearchSelect } from "./SearchSelect";

type TypeOrSelectProps = {
  label: string;
  value: string;
  options: readonly string[];
  change: (value: string) => void;
  /** The id of the text box. */
  id?: string;
  maxLength?: number;
};

type Choice = { id: string; name: string };

/** A free-text field with suggestions: any typed text is the value, and each suggestion is offered once. */
export function TypeOrSelect({ label, value, options, change, id, maxLength = 180 }: TypeOrSelectProps) {
  const choices: Choice[] = [...new Set(options)].map((name) => ({ id: name, name }));
  return (
    <SearchSelect
      label={label}
      value={value}
      options={choices}
      renderOption={(choice) => choice.name}
      onChange={change}
      onSelect={(choice) => change(choice.name)}
      empty="Use the value you typed."
      placeholder="Type or select…"
      browseAll
      maxLength={maxLength}
      id={id}
      searchIcon={false}
    />
  );
}
