// A page drawn beside one record holding an odd value in one member, as another
// tool may leave it: the page draws the record's sound neighbour, every control
// a record's row draws opens without a misread value, and no value that is not
// text is ever printed.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ComponentType } from "react";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import type { JsonRecord } from "../rules/values/json";
import { oddMembersOf, type OddMember } from "../rules/state/oddMembers.fixture";
import type { RecordSchema } from "../rules/state/recordSchemas";
import type { Workspace } from "../rules/state/workspace";
import { defaultWorkspaceState, type WorkspaceState } from "../rules/state/workspaceState";
import type { ScreenProps } from "./screenProps";

/** A page that lists a family: two records of it as the program stores them (the first is made odd), and a text the second shows. */
export interface OddRecordPage {
  page: string;
  Screen: ComponentType<ScreenProps>;
  schema: RecordSchema;
  records: (state: WorkspaceState) => JsonRecord[];
  sound: string;
  /** The workspace the records are put in; a new business's when not given. */
  state?: () => WorkspaceState;
  /** The page's views, each shown from the page as first drawn; its first view and each view its tabs show when not given. */
  views?: () => Array<() => void>;
}

/** What a page prints when it takes a value that is not text as one. */
export const MISREAD = /\[object Object\]|undefined|NaN|\bnull\b/;

/** A new business's workspace, before a page's records are put in. */
export function businessState(): WorkspaceState {
  return defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "a@b.lk", phone: "", ownerName: "Owner" }, "owner");
}

/** What the interface root hands a page showing `state`; its dialogs and actions do nothing. */
export function pagePropsOf(state: WorkspaceState): ScreenProps {
  const workspace = applyCatalogs({ id: "biz", email: "a@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false } as Workspace);
  return { workspace, apply: () => undefined, storedNow: async () => workspace, notify: () => undefined, open: () => undefined, close: () => undefined, initialFilter: "", openOrder: () => undefined } as unknown as ScreenProps;
}

/** What a reader misreads beside a record holding `odd`: a date or time that is none ("2025-13-45", "25:00", 20250310) printed as it is stored, too. */
export function misreadOf(schema: RecordSchema, odd: OddMember): RegExp {
  const kind = schema.members[odd.member].kind;
  const raw = typeof odd.value === "string" || typeof odd.value === "number" ? String(odd.value) : "";
  return (kind === "date" || kind === "time") && raw !== "" ? new RegExp(`${MISREAD.source}|${raw}`) : MISREAD;
}

// The controls a view draws for its records: every button of a table row, and every tab that shows another view.
const rowButtons = () => Array.from(document.querySelectorAll<HTMLButtonElement>("tbody tr button"));
const tabs = () => Array.from(document.querySelectorAll<HTMLButtonElement>('[role="tablist"] button'));

/** A page's first view and each view its tabs show. */
export function tabViews(): Array<() => void> {
  return [() => undefined, ...tabs().map((_, index) => () => fireEvent.click(tabs()[index]))];
}

/**
 * Shows each view of a page drawn afresh, then presses each control a record's row draws there (details, editor,
 * stock, status), each on a page drawn afresh: no view, and nothing a press opens, misreads a value. Gives whether
 * `sound` showed in any view.
 */
export function pressEveryRecordControl(draw: () => void, views: () => Array<() => void> = tabViews, sound?: RegExp, misread: RegExp = MISREAD): boolean {
  draw();
  const count = views().length;
  cleanup();
  let soundShown = false;
  for (let view = 0; view < count; view += 1) {
    const show = () => {
      draw();
      views()[view]();
    };
    show();
    expect(document.body.textContent, `view ${view}`).not.toMatch(misread);
    if (sound && screen.queryAllByText(sound).length > 0) soundShown = true;
    const buttons = rowButtons().length;
    cleanup();
    for (let index = 0; index < buttons; index += 1) {
      show();
      const control = rowButtons()[index];
      fireEvent.click(control);
      expect(document.body.textContent, `view ${view}, after pressing ${control.textContent}`).not.toMatch(misread);
      cleanup();
    }
  }
  return soundShown;
}

/** For every member of the page's family and every odd value of it: the page draws beside a record holding it. */
export function describeOddRecordPages(pages: readonly OddRecordPage[]): void {
  describe.each(pages.map((page) => [page.page, page] as const))("the %s page", (_name, page) => {
    const { Screen, schema, records, sound, views } = page;
    it.each(oddMembersOf(schema).map((odd) => [`${odd.kind} in ${odd.member}`, odd] as const))("draws beside a record holding %s", (_kind, odd) => {
      const state = page.state?.() ?? businessState();
      const list = records(state);
      (state as JsonRecord)[schema.list] = [odd.write(list[0], list), list[1]];
      expect(pressEveryRecordControl(() => render(<Screen {...pagePropsOf(state)} />), views, new RegExp(sound), misreadOf(schema, odd))).toBe(true);
    });
  });
}
