import { conflictName, fieldLabel, shownSide, type FieldConflict } from "../rules/editing/editingRoad";

type FieldConflictsProps = {
  conflicts: readonly FieldConflict[];
  /** Words a field as its editor labels it. */
  label?: (field: string) => string;
  /** Shows a field's value as its editor shows it (a chosen record by its name). */
  shown?: (field: string, value: unknown) => string;
};

/** Each field, or entry of a list, another window changed too: what is stored now, beside what the owner typed. */
export function FieldConflicts({ conflicts, label = fieldLabel, shown }: FieldConflictsProps) {
  if (conflicts.length === 0) return null;
  return (
    <div className="field-conflicts wide-cell" role="group" aria-label="Changed in another window">
      <dl>
        {conflicts.map((conflict) => (
          <div key={`${conflict.field}\u0000${conflict.entry ?? ""}`} className="field-conflict">
            <dt>{conflictName(conflict, label)}</dt>
            <dd>
              Stored now: <span className="stored-value">{shownSide(conflict, conflict.stored, shown)}</span>
            </dd>
            <dd>
              Yours: <span className="typed-value">{shownSide(conflict, conflict.typed, shown)}</span>
            </dd>
          </div>
        ))}
      </dl>
    </div>
  );
}
