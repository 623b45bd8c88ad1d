const STEPS = [
  ["01", "Set up your workspace", "Confirm business details, currency and opening hours. Add service zones and map their cities so client and employee zones are detected automatically."],
  ["02", "Prepare your team and catalog", "Register employees and their roles. Add services, equipment and products, including prices, stock and any warranty policy."],
  ["03", "Create a quotation", "Register or select a client. Choose the service, assigned employee, required equipment and company or client products. Review the total and download the quotation PDF."],
  ["04", "Schedule the visit", "Convert the request to a work order and choose its visit date and time. Use Calendar to check assignments and move between Day, Week, Month and Year."],
  ["05", "Record supply and completion", "Record products used and their actual supplied dates to start warranties. Complete the visit details before generating the invoice. Stock status follows quantities automatically."],
  ["06", "Keep a copy", "Review reports and product warranties. Export a business backup from Data & backups and store it somewhere safe."],
] as const;

export function GettingStartedSection({ replayGuide }: { replayGuide: () => void }) {
  return (
    <div className="settings-fields" lang="en">
      <div className="settings-card settings-guide-intro">
        <span className="eyebrow">QUORIN / FIELD SERVICE</span>
        <h3>Your workspace, one step at a time.</h3>
        <p>Take a short tour of the controls you use every day. Replay it whenever you need a reminder.</p>
        <button type="button" className="primary" onClick={replayGuide}>
          Replay guide
        </button>
      </div>
      <ol className="settings-steps">
        {STEPS.map(([number, title, text]) => (
          <li key={number}>
            <span className="settings-step-number">{number}</span>
            <b>{title}</b>
            <p>{text}</p>
          </li>
        ))}
      </ol>
      <p className="settings-note">
        Generated record IDs stay fixed. Catalog edits apply to future selections; saved quotations and invoices retain their recorded prices and warranty policies.
      </p>
    </div>
  );
}
