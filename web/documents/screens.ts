// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../screenContract/featureScreens";
import { InvoicesPage, QuotationsPage } from "./BillingScreen";
import { ReportsScreen } from "./reports/ReportsScreen";

export const screens: FeatureScreens = {
  pages: { quotations: QuotationsPage, invoices: InvoicesPage, reports: ReportsScreen },
  dialogs: {},
};
