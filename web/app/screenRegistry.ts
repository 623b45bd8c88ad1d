// Every feature folder's pages and dialogs, gathered once for the application.
import type { ComponentType } from "react";
import { screens as catalogs } from "../catalogs/screens";
import { screens as documents } from "../documents/screens";
import { screens as overview } from "../overview/screens";
import { screens as people } from "../people/screens";
import { screens as requests } from "../requests/screens";
import { screens as schedule } from "../schedule/screens";
import { screens as settings } from "../settings/screens";
import type { DialogProps, FeatureScreens } from "../screenContract/featureScreens";
import type { PageId } from "../screenContract/pages";
import type { ScreenProps } from "../screenContract/screenProps";

const FEATURES: readonly FeatureScreens[] = [overview, requests, documents, schedule, people, catalogs, settings];

const PAGE_SCREENS = Object.assign({}, ...FEATURES.map((feature) => feature.pages)) as FeatureScreens["pages"];
const DIALOG_SCREENS = Object.assign({}, ...FEATURES.map((feature) => feature.dialogs)) as FeatureScreens["dialogs"];

export function pageScreen(page: PageId): ComponentType<ScreenProps> | undefined {
  return PAGE_SCREENS[page];
}

export function dialogScreen(kind: string): ComponentType<DialogProps> | undefined {
  return DIALOG_SCREENS[kind];
}
