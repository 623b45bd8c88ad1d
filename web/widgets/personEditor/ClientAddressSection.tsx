import type { JsonRecord } from "../../rules/values/json";
import type { ServiceZone } from "../../rules/state/storedRecords";
import { Field } from "../Field";
import { ClientCityPicker } from "./ClientCityPicker";
import { fieldId, withSameAsMain } from "./clientForm";
import { TextField } from "./FormField";
import type { SectionedEditor } from "./useSectionedEditor";

type AddressProps = { editor: SectionedEditor; state: { serviceZones?: readonly ServiceZone[] } };

/** Address: the main address, and the service address that may follow it. */
export function ClientAddressSection({ editor, state }: AddressProps) {
  const { form, setField, edit } = editor;
  const same = form.sameAsMain === true;
  const service = (form.serviceAddress ?? {}) as JsonRecord;
  const text = (value: unknown) => (typeof value === "string" ? value : "");
  return (
    <div className="people-form-grid">
      <h3 className="people-form-heading">Main Address</h3>
      <TextField label="Address Line 01" fieldKey="addressLine1" value={form.addressLine1} change={(v) => setField("addressLine1", v)} maxLength={180} required placeholder="ex: No. 42, Galle Road" />
      <TextField label="Address Line 02 (Optional)" fieldKey="addressLine2" value={form.addressLine2} change={(v) => setField("addressLine2", v)} maxLength={180} placeholder="ex: Apartment 3B" />
      <div className="field wide">
        <ClientCityPicker label="City" id={fieldId("city")} value={text(form.city)} change={(v) => setField("city", v)} state={state} />
      </div>
      <div className="people-form-heading people-same-address">
        <h3>Service / Company Address (Optional)</h3>
        <label>
          <input type="checkbox" id={fieldId("sameAsMain")} checked={same} onChange={(event) => edit((current) => withSameAsMain(current, event.target.checked))} />
          Same As Main Address
        </label>
      </div>
      <TextField label="Address Line 01 (Optional)" fieldKey="serviceAddress.addressLine1" value={same ? form.addressLine1 : service.addressLine1} readOnly={same} change={(v) => setField("serviceAddress.addressLine1", v)} maxLength={500} placeholder="ex: No. 118, High Level Road" />
      <TextField label="Address Line 02 (Optional)" fieldKey="serviceAddress.addressLine2" value={same ? form.addressLine2 : service.addressLine2} readOnly={same} change={(v) => setField("serviceAddress.addressLine2", v)} maxLength={500} placeholder="ex: 2nd Floor, West Wing" />
      <div className="field wide">
        {same ? (
          <Field label="City (Optional)">
            <input id={fieldId("serviceAddress.city")} readOnly value={text(form.city)} />
          </Field>
        ) : (
          <ClientCityPicker label="Service City (Optional)" id={fieldId("serviceAddress.city")} value={text(service.city)} change={(v) => setField("serviceAddress.city", v)} state={state} />
        )}
      </div>
    </div>
  );
}
