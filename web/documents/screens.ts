// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../shell/featureScreens";
import { ReportsScreen } from "./reports/ReportsScreen";

export const screens: FeatureScreens = { pages: { reports: ReportsScreen }, dialogs: {} };
