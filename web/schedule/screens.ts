// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../screenContract/featureScreens";
import { CalendarScreen } from "./CalendarScreen";
import { MaintenancePage } from "./MaintenancePlansScreen";
import { RunSheetDialog } from "./RunSheetDialog";

export const screens: FeatureScreens = {
  pages: { calendar: CalendarScreen, maintenance: MaintenancePage },
  dialogs: { "run-sheet": RunSheetDialog },
};
