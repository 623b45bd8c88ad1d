// The employee editor's form edits: skills, and the options of its pickers.
import { SRI_LANKA_CITIES } from "../rules/cities";
import type { Employee } from "../rules/employees";
import { fail } from "../rules/failure";
import { isBlank, textOf, type JsonRecord } from "../rules/json";
import { validateText } from "../rules/textValidation";

export const EMPLOYEE_SECTIONS = ["Profile & Contact", "Address", "Role & Credentials"] as const;

export function skillsOf(form: JsonRecord): string[] {
  return Array.isArray(form.skills) ? form.skills.map(textOf) : [];
}

/** The form with a typed skill added: checked, trimmed, and left out when held already ignoring case. */
export function withSkill(form: JsonRecord, typed: string): JsonRecord {
  const message = validateText(typed, { label: "Skill", required: true, maxLength: 180 });
  if (message) fail(message);
  const skill = typed.trim();
  const skills = skillsOf(form);
  if (skills.some((held) => held.toLowerCase() === skill.toLowerCase())) return form;
  return { ...form, skills: [...skills, skill] };
}

/** The form as submitted: a skill still typed in the skill box is added, when it is one. */
export function withTypedSkill(form: JsonRecord, typed: string): JsonRecord {
  if (isBlank(typed)) return form;
  try {
    return withSkill(form, typed);
  } catch {
    return form;
  }
}

/** The names of the services not switched off, for the skill suggestions. */
export function skillOptions(services: ReadonlyArray<{ id: string; name?: unknown; active?: unknown }>): Array<{ id: string; name: string }> {
  return services.filter((service) => service.active !== false && !isBlank(service.name)).map((service) => ({ id: service.id, name: textOf(service.name) }));
}

/** The city list with the cities of all employees, one per lower-cased name, sorted. */
export function employeeCityOptions(employees: readonly Employee[]): Array<{ id: string; name: string }> {
  const byName = new Map<string, string>();
  for (const name of [...SRI_LANKA_CITIES, ...employees.map((employee) => textOf(employee.city).trim())]) {
    if (name && !byName.has(name.toLowerCase())) byName.set(name.toLowerCase(), name);
  }
  return [...byName.values()].sort((a, b) => a.localeCompare(b, "en")).map((name) => ({ id: name, name }));
}
