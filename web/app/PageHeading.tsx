import { CalendarDays, Plus } from "lucide-react";
import type { PageId } from "../screenContract/pages";

/** Pages whose screens draw their own heading: the frame's is hidden by the stylesheet. */
const OWN_HEADING_CLASS: Partial<Record<PageId, string>> = {
  maintenance: "custom-page-heading",
  quotations: "custom-page-heading",
  invoices: "custom-page-heading",
  clients: "people-global-heading",
  employees: "people-global-heading",
  services: "services-global-heading",
  products: "products-global-heading",
  assets: "registry-global-heading",
  zones: "registry-global-heading",
};

const SUBTITLES: Partial<Record<PageId, string>> = {
  overview: "Your visits, your equipment, and the people who keep things running.",
  requests: "From the first call to the right person on site.",
  orders: "Every detail. Every visit. One connected record.",
  calendar: "A clear week ahead for your field team.",
  reports: "Operational, financial, asset and team reports from saved records.",
  settings: "One place for the details that make your business yours.",
};

type PageHeadingProps = {
  page: PageId;
  title: string;
  navigate: (page: PageId) => void;
  newRequest: () => void;
  openRunSheets: () => void;
};

function NewRequestButton({ newRequest }: { newRequest: () => void }) {
  return (
    <button type="button" className="primary" onClick={() => newRequest()}>
      <Plus size={16} aria-hidden="true" />
      New service request
    </button>
  );
}

/** The page's eyebrow, title, subtitle and actions. */
export function PageHeading({ page, title, navigate, newRequest, openRunSheets }: PageHeadingProps) {
  const ownHeading = OWN_HEADING_CLASS[page];
  return (
    <div className={ownHeading ? `page-heading ${ownHeading}` : "page-heading"}>
      <div>
        <span className="eyebrow">QUORIN / WORKSPACE</span>
        <h1>{page === "overview" ? "Daily overview" : title}</h1>
        <p>{SUBTITLES[page] ?? ""}</p>
      </div>
      <div className="actions">
        {page === "overview" && (
          <button type="button" onClick={() => navigate("calendar")}>
            <CalendarDays size={16} aria-hidden="true" />
            Calendar
          </button>
        )}
        {page === "calendar" && (
          <button type="button" onClick={openRunSheets}>
            Daily Run Sheets
          </button>
        )}
        {(page === "overview" || page === "requests" || page === "orders" || page === "calendar") && (
          <NewRequestButton newRequest={newRequest} />
        )}
      </div>
    </div>
  );
}
