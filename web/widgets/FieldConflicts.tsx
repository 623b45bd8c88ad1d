import { conflictsLines, type FieldConflict } from "../rules/editing/editingRoad";
import type { EditorFields } from "../rules/editing/editorFields";

type FieldConflictsProps = {
  conflicts: readonly FieldConflict[];
  /** The editor's fields: their captions, and how their values and entries are shown. */
  fields: EditorFields;
};

/** Each field, or part of a list's entry, another window changed too: what is stored now, beside what the owner typed. */
export function FieldConflicts({ conflicts, fields }: FieldConflictsProps) {
  if (conflicts.length === 0) return null;
  const lines = conflictsLines(conflicts, fields);
  return (
    <div className="field-conflicts wide-cell" role="group" aria-label="Changed in another window">
      <dl>
        {lines.map((line, index) => (
          <div key={`${line.name}\u0000${index}`} className="field-conflict">
            <dt>{line.name}</dt>
            <dd>
              Stored now: <span className="stored-value">{line.stored}</span>
            </dd>
            <dd>
              Yours: <span className="typed-value">{line.typed}</span>
            </dd>
          </div>
        ))}
      </dl>
    </div>
  );
}
