import { fieldLabel, shownValue, type FieldConflict } from "../rules/editingRoad";

type FieldConflictsProps = {
  conflicts: readonly FieldConflict[];
  /** Words a field as its editor labels it. */
  label?: (field: string) => string;
};

/** Each field another window changed too: what is stored now, beside what the owner typed. */
export function FieldConflicts({ conflicts, label = fieldLabel }: FieldConflictsProps) {
  if (conflicts.length === 0) return null;
  return (
    <dl className="field-conflicts wide-cell" role="group" aria-label="Changed in another window">
      {conflicts.map((conflict) => (
        <div key={conflict.field} className="field-conflict">
          <dt>{label(conflict.field)}</dt>
          <dd>
            Stored now: <span className="stored-value">{shownValue(conflict.stored)}</span>
          </dd>
          <dd>
            Yours: <span className="typed-value">{shownValue(conflict.typed)}</span>
          </dd>
        </div>
      ))}
    </dl>
  );
}
