import type { InputHTMLAttributes } from "react";

type PasswordInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, "type"> & {
  label: string;
  shown: boolean;
  toggle?: () => void;
};

/** A password box with an optional "Show"/"Hide" button beside it. */
export function PasswordInput({ label, shown, toggle, ...input }: PasswordInputProps) {
  return (
    <label className="field wide">
      <span>{label}</span>
      <span className="auth-password">
        <input {...input} aria-label={label} type={shown ? "text" : "password"} />
        {toggle && (
          <button type="button" className="text-button" onClick={toggle}>
            {shown ? "Hide" : "Show"}
          </button>
        )}
      </span>
    </label>
  );
}
