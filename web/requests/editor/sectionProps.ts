import type { WorkspaceState } from "../../rules/workspaceState";
import type { LiveQuotation } from "./liveQuotation";
import type { RequestForm } from "./requestForm";

/** What every section of the request editor draws from and changes. */
export interface SectionProps {
  form: RequestForm;
  change: (form: RequestForm) => void;
  state: WorkspaceState;
  quote: LiveQuotation;
  currency: string;
}
