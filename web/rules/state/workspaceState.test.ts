import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { settingsIssues } from "./settings";
import { COLLECTIONS, defaultWorkspaceState, upgradeStateCollections, type NewBusinessDetails } from "./workspaceState";

// The native side builds the default state of a new business too; both sides
// are compared against the same cases.
interface DefaultStateCase {
  title: string;
  details: NewBusinessDetails;
  ownerId: string;
  state: unknown;
}
const cases: DefaultStateCase[] = JSON.parse(
  readFileSync(new URL("../../../desktop/tests/db/fixtures/default_state_cases.json", import.meta.url), "utf8"),
);

describe("defaultWorkspaceState", () => {
  it.each(cases.map((c) => [c.title, c] as const))("agrees with the native default: %s", (_, c) => {
    expect(defaultWorkspaceState(c.details, c.ownerId)).toEqual(c.state);
  });

  it("gives the owner a new id, holds every collection and passes the settings rules", () => {
    const details = cases[0].details;
    const first = defaultWorkspaceState(details);
    const second = defaultWorkspaceState(details);
    expect(first.employees[0].id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(first.employees[0].id).not.toBe(second.employees[0].id);
    for (const collection of COLLECTIONS) expect(Array.isArray(first[collection])).toBe(true);
    for (const c of cases) expect(settingsIssues(defaultWorkspaceState(c.details).settings)).toEqual([]);
    expect(first).not.toHaveProperty("attendance");
    expect(first).not.toHaveProperty("roleCatalog");
  });
});

describe("upgradeStateCollections", () => {
  it("adds every missing collection of a schema-1 state in place, empty, and keeps those there", () => {
    const state: Record<string, unknown> = { schema: 1, products: [{ id: "p" }] };
    expect(upgradeStateCollections(state)).toBe(state);
    expect(state).toEqual({ ...Object.fromEntries(COLLECTIONS.map((name) => [name, []])), schema: 1, products: [{ id: "p" }] });
  });

  it("leaves other schemas and non-objects alone", () => {
    const state = { schema: 2 };
    expect(upgradeStateCollections(state)).toEqual({ schema: 2 });
    expect(upgradeStateCollections(null)).toBeNull();
    expect(upgradeStateCollections("state")).toBe("state");
  });
});
