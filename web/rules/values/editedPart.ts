// What a screen sends back holds the record as it opened it, members the
// owner never touched included; those are the store's values, judged where
// they are read, and only what the owner changed is held to the rules of
// typed texts.
import { sameJson } from "./canonicalJson";
import { isRecord } from "./json";

/**
 * The part of `value` that differs from `opened`: members of an object equal
 * to the opened object's left out, nested objects compared member by member;
 * any other value whole when it differs; undefined when nothing differs.
 */
export function editedPart(value: unknown, opened: unknown): unknown {
  if (!isRecord(value) || !isRecord(opened)) return sameJson(value, opened) ? undefined : value;
  const edited: Record<string, unknown> = {};
  for (const [key, member] of Object.entries(value)) {
    const part = editedPart(member, opened[key]);
    if (part !== undefined) edited[key] = part;
  }
  return Object.keys(edited).length > 0 ? edited : undefined;
}
