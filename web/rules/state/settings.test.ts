import { describe, expect, it } from "vitest";
import {
  applyPreferences,
  changedSettings,
  defaultHours,
  normalizeSettings,
  settingsIssues,
  textDirection,
  type BusinessSettings,
} from "./settings";

const settings = (overrides: Partial<BusinessSettings> = {}): BusinessSettings => ({
  name: "Lanka Cool Air",
  type: "Air Conditioning",
  email: "owner@lankacool.lk",
  phone: "",
  address: "",
  website: "",
  currency: "LKR",
  enforceHours: false,
  hours: defaultHours(),
  defaultStatus: "Scheduled",
  language: "en",
  direction: "auto",
  zoom: 100,
  shortcuts: true,
  ...overrides,
});

const hoursWith = (day: number, entry: unknown) => defaultHours().map((hours, i) => (i === day ? entry : hours));

describe("defaultHours", () => {
  it("closes Sunday and opens the other days 08:00-17:00", () => {
    expect(defaultHours()[0]).toEqual({ open: false, start: "08:00", end: "17:00" });
    expect(defaultHours().slice(1).every((day) => day.open && day.start === "08:00" && day.end === "17:00")).toBe(true);
    expect(defaultHours()).toHaveLength(7);
  });
});

describe("normalizeSettings", () => {
  it("trims the profile, upper-cases the currency and reads a scheme-less website as https", () => {
    const normalized = normalizeSettings(settings({ name: " Lanka ", currency: " usd ", website: "lankacool.lk ", email: " a@b.lk" }));
    expect(normalized).toMatchObject({ name: "Lanka", currency: "USD", website: "https://lankacool.lk", email: "a@b.lk" });
  });
  it("keeps a website that has a scheme and an empty one", () => {
    expect(normalizeSettings(settings({ website: "http://x.lk" })).website).toBe("http://x.lk");
    expect(normalizeSettings(settings({ website: "  " })).website).toBe("");
  });
  it("leaves the given settings untouched", () => {
    const given = settings({ name: " x " });
    normalizeSettings(given);
    expect(given.name).toBe(" x ");
  });
});

describe("settingsIssues", () => {
  it("finds nothing wrong with the default settings", () => {
    expect(settingsIssues(settings())).toEqual([]);
  });

  it.each<[Record<string, unknown>, string, string, string]>([
    [{ name: "  " }, "Business profile", "name", "Business name is required."],
    [{ type: undefined }, "Business profile", "type", "Business type is required."],
    [{ currency: "" }, "Business profile", "currency", "Currency is required."],
    [{ email: "owner@" }, "Business profile", "email", "Enter a valid contact email address."],
    [{ phone: "12" }, "Business profile", "phone", "Phone Must Contain 7–15 Digits And Valid Phone Characters."],
    [{ phone: "077 CALL NOW" }, "Business profile", "phone", "Phone Must Contain 7–15 Digits And Valid Phone Characters."],
    [{ currency: "RS" }, "Business profile", "currency", "Use a three-letter currency code, such as LKR or USD."],
    [{ currency: "US1" }, "Business profile", "currency", "Use a three-letter currency code, such as LKR or USD."],
    [{ website: "ftp://files.lk" }, "Business profile", "website", "Enter a valid website using http or https."],
    [{ website: "http://" }, "Business profile", "website", "Enter a valid website using http or https."],
    [{ enforceHours: "yes" }, "Opening hours", "enforceHours", "Choose whether to enforce opening hours."],
    [{ hours: defaultHours().slice(0, 6) }, "Opening hours", "hours.0.start", "Set opening hours for all seven days."],
    [{ hours: "all week" }, "Opening hours", "hours.0.start", "Set opening hours for all seven days."],
    [{ hours: hoursWith(3, { open: "yes" }) }, "Opening hours", "hours.3.open", "Wednesday: choose open or closed."],
    [{ hours: hoursWith(2, null) }, "Opening hours", "hours.2.open", "Tuesday: choose open or closed."],
    [{ hours: hoursWith(1, { open: true, start: "8:00", end: "17:00" }) }, "Opening hours", "hours.1.start", "Monday: enter a valid opening time."],
    [{ hours: hoursWith(6, { open: true, start: "08:00", end: "24:00" }) }, "Opening hours", "hours.6.end", "Saturday: enter a valid closing time."],
    [{ hours: hoursWith(1, { open: true, start: "17:00", end: "08:00" }) }, "Opening hours", "hours.1.end", "Monday: closing time must be after opening time."],
    [{ hours: hoursWith(1, { open: true, start: "09:00", end: "09:00" }) }, "Opening hours", "hours.1.end", "Monday: closing time must be after opening time."],
    [{ defaultStatus: "Completed" }, "Visit preferences", "defaultStatus", "Choose a default service visit status."],
    [{ language: "xx" }, "Language & layout", "language", "Choose one of the supported interface languages."],
    [{ direction: "up" }, "Language & layout", "direction", "Choose a layout direction."],
    [{ zoom: 85 }, "Text size & keyboard shortcuts", "zoom", "Choose a text size from 80% to 140% in 10% steps."],
    [{ zoom: 150 }, "Text size & keyboard shortcuts", "zoom", "Choose a text size from 80% to 140% in 10% steps."],
    [{ zoom: "100" }, "Text size & keyboard shortcuts", "zoom", "Choose a text size from 80% to 140% in 10% steps."],
    [{ shortcuts: 1 }, "Text size & keyboard shortcuts", "shortcuts", "Choose whether keyboard shortcuts are enabled."],
  ])("%j gives one issue", (overrides, section, key, message) => {
    expect(settingsIssues({ ...settings(), ...overrides })).toEqual([{ section, key, message }]);
  });

  it("accepts what the rules allow", () => {
    for (const overrides of [
      { email: "" },
      { email: undefined },
      { phone: "" },
      { phone: "+94 (77) 123-4567" },
      { website: "lankacool.lk" },
      { currency: " usd " },
      { hours: hoursWith(1, { open: false, start: "17:00", end: "08:00" }) },
      { zoom: 80 },
      { zoom: 140 },
      { language: "si", direction: "rtl" },
    ]) {
      expect(settingsIssues({ ...settings(), ...overrides })).toEqual([]);
    }
  });

  it("lists every issue in order, and only the preferences when asked", () => {
    const broken = { ...settings(), name: "", zoom: 85, defaultStatus: "x", language: "xx" };
    expect(settingsIssues(broken).map((issue) => issue.key)).toEqual(["name", "defaultStatus", "language", "zoom"]);
    expect(settingsIssues(broken, true).map((issue) => issue.key)).toEqual(["language", "zoom"]);
  });
});

