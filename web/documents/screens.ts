// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../shell/featureScreens";
import { InvoicesPage, QuotationsPage } from "./BillingScreen";

export const screens: FeatureScreens = { pages: { quotations: QuotationsPage, invoices: InvoicesPage }, dialogs: {} };
