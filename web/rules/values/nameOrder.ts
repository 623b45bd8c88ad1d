// English alphabetical order of names, as `localeCompare(…, "en")` gives it,
// with one collator for every comparison rather than one made for each.
const ENGLISH = new Intl.Collator("en");

/** Orders two records by their names. */
export function byEnglishName(a: { name: string }, b: { name: string }): number {
  return ENGLISH.compare(a.name, b.name);
}
