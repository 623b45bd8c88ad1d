import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { groupsOf, holdersOf, passedState, type PassedState } from "./passedState";
import type { CheckedTables } from "./workspaceCheck";

// A whole check that handed over no tables of its own.
const NO_TABLES = { byId: {}, byNumber: {}, setAside: [] } as unknown as CheckedTables;

const order = (id: string, number: string, requestId = "r1"): JsonRecord => ({ id, number, requestId });
const a = order("a", "WO-1");
const b = order("b", "WO-2");
const c = order("c", "WO-3", "r2");

// Both kinds of table of the orders, built on `passed`.
function tablesOf(passed: PassedState) {
  return { byNumber: holdersOf(passed, "orders", "number"), byRequest: groupsOf(passed, "orders", "requestId") };
}

// The tables as plain maps, each group in the order of its records' ids: the order within a group carries no meaning.
function contentsOf({ byNumber, byRequest }: ReturnType<typeof tablesOf>) {
  const sorted = (group: readonly JsonRecord[]) => [...group].sort((x, y) => String(x.id).localeCompare(String(y.id)));
  return { byNumber: new Map(byNumber), byRequest: new Map([...byRequest].map(([key, group]) => [key, sorted(group)])) };
}

describe("the tables a passing state takes over from the one before", () => {
  const rows: Array<[name: string, orders: unknown, carried: boolean]> = [
    ["the same list", null, true],
    ["a copy of the list, as one rebuilt from the stored list", [a, b, c], true],
    ["a record replaced by its copy", [a, { ...b }, c], true],
    ["a record renumbered", [a, { ...b, number: "WO-9" }, c], true],
    ["a record moved to another request", [{ ...a, requestId: "r2" }, b, c], true],
    ["a record added", [a, b, c, order("d", "WO-4")], true],
    ["a record left out", [a, c], true],
    ["a number given up by one record and taken by a new one", [a, { ...b, number: "WO-9" }, c, order("d", "WO-2")], true],
    ["a record held twice", [a, b, b, c], false],
  ];

  it.each(rows)("%s", (_name, orders, carried) => {
    const earlier = passedState({ orders: [a, b, c] }, NO_TABLES);
    const before = tablesOf(earlier);
    const state = { orders: orders === null ? earlier.members.orders : orders };
    const next = passedState(state, NO_TABLES, earlier);
    const after = tablesOf(next);
    expect(after.byNumber === before.byNumber && after.byRequest === before.byRequest).toBe(carried);
    expect(contentsOf(after)).toEqual(contentsOf(tablesOf(passedState(state, NO_TABLES))));
  });

  it("takes the tables the whole check built in place of those it would carry over", () => {
    const earlier = passedState({ orders: [a, b, c] }, NO_TABLES);
    tablesOf(earlier);
    const renumbered: JsonRecord = { ...b, number: "WO-9" };
    const orders: JsonRecord[] = [a, renumbered, c];
    const byId = new Map(orders.map((record) => [record.id, record]));
    const byNumber = new Map(orders.map((record) => [record.number, record]));
    const next = passedState({ orders }, { byId: { orders: byId }, byNumber: { orders: byNumber }, setAside: [] } as unknown as CheckedTables, earlier);
    expect(holdersOf(next, "orders", "id")).toBe(byId);
    expect(holdersOf(next, "orders", "number")).toBe(byNumber);
    expect(new Map(byNumber)).toEqual(new Map([["WO-1", a], ["WO-9", renumbered], ["WO-3", c]]));
  });
});
