// The canonical JSON text of a value: object keys in ascending order at every
// level, so that two records holding the same data compare equal whatever
// order their keys were written in.
export function canonicalJson(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map((item) => canonicalJson(item === undefined ? null : item)).join(",")}]`;
  if (typeof value === "object" && value !== null) {
    const members = Object.keys(value)
      .filter((key) => (value as Record<string, unknown>)[key] !== undefined)
      .sort()
      .map((key) => `${JSON.stringify(key)}:${canonicalJson((value as Record<string, unknown>)[key])}`);
    return `{${members.join(",")}}`;
  }
  return JSON.stringify(value) ?? "null";
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

function definedCount(value: Record<string, unknown>): number {
  let count = 0;
  for (const key of Object.keys(value)) if (value[key] !== undefined) count += 1;
  return count;
}

// NaN and the infinities: numbers JSON writes as null.
const unwritable = (value: unknown): boolean => typeof value === "number" && !Number.isFinite(value);

/**
 * Whether two JSON values hold the same data, whatever the order of their
 * keys: whether their canonical texts are the same, found without writing
 * them. A number JSON cannot write (NaN, Infinity) is the same as no other
 * value, though JSON writes it as null, so a record holding one never passes
 * for the record the store holds; `asWritten` compares what the texts would
 * hold instead, such a number as the null it is written as.
 */
export function sameJson(a: unknown, b: unknown, asWritten = false): boolean {
  if (a === b) return true;
  if (unwritable(a) || unwritable(b)) return asWritten && (unwritable(a) || a === null) && (unwritable(b) || b === null);
  if (Array.isArray(a) || Array.isArray(b)) {
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
    for (let index = 0; index < a.length; index += 1) {
      if (!sameJson(a[index] === undefined ? null : a[index], b[index] === undefined ? null : b[index], asWritten)) return false;
    }
    return true;
  }
  if (isObject(a) || isObject(b)) {
    if (!isObject(a) || !isObject(b)) return false;
    for (const key of Object.keys(a)) {
      const value = a[key];
      if (value === undefined) continue;
      const other = Object.hasOwn(b, key) ? b[key] : undefined;
      if (other === undefined || !sameJson(value, other, asWritten)) return false;
    }
    return definedCount(a) === definedCount(b);
  }
  return canonicalJson(a) === canonicalJson(b);
}
