import { Fragment, type ReactNode } from "react";
import { hasValue } from "../../widgets/hasValue";

/** Label and value pairs of a saved record, leaving out those without a value. */
export function DetailRows({ rows }: { rows: ReadonlyArray<readonly [string, ReactNode]> }) {
  return (
    <dl>
      {rows
        .filter(([, value]) => hasValue(value))
        .map(([label, value]) => (
          <Fragment key={label}>
            <dt>{label}</dt>
            <dd className="preserve-lines">{value}</dd>
          </Fragment>
        ))}
    </dl>
  );
}
