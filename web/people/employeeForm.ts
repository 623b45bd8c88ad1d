// The employee editor's form edits: skills, and the options of its pickers.
import { fail } from "../rules/values/failure";
import { isBlank, textOf, type JsonRecord } from "../rules/values/json";
import { validateText } from "../rules/values/textValidation";

export const EMPLOYEE_SECTIONS = ["Profile & Contact", "Address", "Role & Credentials"] as const;

export function skillsOf(form: JsonRecord): string[] {
  return Array.isArray(form.skills) ? form.skills.map(textOf) : [];
}

/** A typed skill, trimmed; fails with the message of one that is empty or too long. */
export function checkedSkill(typed: string): string {
  const message = validateText(typed, { label: "Skill", required: true, maxLength: 180 });
  if (message) fail(message);
  return typed.trim();
}

/** The form with a typed skill added: checked, trimmed, and left out when held already ignoring case. */
export function withSkill(form: JsonRecord, typed: string): JsonRecord {
  const skill = checkedSkill(typed);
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

/** The message for a city typed into the employee's city entry, or the empty text when it may be set. */
export function checkedCity(text: string): string {
  return validateText(text, { label: "City", required: true, kind: "city", maxLength: 80 });
}
