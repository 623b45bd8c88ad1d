// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../shell/featureScreens";
import { WorkOrderDialog } from "./workOrder/WorkOrderDialog";

export const screens: FeatureScreens = { pages: {}, dialogs: { orders: WorkOrderDialog } };
