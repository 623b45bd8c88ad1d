import type { Dispatch, SetStateAction } from "react";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import type { LiveQuotation } from "./liveQuotation";
import type { RequestForm } from "../../rules/requests/requestForm";

/** What every section of the request editor draws from and changes. */
export interface SectionProps {
  form: RequestForm;
  /** A new form, or an edit of the form as it is when the edit runs (for results that arrive later). */
  change: Dispatch<SetStateAction<RequestForm>>;
  state: WorkspaceState;
  quote: LiveQuotation;
  currency: string;
}
