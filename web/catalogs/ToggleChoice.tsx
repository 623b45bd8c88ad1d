type ToggleChoiceProps = {
  label: string;
  options: readonly string[];
  value: string;
  choose: (option: string) => void;
  fieldKey?: string;
  fieldAttribute?: string;
  disabled?: boolean;
};

/** A caption over a row of toggle buttons, the chosen one pressed. */
export function ToggleChoice({ label, options, value, choose, fieldKey, fieldAttribute = "data-field", disabled = false }: ToggleChoiceProps) {
  return (
    <div className="field catalog-toggle" role="group" aria-label={label}>
      <span>{label}</span>
      <div className="segmented">
        {options.map((option, index) => (
          <button
            key={option}
            type="button"
            aria-pressed={option === value}
            disabled={disabled}
            {...(index === 0 && fieldKey ? { [fieldAttribute]: fieldKey } : {})}
            onClick={() => choose(option)}
          >
            {option}
          </button>
        ))}
      </div>
    </div>
  );
}
