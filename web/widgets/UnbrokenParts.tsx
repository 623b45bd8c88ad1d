import { Fragment } from "react";

type UnbrokenPartsProps = { parts: readonly string[]; between?: string };

/** Texts that a line break never cuts into: a box too narrow for all of them breaks only between two, at `between`. */
export function UnbrokenParts({ parts, between = " " }: UnbrokenPartsProps) {
  return parts.map((part, index) => (
    <Fragment key={index}>
      {index > 0 && between}
      <span className="unbroken">{part}</span>
    </Fragment>
  ));
}

/**
 * A stored date, or a date and its time, in a table's cell: read left to right
 * in any language; a narrow column puts the time under the date and never
 * breaks either one.
 */
export function DateTimeText({ value }: { value: string }) {
  return (
    <span dir="ltr">
      <UnbrokenParts parts={value.split(" ")} />
    </span>
  );
}
