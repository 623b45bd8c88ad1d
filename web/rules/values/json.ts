// Plain JSON records: the rules work on objects whose unknown keys are carried along.
export type JsonRecord = Record<string, unknown>;

export function isRecord(value: unknown): value is JsonRecord {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function isText(value: unknown): value is string {
  return typeof value === "string";
}

// The value as a text, or the empty text for anything that is not one.
export function textOf(value: unknown): string {
  return typeof value === "string" ? value : "";
}

export function isBlank(value: unknown): boolean {
  return value === undefined || value === null || (typeof value === "string" && value.trim() === "");
}

export function isNonNegativeSafeInteger(value: unknown): value is number {
  return typeof value === "number" && Number.isSafeInteger(value) && value >= 0;
}

/**
 * Whether no two elements give the same key (the element itself unless
 * `keyOf` is given). Most lists the rules check hold one element or none,
 * which need no set to be told apart.
 */
export function allDistinct<T>(list: readonly T[], keyOf?: (element: T) => unknown): boolean {
  if (list.length < 2) return true;
  const seen = new Set<unknown>();
  for (const element of list) {
    const key = keyOf === undefined ? element : keyOf(element);
    if (seen.has(key)) return false;
    seen.add(key);
  }
  return true;
}

/**
 * The record with the fields added or replaced, exactly as { ...record, ...fields }.
 * A spread is fast when it only replaces keys; when it adds keys, Object.assign
 * copies many times faster, except that it would set the prototype for an own
 * "__proto__" key, which parsed JSON can hold: such records take the spread.
 */
export function withFields<R extends object, F extends object>(record: R, fields: F): R & F {
  const replacesOnly = Object.keys(fields).every((key) => Object.hasOwn(record, key));
  if (replacesOnly || Object.hasOwn(record, "__proto__") || Object.hasOwn(fields, "__proto__")) return { ...record, ...fields };
  return Object.assign({}, record, fields);
}

/** A copy of the list with the element at `index` replaced; the list itself is not changed. */
export function replacedAt<T>(list: readonly T[], index: number, element: T): T[] {
  const copy = list.slice();
  copy[index] = element;
  return copy;
}

/** The list with the record in place of the one with its id, or appended. */
export function withRecord<T extends { id: string }>(list: readonly T[], record: T): T[] {
  return list.some((item) => item.id === record.id) ? list.map((item) => (item.id === record.id ? record : item)) : [...list, record];
}

/** Whether the value nests no more than `levels` arrays and objects deep, itself included. */
export function nestsWithin(value: unknown, levels: number): boolean {
  if (typeof value !== "object" || value === null) return true;
  return levels > 0 && Object.values(value).every((member) => nestsWithin(member, levels - 1));
}
