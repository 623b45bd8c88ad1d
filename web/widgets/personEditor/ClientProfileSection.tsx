import { CLIENT_TYPES, GENDERS } from "../../rules/people/clients";
import { Field } from "../Field";
import { PhoneInput } from "../PhoneInput";
import { PicturePicker } from "../PicturePicker";
import { fieldId } from "./clientForm";
import { SelectField, TextField } from "./FormField";
import type { SectionedEditor } from "./useSectionedEditor";

/** Profile: picture, number, type, names, NIC, gender, numbers and e-mail. */
export function ClientProfileSection({ editor, number }: { editor: SectionedEditor; number: string }) {
  const { form, setField } = editor;
  const text = (key: string) => (typeof form[key] === "string" ? (form[key] as string) : "");
  return (
    <div className="people-form-grid">
      <div className="field wide">
        <PicturePicker entity="Client" value={text("profilePhoto")} change={(value) => setField("profilePhoto", value)} reading={editor.setReading} />
      </div>
      <Field
        label={
          <>
            Client ID <span className="people-auto-tag">Auto-Generated</span>
          </>
        }
      >
        <input readOnly value={number} placeholder="ex: CLT-0009" aria-label="Client ID" />
      </Field>
      <SelectField label="Client Type" fieldKey="clientType" value={form.clientType} change={(v) => setField("clientType", v)} empty="Select Client Type" options={CLIENT_TYPES} />
      <TextField label="Business / Company Name (Optional)" fieldKey="companyName" value={form.companyName} change={(v) => setField("companyName", v)} maxLength={180} placeholder="ex: Lanka Cool Stores (Pvt) Ltd" />
      <TextField label="Full Name" fieldKey="name" value={form.name} change={(v) => setField("name", v)} maxLength={180} required placeholder="ex: Nadeesha Fernando" />
      <TextField label="NIC Number" fieldKey="nic" value={form.nic} change={(v) => setField("nic", v)} maxLength={180} required placeholder="ex: 199512345678 or 951234567V" />
      <SelectField label="Gender (Optional)" fieldKey="gender" value={form.gender} change={(v) => setField("gender", v)} empty="Select Gender" options={GENDERS} />
      <PhoneInput label="Primary Number" id={fieldId("phone")} value={text("phone")} change={(v) => setField("phone", v)} required />
      <PhoneInput label="Secondary Number (Optional)" id={fieldId("secondaryPhone")} value={text("secondaryPhone")} change={(v) => setField("secondaryPhone", v)} />
      <TextField label="Email Address (Optional)" fieldKey="email" type="email" value={form.email} change={(v) => setField("email", v)} maxLength={254} placeholder="ex: nadeesha@example.lk" wide />
    </div>
  );
}
