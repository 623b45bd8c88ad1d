// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../screenContract/featureScreens";
import { SettingsScreen } from "./SettingsScreen";

export const screens: FeatureScreens = { pages: { settings: SettingsScreen }, dialogs: {} };
