import { describe, expect, it } from "vitest";
import { employeeCityOptions, skillOptions, withSkill, withTypedSkill } from "./employeeForm";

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

  it("offers the employees' own cities beside the list, once each", () => {
    const names = employeeCityOptions([{ id: "e", city: "Hanthana Estate" }, { id: "f", city: "kandy" }]).map((o) => o.name);
    expect(names).toContain("Hanthana Estate");
    expect(names.filter((name) => name.toLowerCase() === "kandy")).toHaveLength(1);
  });
});
