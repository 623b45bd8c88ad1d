import { useState } from "react";
import { CALLING_COUNTRIES, initialContact } from "./contactNumber";

const NUMBER_LIMIT = 40;

type ContactNumberFieldProps = {
  initial?: string;
  required?: boolean;
  /** Called when either part is edited. */
  edited?: () => void;
  /** The id of the number's box, for a message to name it. */
  numberId?: string;
};

/** A country and a national number; the form reads them as "callingCountry" and "contactNumber". */
export function ContactNumberField({ initial = "", required = false, edited, numberId }: ContactNumberFieldProps) {
  const [start] = useState(() => initialContact(initial));
  return (
    <div className="contact-field wide">
      <label className="field">
        <span>Country code</span>
        <select name="callingCountry" defaultValue={start.country} onChange={edited}>
          {CALLING_COUNTRIES.map((country) => (
            <option key={country.code} value={country.code}>
              {`${country.name} (+${country.dial})`}
            </option>
          ))}
        </select>
      </label>
      <label className="field">
        <span>{required ? "Contact number" : "Contact number (optional)"}</span>
        <input
          id={numberId}
          name="contactNumber"
          type="tel"
          autoComplete="tel-national"
          maxLength={NUMBER_LIMIT}
          placeholder="Phone number"
          required={required}
          defaultValue={start.number}
          onChange={edited}
        />
      </label>
    </div>
  );
}
