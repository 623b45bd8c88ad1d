type ToggleChoiceProps = {
  label: string;
  options: readonly string[];
  value: string;
  choose: (option: string) => void;
  /** The id of the first button, the one a refusal of the choice focuses. */
  id?: string;
  disabled?: boolean;
};

/** A caption over a row of toggle buttons, the chosen one pressed. */
export function ToggleChoice({ label, options, value, choose, id, disabled = false }: ToggleChoiceProps) {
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
            id={index === 0 ? id : undefined}
            onClick={() => choose(option)}
          >
            {option}
          </button>
        ))}
      </div>
    </div>
  );
}
