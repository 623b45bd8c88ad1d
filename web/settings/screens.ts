// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../shell/featureScreens";

export const screens: FeatureScreens = { pages: {}, dialogs: {} };
