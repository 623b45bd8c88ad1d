// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../screenContract/featureScreens";
import { RequestDetailsDialog } from "./details/RequestDetailsDialog";
import { OrdersPage, RequestsPage } from "./directory/DirectoryPages";
import { ScanPassDialog } from "./record/ScanPassDialog";
import { ServiceRequestEditor } from "./editor/ServiceRequestEditor";
import { WorkOrderDialog } from "./workOrder/WorkOrderDialog";

export const screens: FeatureScreens = {
  pages: { requests: RequestsPage, orders: OrdersPage },
  dialogs: {
    "request-details": RequestDetailsDialog,
    scan: ScanPassDialog,
    requests: ServiceRequestEditor,
    orders: WorkOrderDialog,
  },
};
