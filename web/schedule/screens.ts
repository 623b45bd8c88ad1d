// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../shell/featureScreens";
import { CalendarScreen } from "./CalendarScreen";
import { MaintenancePlansScreen } from "./MaintenancePlansScreen";

export const screens: FeatureScreens = {
  pages: { calendar: CalendarScreen, maintenance: MaintenancePlansScreen },
  dialogs: {},
};
