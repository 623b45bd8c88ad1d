import { GENDERS } from "../rules/people/clients";
import { Field } from "../widgets/Field";
import { PhoneInput } from "../widgets/PhoneInput";
import { PicturePicker } from "../widgets/PicturePicker";
import { fieldId } from "../widgets/personEditor/clientForm";
import { SelectField, TextField } from "../widgets/personEditor/FormField";
import type { SectionedEditor } from "../widgets/personEditor/useSectionedEditor";

/** Profile & Contact: picture, number, name, e-mail, NIC, gender, numbers and status. */
export function EmployeeProfileSection({ editor, number }: { editor: SectionedEditor; number: string }) {
  const { form, setField } = editor;
  const text = (key: string) => (typeof form[key] === "string" ? (form[key] as string) : "");
  const active = form.active !== false;
  return (
    <div className="people-form-grid">
      <div className="field wide">
        <PicturePicker entity="Employee" value={text("profilePhoto")} change={(value) => setField("profilePhoto", value)} reading={editor.setReading} />
      </div>
      <Field label="Employee ID">
        <input readOnly value={number} placeholder="ex: EMP-0002" aria-label="Employee ID" />
      </Field>
      <TextField label="Employee Name" fieldKey="name" value={form.name} change={(v) => setField("name", v)} maxLength={500} required placeholder="ex: Kavindu Perera" />
      <TextField label="Employee Email" fieldKey="email" type="email" value={form.email} change={(v) => setField("email", v)} maxLength={254} required placeholder="ex: kavindu@example.lk" />
      <TextField label="NIC Number" fieldKey="nic" value={form.nic} change={(v) => setField("nic", v)} maxLength={500} required placeholder="ex: 199512345678" />
      <SelectField label="Gender" fieldKey="gender" value={form.gender} change={(v) => setField("gender", v)} empty="Select Gender" options={GENDERS} />
      <PhoneInput label="Primary Number" id={fieldId("phone")} value={text("phone")} change={(v) => setField("phone", v)} required />
      <PhoneInput label="Secondary Number (Optional)" id={fieldId("secondaryPhone")} value={text("secondaryPhone")} change={(v) => setField("secondaryPhone", v)} />
      <div className="field">
        <span>Status</span>
        <div className="segmented" role="group" aria-label="Status" id={fieldId("active")}>
          <button type="button" aria-pressed={active} onClick={() => setField("active", true)}>
            Active
          </button>
          <button type="button" aria-pressed={!active} onClick={() => setField("active", false)}>
            Inactive
          </button>
        </div>
      </div>
    </div>
  );
}
