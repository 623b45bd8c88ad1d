import "./peopleWidgets.css";

type PhoneInputProps = {
  label: string;
  value: string;
  change: (value: string) => void;
  required?: boolean;
  id?: string;
};

export const PHONE_PREFIX = "+94";

/** A Sri Lankan number after a fixed "+94"; the typed text is passed on as it is. */
export function PhoneInput({ label, value, change, required = false, id }: PhoneInputProps) {
  return (
    <label className="field">
      <span>{label}</span>
      <span className="people-phone">
        <span className="people-phone-prefix" aria-hidden="true">
          {PHONE_PREFIX}
        </span>
        <input
          id={id}
          type="tel"
          inputMode="tel"
          maxLength={20}
          placeholder="ex: 77 123 4567"
          value={value}
          required={required}
          onChange={(event) => change(event.target.value)}
        />
      </span>
    </label>
  );
}
