// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../screenContract/featureScreens";
import { OverviewScreen } from "./OverviewScreen";

export const screens: FeatureScreens = { pages: { overview: OverviewScreen }, dialogs: {} };