describe("changedSettings", () => {
  it("merges, normalises and keeps the rest", () => {
    const next = changedSettings(settings({ logo: "data:image/png;base64,AAAA" }), { currency: " usd ", website: "lankacool.lk" });
    expect(next).toMatchObject({ currency: "USD", website: "https://lankacool.lk", name: "Lanka Cool Air", logo: "data:image/png;base64,AAAA" });
  });
  it("fails with the first issue", () => {
    expect(() => changedSettings(settings(), { hours: defaultHours().slice(1) })).toThrow("Set opening hours for all seven days.");
    expect(() => changedSettings(settings(), { name: " ", zoom: 85 })).toThrow("Business name is required.");
  });
});

describe("applyPreferences", () => {
  it("merges display preferences without normalising the rest", () => {
    const current = settings({ name: " Lanka " });
    expect(applyPreferences({ language: "ta", zoom: 120 }, current)).toEqual({ ...current, language: "ta", zoom: 120 });
  });
  it("ignores problems outside the preferences", () => {
    expect(applyPreferences({ shortcuts: false }, settings({ name: "" })).shortcuts).toBe(false);
  });
  it.each<[unknown, string]>([
    [{ name: "Other" }, "Only language, layout, text size and keyboard preferences can be changed here."],
    [{ language: "en", currency: "USD" }, "Only language, layout, text size and keyboard preferences can be changed here."],
    [["language"], "Only language, layout, text size and keyboard preferences can be changed here."],
    [null, "Only language, layout, text size and keyboard preferences can be changed here."],
    [{ zoom: 85 }, "Choose a text size from 80% to 140% in 10% steps."],
    [{ direction: "sideways" }, "Choose a layout direction."],
  ])("refuses %j", (update, message) => {
    expect(() => applyPreferences(update, settings())).toThrow(message);
  });
});

describe("textDirection", () => {
  it.each([
    ["ur", "auto", "rtl"],
    ["ar", "auto", "rtl"],
    ["fa", "auto", "rtl"],
    ["en", "auto", "ltr"],
    ["si", "auto", "ltr"],
    ["en", "rtl", "rtl"],
    ["ar", "ltr", "ltr"],
  ])("%s with %s is %s", (language, direction, expected) => {
    expect(textDirection(language, direction)).toBe(expected);
  });
});
