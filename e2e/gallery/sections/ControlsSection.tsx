import { useState } from "react";
import { Moon, Sun } from "lucide-react";
import { Brand } from "../../../web/widgets/Brand";
import { EmptyState } from "../../../web/widgets/EmptyState";
import { Field } from "../../../web/widgets/Field";
import { OwnerAvatar } from "../../../web/widgets/OwnerAvatar";
import { StatusBadge } from "../../../web/widgets/StatusBadge";

const STATUSES = ["Scheduled", "In Progress", "On Hold", "Completed", "Cancelled", "Urgent", "Regular"];

export function ControlsSection() {
  const [theme, setTheme] = useState(document.documentElement.dataset.theme ?? "light");
  const choose = (next: string) => {
    document.documentElement.dataset.theme = next;
    setTheme(next);
  };
  return (
    <section className="panel" data-testid="controls">
      <h2>Surfaces and controls</h2>
      <div className="gallery-row">
        <Brand />
        <span className="avatar">
          <OwnerAvatar workspace={{ owner: "Nimal Perera", ownerAvatar: "" }} />
        </span>
        <div className="segmented theme-switch" aria-label="Appearance">
          <button type="button" aria-pressed={theme === "light"} onClick={() => choose("light")}>
            <Sun size={15} />
            <span> Light</span>
          </button>
          <button type="button" aria-pressed={theme === "dark"} onClick={() => choose("dark")}>
            <Moon size={15} />
            <span> Dark</span>
          </button>
        </div>
      </div>
      <div className="gallery-row">
        <button type="button">Save draft</button>
        <button type="button" className="primary">
          New service request
        </button>
        <button type="button" disabled>
          Disabled
        </button>
        <button type="button" className="text-button">
          Clear Filters
        </button>
        <kbd>Alt</kbd>
        <kbd>Ctrl</kbd>
        <kbd>N</kbd>
      </div>
      <div className="gallery-grid">
        <Field label="Business name">
          <input defaultValue="Perera Cooling Services" />
        </Field>
        <Field label="Email">
          <input aria-invalid="true" defaultValue="owner@" />
        </Field>
        <Field label="Client number">
          <input readOnly defaultValue="CLT-0042" />
        </Field>
        <Field label="Priority">
          <select defaultValue="Normal">
            <option>Low</option>
            <option>Normal</option>
            <option>High</option>
          </select>
        </Field>
        <Field label="Notes" wide>
          <textarea placeholder="Gate code, parking, pets on site" />
        </Field>
        <label className="gallery-row">
          <input type="checkbox" defaultChecked /> Enforce opening hours
        </label>
      </div>
      <div className="gallery-row">
        {STATUSES.map((status) => (
          <StatusBadge key={status} value={status} />
        ))}
      </div>
      <div className="error" role="alert">
        Enter A Valid Email Address.
      </div>
      <div className="success">Settings saved.</div>
      <EmptyState />
    </section>
  );
}
