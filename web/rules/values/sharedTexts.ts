// A workspace read from the native side repeats the same texts record after
// record: the names, cities, units and ids a record copies from the catalogs,
// statuses, and the moments a record was made and changed. The parser gives
// every occurrence a copy of its own. Pointing each repeat at the first copy
// lets the engine free the others, which at 10,000 work orders is a large
// part of what the parsed workspace takes.

/** Texts longer than this are left alone: they rarely repeat, and comparing them costs. */
const LONGEST_SHARED_TEXT = 256;

/**
 * Makes every repeated text in the value (its own members and their members
 * at any depth) the same text as its first occurrence. Nothing else changes:
 * every member keeps its key, place and value.
 */
export function shareRepeatedTexts(value: unknown): void {
  const firstOf = new Map<string, string>();
  const shared = (text: string): string => {
    if (text.length > LONGEST_SHARED_TEXT) return text;
    const first = firstOf.get(text);
    if (first !== undefined) return first;
    firstOf.set(text, text);
    return text;
  };
  // Lists and records are walked by loops of their own: each member access
  // then meets one kind of container, which engines run a third faster.
  const visit = (container: Record<string, unknown> | unknown[]): void => {
    if (Array.isArray(container)) {
      for (let index = 0; index < container.length; index++) {
        const member = container[index];
        if (typeof member === "string") container[index] = shared(member);
        else if (typeof member === "object" && member !== null) visit(member as Record<string, unknown>);
      }
      return;
    }
    for (const key of Object.keys(container)) {
      const member = container[key];
      if (typeof member === "string") container[key] = shared(member);
      else if (typeof member === "object" && member !== null) visit(member as Record<string, unknown>);
    }
  };
  if (typeof value === "object" && value !== null) visit(value as Record<string, unknown>);
}
