// The one reading of a quotation's stored revision: a whole number from 1,
// counted exactly. Another tool may have written anything in its place; a
// save then starts the count again from 1 instead of carrying it on.

/** The revision, or null when the value is not one (a missing one included). */
export function storedRevision(value: unknown): number | null {
  return Number.isSafeInteger(value) && (value as number) >= 1 ? (value as number) : null;
}
