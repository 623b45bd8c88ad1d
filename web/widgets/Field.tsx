import type { ReactNode } from "react";

type FieldProps = { label: ReactNode; wide?: boolean; children: ReactNode };

/** A caption above its control; clicking the caption focuses the control. */
export function Field({ label, wide = false, children }: FieldProps) {
  return (
    <label className={wide ? "field wide" : "field"}>
      <span>{label}</span>
      {children}
    </label>
  );
}
