import { NAV_FOOTER_GROUPS, NAV_GROUPS, PAGES, pageTitle } from "../screenContract/pages";
import { NAV_LABEL_TRANSLATIONS, NAV_LABELS } from "./navLabels";
import { translateLabel } from "./translateLabel";

/** Every label the sidebar, the module tabs, the breadcrumb and the page heading draw. */
const DRAWN_LABELS = [
  ...new Set([
    ...[...NAV_GROUPS, ...NAV_FOOTER_GROUPS].flatMap((group) => [group.label, ...group.pages.map((page) => page.label)]),
    ...PAGES.map((page) => page.title),
    pageTitle("invoices"),
    "Workspace",
    "Organization",
    "Offline workspace",
    "Workspace owner",
  ]),
];

describe("labels the workspace frame draws", () => {
  it.each(Object.entries(NAV_LABEL_TRANSLATIONS))("each come from the navigation table in %s", (language, texts) => {
    const tableTexts = new Set(texts);
    const missing = DRAWN_LABELS.filter((label) => !tableTexts.has(translateLabel(language, label)));
    expect(missing).toEqual([]);
  });

  it("stay as written in English", () => {
    expect(DRAWN_LABELS.filter((label) => translateLabel("en", label) !== label)).toEqual([]);
    expect(DRAWN_LABELS.filter((label) => !NAV_LABELS.includes(label as never) && label !== "Services")).toEqual([]);
  });
});
