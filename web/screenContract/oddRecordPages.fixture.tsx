// A page drawn beside one record holding an odd value in one member, as another
// tool may leave it: the page draws the record's sound neighbour, every control
// a record's row draws opens without a misread value, and no value that is not
// text is ever printed.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ComponentType } from "react";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import type { JsonRecord } from "../rules/values/json";
import { oddMembersOf } from "../rules/workspace/oddMembers.fixture";
import type { RecordSchema } from "../rules/workspace/recordSchemas";
import type { Workspace } from "../rules/workspace/workspace";
import { defaultWorkspaceState, type WorkspaceState } from "../rules/workspace/workspaceState";
import type { ScreenProps } from "./screenProps";

/** A page that lists a family: two records of it as the program stores them (the first is made odd), and a text the second shows. */
export interface OddRecordPage {
  page: string;
  Screen: ComponentType<ScreenProps>;
  schema: RecordSchema;
  records: (state: WorkspaceState) => JsonRecord[];
  sound: string;
  /** Gives the workspace what the page needs beside its records, e.g. the orders a report lists. */
  prepare?: (state: WorkspaceState) => void;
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
  return { workspace, apply: () => undefined, notify: () => undefined, open: () => undefined, close: () => undefined, initialFilter: "", openOrder: () => undefined } as unknown as ScreenProps;
}

// The controls a view draws for its records: every button of a table row, and every tab that shows another view.
const rowButtons = () => Array.from(document.querySelectorAll<HTMLButtonElement>("tbody tr button"));
const tabs = () => Array.from(document.querySelectorAll<HTMLButtonElement>('[role="tablist"] button'));

/**
 * Presses each control a record's row draws (details, editor, stock, status), on the page's first view and on each
 * view its tabs show, each on a page drawn afresh: whatever the press opens draws without misreading a value.
 */
export function pressEveryRecordControl(draw: () => void): void {
  draw();
  const tabCount = tabs().length;
  cleanup();
  for (let view = -1; view < tabCount; view += 1) {
    const show = () => {
      draw();
      if (view >= 0) fireEvent.click(tabs()[view]);
    };
    show();
    const count = rowButtons().length;
    cleanup();
    for (let index = 0; index < count; index += 1) {
      show();
      const control = rowButtons()[index];
      fireEvent.click(control);
      expect(document.body.textContent, `after pressing ${control.textContent}`).not.toMatch(MISREAD);
      cleanup();
    }
  }
}

/** For every member of the page's family and every odd value of it: the page draws beside a record holding it. */
export function describeOddRecordPages(pages: readonly OddRecordPage[]): void {
  describe.each(pages.map((page) => [page.page, page] as const))("the %s page", (_name, { Screen, schema, records, sound, prepare }) => {
    it.each(oddMembersOf(schema).map((odd) => [`${odd.kind} in ${odd.member}`, odd] as const))("draws beside a record holding %s", (_kind, odd) => {
      const state = businessState();
      prepare?.(state);
      const list = records(state);
      (state as JsonRecord)[schema.list] = [odd.write(list[0], list), list[1]];
      render(<Screen {...pagePropsOf(state)} />);
      expect(screen.getAllByText(new RegExp(sound)).length).toBeGreaterThan(0);
      expect(document.body.textContent).not.toMatch(MISREAD);
      cleanup();
      pressEveryRecordControl(() => render(<Screen {...pagePropsOf(state)} />));
    });
  });
}
