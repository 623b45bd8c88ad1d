import { useState } from "react";
import { Dialog } from "../../../web/widgets/Dialog";
import { Field } from "../../../web/widgets/Field";
import { SavedDetailsCard } from "../../../web/widgets/SavedDetailsCard";
import { SearchSelect } from "../../../web/widgets/SearchSelect";

const TECHNICIANS = [
  { id: "emp-1", name: "Kasun Silva" },
  { id: "emp-2", name: "Dilani Fernando" },
  { id: "emp-3", name: "Ruwan Jayasuriya" },
];

export function DialogSection() {
  const [open, setOpen] = useState(false);
  const [details, setDetails] = useState(false);
  const [technician, setTechnician] = useState("");
  const [closedBy, setClosedBy] = useState("");
  const close = (how: string) => {
    setOpen(false);
    setClosedBy(how);
  };
  return (
    <section className="panel" data-testid="dialogs">
      <h2>Dialogs</h2>
      <div className="gallery-row">
        <button type="button" className="primary" onClick={() => setOpen(true)}>
          Open work order
        </button>
        <span className="gallery-output" data-testid="dialog-closed-by">
          {closedBy}
        </span>
      </div>
      {open && (
        <Dialog title="Work Order WO-0007" close={() => close("closed")}>
          <form
            onSubmit={(event) => {
              event.preventDefault();
              close("saved");
            }}
          >
            <div className="dialog-body gallery-grid">
              <Field label="Contact person">
                <input defaultValue="Mr. Perera" />
              </Field>
              <SearchSelect
                label="Technician"
                value={technician}
                options={TECHNICIANS}
                renderOption={(option) => option.name}
                onChange={setTechnician}
                onSelect={(option) => setTechnician(option.name)}
                searchIcon={false}
              />
              <Field label="Duration (minutes)">
                <input type="number" defaultValue={90} />
              </Field>
              <Field label="Findings" wide>
                <textarea defaultValue="Filter clogged; cleaned and re-gassed." />
              </Field>
            </div>
            <div className="dialog-actions">
              <button type="button" onClick={() => setDetails(true)}>
                Client details
              </button>
              <button type="submit" className="primary">
                Save changes
              </button>
            </div>
          </form>
          {details && (
            <SavedDetailsCard
              title="Client Details"
              close={() => setDetails(false)}
              fields={[
                ["Client", "Perera Stores"],
                ["Phone", "+94 77 123 4567"],
                ["Email", "—"],
                ["City", "Colombo 03"],
                ["Open visits", 0],
              ]}
            />
          )}
        </Dialog>
      )}
    </section>
  );
}
