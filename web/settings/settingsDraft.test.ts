import { defaultHours } from "../rules/state/settings";
import { captionOf } from "../rules/editing/editingRoad";
import { isDraftDirty, issuesAfterEdit, settingFieldId, SETTINGS_FIELDS, settingsOnStored, withSetting, zoomStep } from "./settingsDraft";
import { sectionEyebrow, shownSection } from "./settingsSections";

describe("settings draft", () => {
  it.each([
    ["name", "setting-name"],
    ["hours.1.start", "setting-hours-1-start"],
    ["hours.0.open", "setting-hours-0-open"],
    ["enforceHours", "setting-enforceHours"],
  ])("gives the field of %s the id %s", (key, id) => {
    expect(settingFieldId(key)).toBe(id);
  });

  it.each([
    ["A− at 100", 100, -1, 90],
    ["A− at 90", 90, -1, 80],
    ["A− at 80 stays", 80, -1, 80],
    ["A+ at 130", 130, 1, 140],
    ["A+ at 140 stays", 140, 1, 140],
    ["A+ from an off-step 104", 104, 1, 110],
    ["A− from an off-step 115", 115, -1, 110],
    ["A+ without a size", undefined, 1, 110],
  ] as const)("steps %s to %d", (_name, zoom, direction, expected) => {
    expect(zoomStep(zoom, direction)).toBe(expected);
  });

  it("sets a day's time without touching the saved hours", () => {
    const saved = { name: "Ceylon Cooling", hours: defaultHours() };
    const edited = withSetting(saved, "hours.1.start", "09:30");
    expect((edited.hours as { start: string }[])[1].start).toBe("09:30");
    expect(saved.hours[1].start).toBe("08:00");
    expect(edited.hours).not.toBe(saved.hours);
  });

  it("drops the issues of an edited key and of the keys below it only", () => {
    const issues = [
      { section: "Opening hours", key: "hours.1.end", message: "Monday: closing time must be after opening time." },
      { section: "Opening hours", key: "hours.10", message: "other" },
      { section: "Business profile", key: "name", message: "Business name is required." },
    ];
    expect(issuesAfterEdit(issues, "hours.1").map((issue) => issue.key)).toEqual(["hours.10", "name"]);
    expect(issuesAfterEdit(issues, "name").map((issue) => issue.key)).toEqual(["hours.1.end", "hours.10"]);
  });

  it("moves a refused draft onto the stored settings, keeping the owner's edits and naming the fields the other window changed too", () => {
    const openedSettings = { name: "Ceylon Cooling", phone: "+94112345678", website: "", hours: defaultHours() };
    const draft = { ...withSetting(openedSettings, "hours.1.start", "09:00"), phone: "+94770000000", website: "https://coolair.lk" };
    const stored = { ...withSetting(openedSettings, "hours.2.open", false), name: "Ceylon Cooling Ltd", phone: "+94119999999" };
    expect(settingsOnStored(openedSettings, draft, stored)).toEqual({
      draft: {
        name: "Ceylon Cooling Ltd",
        phone: "+94770000000",
        website: "https://coolair.lk",
        hours: withSetting(withSetting(openedSettings, "hours.1.start", "09:00"), "hours.2.open", false).hours,
      },
      conflicts: [{ field: "phone", stored: "+94119999999", typed: "+94770000000" }],
    });
  });

  it.each([
    ["hours.3", "Wednesday"],
    ["hours.0", "Sunday"],
    ["address", "Business address"],
    ["website", "Website"],
    ["defaultVisitStatus", "Default Visit Status"],
  ])("labels the field %s as %s", (field, label) => {
    expect(captionOf(SETTINGS_FIELDS, field)).toBe(label);
  });

  it("calls a draft dirty by its data, not by the order of its keys", () => {
    expect(isDraftDirty({ zoom: 100, name: "A" }, { name: "A", zoom: 100 })).toBe(false);
    expect(isDraftDirty({ zoom: 110, name: "A" }, { name: "A", zoom: 100 })).toBe(true);
  });

  it.each([
    ["Opening hours", "Opening hours", "02 / SETTINGS"],
    ["Getting started", "Getting started", "10 / SETTINGS"],
    ["Nowhere", "Business profile", "01 / SETTINGS"],
  ])("shows the section named %s as %s, %s", (name, section, eyebrow) => {
    expect(shownSection(name)).toBe(section);
    expect(sectionEyebrow(shownSection(name))).toBe(eyebrow);
  });
});
