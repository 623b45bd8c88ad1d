import { useMemo, useState } from "react";
import { X } from "lucide-react";
import { failureMessage } from "../rules/values/failure";
import { Field } from "../widgets/Field";
import { SearchSelect } from "../widgets/SearchSelect";
import { fieldId } from "../widgets/personEditor/clientForm";
import { MAX_FORM_ROLES, TWO_ROLES, toggleFormRole } from "./employeeDirectory";
import { checkedSkill, skillOptions, skillsOf, withSkill } from "./employeeForm";
import { TextField } from "../widgets/personEditor/FormField";
import type { SectionedEditor } from "../widgets/personEditor/useSectionedEditor";

type RoleSectionProps = {
  editor: SectionedEditor;
  roles: readonly string[];
  services: ReadonlyArray<{ id: string; name?: unknown; active?: unknown }>;
  addRole: (name: string) => Promise<{ name: string; added: boolean }>;
  skillText: string;
  setSkillText: (text: string) => void;
};

/** Role & Credentials: one or two roles, skills, certification and the hourly cost. */
export function EmployeeRoleSection({ editor, roles, services, addRole, skillText, setSkillText }: RoleSectionProps) {
  const { form, setField, edit, setMessage } = editor;
  const [newRole, setNewRole] = useState("");
  const held = Array.isArray(form.roles) ? (form.roles as string[]) : [];
  const skills = skillsOf(form);
  const options = useMemo(() => skillOptions(services), [services]);

  const press = (role: string) => {
    try {
      setField("roles", toggleFormRole(held, role));
    } catch (error) {
      setMessage(failureMessage(error));
    }
  };

  const add = async () => {
    if (held.length >= MAX_FORM_ROLES) {
      setMessage(TWO_ROLES);
      return;
    }
    try {
      const { name } = await addRole(newRole);
      edit((current) => {
        const now = Array.isArray(current.roles) ? (current.roles as string[]) : [];
        return now.includes(name) ? current : { ...current, roles: [...now, name] };
      });
      setNewRole("");
    } catch (error) {
      setMessage(failureMessage(error));
    }
  };

  // The skill is checked here: the edit runs during the next render, where a refusal would take the page down.
  const addSkill = () => {
    let skill: string;
    try {
      skill = checkedSkill(skillText);
    } catch (error) {
      setMessage(failureMessage(error));
      return;
    }
    edit((current) => withSkill(current, skill));
    setSkillText("");
  };

  return (
    <div className="people-form-grid">
      <div className="field wide">
        <span>Position / Role</span>
        <div className="people-role-choices" role="group" aria-label="Position / Role" id={fieldId("roles")} tabIndex={-1}>
          {roles.map((role) => (
            <button key={role} type="button" aria-pressed={held.includes(role)} onClick={() => press(role)}>
              {role}
            </button>
          ))}
        </div>
        <div className="people-inline-add">
          <input
            aria-label="Add New Role"
            placeholder="ex: Field Supervisor"
            maxLength={180}
            value={newRole}
            onChange={(event) => setNewRole(event.target.value)}
            onKeyDown={(event) => {
              if (event.key !== "Enter") return;
              event.preventDefault();
              void add();
            }}
          />
          <button type="button" onClick={() => void add()}>
            Add
          </button>
        </div>
      </div>
      <div className="field wide">
        <div className="people-inline-add">
          <SearchSelect
            label="Skills / Specializations (Optional)"
            id={fieldId("skills")}
            value={skillText}
            options={options}
            renderOption={(option) => option.name}
            onChange={setSkillText}
            onSelect={(option) => setSkillText(option.name)}
            placeholder="Select or type a skill"
            empty="Type a skill, then choose Add"
            maxLength={180}
           
            searchIcon={false}
          />
          <button type="button" onClick={addSkill}>
            Add Skill
          </button>
        </div>
        {skills.length > 0 && (
          <ul className="people-tags">
            {skills.map((skill) => (
              <li key={skill}>
                {skill}
                <button type="button" className="icon" aria-label={`Remove Skill ${skill}`} onClick={() => setField("skills", skills.filter((held) => held !== skill))}>
                  <X size={14} aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
      <TextField label="Certification / Qualification (Optional)" fieldKey="certification" value={form.certification} change={(v) => setField("certification", v)} maxLength={500} placeholder="ex: HVAC Certification" />
      <TextField label="Certification Expiry (Optional)" fieldKey="certificationExpiry" type="date" value={form.certificationExpiry} change={(v) => setField("certificationExpiry", v)} />
      <Field label="Hourly Labor Cost (Optional)">
        <span className="people-phone">
          <span className="people-phone-prefix" aria-hidden="true">
            LKR
          </span>
          <input
            id={fieldId("hourlyLaborCost")}
            inputMode="decimal"
            maxLength={40}
            placeholder="ex: 1500.00"
            value={typeof form.hourlyLaborCost === "string" ? form.hourlyLaborCost : ""}
            onChange={(event) => setField("hourlyLaborCost", event.target.value)}
          />
        </span>
      </Field>
    </div>
  );
}
