import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { Check, ChevronDown, X } from "lucide-react";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { activeEquipment, chosenEquipmentIds, chosenEquipmentName, equipmentOptionDetail, toggleEquipment } from "./equipmentChoices";
import { formCurrency } from "./formCurrency";
import "./widgets.css";
import { placeFocus } from "../../widgets/placeFocus";

const CHARGE_MAX_LENGTH = 40;

type EquipmentPickerProps = {
  state: { equipment?: readonly JsonRecord[]; settings?: unknown };
  draft: JsonRecord;
  change: (draft: JsonRecord) => void;
  readOnly?: boolean;
  /** Whether the equipment charge field is shown. */
  charge?: boolean;
  /** Whether the charge is read-only; as the equipment when not given. */
  chargeReadOnly?: boolean;
  /** The ids of the picker's button and of the charge's input, which a refusal focuses. */
  ids?: { picker?: string; charge?: string };
};

/** Chooses registered equipment for a form and, when asked, takes the equipment charge. */
export function EquipmentPicker({ state, draft, change, readOnly = false, charge = false, chargeReadOnly = readOnly, ids = {} }: EquipmentPickerProps) {
  const [open, setOpen] = useState(false);
  const pickerRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const labelId = useId();
  const listId = useId();
  const options = activeEquipment(state);
  const chosen = chosenEquipmentIds(draft);

  useEffect(() => {
    if (!open) return;
    const first = listRef.current?.querySelector<HTMLElement>("[role=option]");
    if (first) placeFocus(first);
    const closeOutside = (event: PointerEvent) => {
      if (!pickerRef.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", closeOutside);
    return () => document.removeEventListener("pointerdown", closeOutside);
  }, [open]);

  function onListKeyDown(event: KeyboardEvent<HTMLUListElement>) {
    const entries = Array.from(listRef.current?.querySelectorAll<HTMLElement>("[role=option]") ?? []);
    const at = entries.indexOf(document.activeElement as HTMLElement);
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      if (entries.length === 0) return;
      const step = event.key === "ArrowDown" ? 1 : -1;
      placeFocus(entries[(at + step + entries.length) % entries.length]);
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
      if (buttonRef.current) placeFocus(buttonRef.current);
    } else if ((event.key === "Enter" || event.key === " ") && at >= 0) {
      event.preventDefault();
      change(toggleEquipment(draft, String(options[at].id)));
    }
  }

  return (
    <div className="wide field work-equipment" ref={pickerRef}>
      <span id={labelId}>Equipment (Optional)</span>
      <button
        ref={buttonRef}
        id={ids.picker}
        type="button"
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-labelledby={`${labelId} ${labelId}-value`}
        disabled={readOnly}
        onClick={() => setOpen((shown) => !shown)}
      >
        <span id={`${labelId}-value`} dir="auto">{chosen.length > 0 ? `${chosen.length} Selected` : "Select Equipment"}</span>
        <ChevronDown size={16} aria-hidden="true" />
      </button>
      {open && (
        <ul
          ref={listRef}
          id={listId}
          className="work-equipment-options"
          role="listbox"
          aria-multiselectable="true"
          aria-labelledby={labelId}
          onKeyDown={onListKeyDown}
        >
          {options.length === 0 && <li className="work-equipment-none">No Active Equipment</li>}
          {options.map((item) => {
            const selected = chosen.includes(String(item.id));
            return (
              <li
                key={String(item.id)}
                role="option"
                aria-selected={selected}
                tabIndex={-1}
                onClick={() => change(toggleEquipment(draft, String(item.id)))}
              >
                <span>
                  <strong>{textOf(item.name)}</strong>
                  <small>{equipmentOptionDetail(item)}</small>
                </span>
                {selected && <Check size={16} aria-hidden="true" />}
              </li>
            );
          })}
        </ul>
      )}
      {chosen.length > 0 && (
        <ul className="work-equipment-chips">
          {chosen.map((id) => {
            const name = chosenEquipmentName(id, state, draft);
            return (
              <li key={id}>
                <span title={name}>{name}</span>
                <button
                  type="button"
                  className="icon"
                  aria-label={`Remove ${name}`}
                  disabled={readOnly}
                  onClick={() => change(toggleEquipment(draft, id))}
                >
                  <X size={14} aria-hidden="true" />
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {charge && chosen.length > 0 && (
        <label className="field">
          <span>Equipment charge (Optional)</span>
          <span className="service-money">
            <span>{formCurrency(draft, state)}</span>
            <input
              id={ids.charge}
              inputMode="decimal"
              maxLength={CHARGE_MAX_LENGTH}
              placeholder="0.00"
              value={textOf(draft.equipmentCharge)}
              readOnly={chargeReadOnly}
              onChange={(event) => change({ ...draft, equipmentCharge: event.target.value })}
            />
          </span>
        </label>
      )}
    </div>
  );
}
