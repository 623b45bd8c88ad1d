/** The interface languages, each with the name it is offered under in the language chooser, in chooser order. */
export const LANGUAGE_NAMES = [
  ["en", "English"],
  ["es", "Español"],
  ["fr", "Français"],
  ["de", "Deutsch"],
  ["pt", "Português"],
  ["ar", "العربية"],
  ["hi", "हिन्दी"],
  ["zh", "简体中文"],
  ["si", "සිංහල"],
  ["ta", "தமிழ்"],
  ["bn", "বাংলা"],
  ["ur", "اردو"],
  ["ru", "Русский"],
  ["ja", "日本語"],
  ["ko", "한국어"],
  ["it", "Italiano"],
  ["tr", "Türkçe"],
  ["id", "Bahasa Indonesia"],
  ["vi", "Tiếng Việt"],
  ["th", "ไทย"],
  ["nl", "Nederlands"],
  ["pl", "Polski"],
  ["fa", "فارسی"],
  ["sw", "Kiswahili"],
] as const;

export type LanguageCode = (typeof LANGUAGE_NAMES)[number][0];

/** Every language but English, which needs no translation table. */
export type TranslatedLanguage = Exclude<LanguageCode, "en">;

const CODES: ReadonlySet<string> = new Set(LANGUAGE_NAMES.map(([code]) => code));

export function isLanguageCode(code: string): code is LanguageCode {
  return CODES.has(code);
}

/** The locale the platform's date and name formatting takes for a language. */
export function platformLocale(language: LanguageCode): string {
  return language === "zh" ? "zh-CN" : language;
}
