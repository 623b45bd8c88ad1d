import { describe, expect, it } from "vitest";
import { checkedCity, skillOptions, withSkill, withTypedSkill } from "./employeeForm";

describe("skills", () => {
  const form = { skills: ["AC Repair"] };
  it.each<[string, string, string[] | string]>([
    ["adds a trimmed skill", "  CCTV ", ["AC Repair", "CCTV"]],
    ["keeps one skill of a name ignoring case", "ac repair", ["AC Repair"]],
    ["refuses an empty skill", "  ", "Skill Is Required."],
  ])("%s", (_name, typed, expected) => {
    if (typeof expected === "string") expect(() => withSkill(form, typed)).toThrow(expected);
    else expect(withSkill(form, typed).skills).toEqual(expected);
  });

  it("adds a skill left typed when the form is submitted, and ignores a blank one", () => {
    expect(withTypedSkill(form, "Solar").skills).toEqual(["AC Repair", "Solar"]);
    expect(withTypedSkill(form, " ")).toBe(form);
  });

  it("suggests the services not switched off", () => {
    expect(skillOptions([{ id: "a", name: "AC Servicing" }, { id: "b", name: "Old", active: false }, { id: "c", name: "" }]).map((o) => o.name)).toEqual(["AC Servicing"]);
  });

  it.each([
    ["Kandy", ""],
    ["", "City Is Required."],
  ])("checks the city %j", (city, message) => {
    expect(checkedCity(city)).toBe(message);
  });
});
