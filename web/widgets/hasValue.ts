/** Texts that stand for "nothing" in a record once trimmed. */
const EMPTY_MARKS = new Set(["", "—", "--"]);

/** Whether a value counts as filled in: numbers (zero included) do; absent, blank, "—" and "--" do not. */
export function hasValue(value: unknown): boolean {
  if (value === undefined || value === null) return false;
  if (typeof value === "string") return !EMPTY_MARKS.has(value.trim());
  return true;
}
