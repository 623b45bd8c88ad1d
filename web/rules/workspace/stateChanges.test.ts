import { describe, expect, it } from "vitest";
import { SEQUENCES_TIME_LIMIT_MS, seeded, stepMaker } from "./actionSequences.fixture";
import type { JsonRecord } from "../values/json";
import { reduceWorkspace } from "./reducer";
import { assignZones } from "../catalogs/serviceZones";
import { applyStateChanges, isEmptyChanges, stateChanges, type StateChanges } from "../state/stateChanges";
import { fixtureWorkspace } from "./workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

const roundTrip = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;

const a = { id: "a" };
const b = { id: "b" };
const c = { id: "c" };
const d = { id: "d" };
const settings = { name: "Cool Air" };
const many = Array.from({ length: 40 }, (_, index) => ({ id: `new${index}` }));
const base = (): JsonRecord => ({ schema: 1, settings, roles: ["Owner", "Technician"], orders: [a, b, c], note: "x" });

describe("stateChanges", () => {
  it.each<[string, (state: JsonRecord) => JsonRecord, StateChanges]>([
    ["nothing when only the lists were copied", (s) => ({ ...s, orders: [...(s.orders as unknown[])], roles: [...(s.roles as unknown[])] }), {}],
    ["a record member replaced whole", (s) => ({ ...s, settings: { ...settings, name: "Other" } }), { set: { settings: { name: "Other" } } }],
    ["a member added", (s) => ({ ...s, orderSequence: 4 }), { set: { orderSequence: 4 } }],
    ["a member deleted", ({ note: _note, ...s }) => s, { remove: ["note"] }],
    ["a member set to nothing is deleted", (s) => ({ ...s, note: undefined }), { remove: ["note"] }],
    ["an element appended", (s) => ({ ...s, orders: [a, b, c, d] }), { lists: { orders: [[0, 3], { put: [d] }] } }],
    ["an element replaced in the middle", (s) => ({ ...s, orders: [a, { id: "b2" }, c] }), { lists: { orders: [[0, 1], { put: [{ id: "b2" }] }, [2, 3]] } }],
    ["an element taken out", (s) => ({ ...s, orders: [a, c] }), { lists: { orders: [[0, 1], [2, 3]] } }],
    ["elements moved, new ones together", (s) => ({ ...s, orders: [c, d, { id: "e" }, a, b] }), { lists: { orders: [[2, 3], { put: [d, { id: "e" }] }, [0, 2]] } }],
    ["many new elements, then moved ones", (s) => ({ ...s, orders: [...many, c, a, b] }), { lists: { orders: [{ put: many }, [2, 3], [0, 2]] } }],
    ["a list emptied", (s) => ({ ...s, orders: [] }), { lists: { orders: [] } }],
    ["a repeated text kept once, then put", (s) => ({ ...s, roles: ["Owner", "Technician", "Owner"] }), { lists: { roles: [[0, 2], { put: ["Owner"] }] } }],
    ["a repeated record kept once, then put", (s) => ({ ...s, orders: [b, a, b, c] }), { lists: { orders: [[1, 2], [0, 1], { put: [b] }, [2, 3]] } }],
    ["a list that was not one before set whole", (s) => ({ ...s, note: ["x"] }), { set: { note: ["x"] } }],
    ["a list that is no longer one set whole", (s) => ({ ...s, orders: { a } }), { set: { orders: { a } } }],
  ])("%s", (_name, change, expected) => {
    const before = base();
    const after = change(before);
    const changes = stateChanges(before, after);
    expect(changes).toEqual(expected);
    expect(isEmptyChanges(changes)).toBe(Object.keys(expected).length === 0);
    expect(applyStateChanges(before, roundTrip(changes))).toEqual(roundTrip(after));
  });

  it("keeps a member named like a built-in as an own member", () => {
    const after = JSON.parse('{"__proto__": {"polluted": true}}') as JsonRecord;
    const changes = roundTrip(stateChanges({}, after));
    const applied = applyStateChanges({}, changes);
    expect(Object.hasOwn(applied, "__proto__")).toBe(true);
    expect((applied as { polluted?: unknown }).polluted).toBeUndefined();
  });
});

describe("applyStateChanges", () => {
  it("shares every unchanged member and element and leaves the base as it was", () => {
    const before = base();
    const text = JSON.stringify(before);
    const after = applyStateChanges(before, { set: { note: "y" }, lists: { orders: [[0, 2], { put: [d] }] } });
    expect(after).toEqual({ ...before, note: "y", orders: [a, b, d] });
    expect(after.settings).toBe(settings);
    expect((after.orders as unknown[])[0]).toBe(a);
    expect(JSON.stringify(before)).toBe(text);
  });

  it.each<[string, unknown]>([
    ["changes that are not an object", []],
    ["an unknown kind of change", { replace: {} }],
    ["set that is not an object", { set: [] }],
    ["remove that is not a list", { remove: "note" }],
    ["remove naming a non-text", { remove: [1] }],
    ["remove naming a member twice", { remove: ["note", "note"] }],
    ["lists that is not an object", { lists: [] }],
    ["a member both set and removed", { set: { note: 1 }, remove: ["note"] }],
    ["a member both set and rebuilt", { set: { orders: [] }, lists: { orders: [] } }],
    ["a list rebuilt from a member that is not a list", { lists: { settings: [] } }],
    ["a list rebuilt from a missing member", { lists: { missing: [] } }],
    ["segments that are not a list", { lists: { orders: { put: [] } } }],
    ["a run that is empty", { lists: { orders: [[1, 1]] } }],
    ["a run past the end", { lists: { orders: [[0, 4]] } }],
    ["a run from before the start", { lists: { orders: [[-1, 1]] } }],
    ["a run of fractions", { lists: { orders: [[0.5, 1]] } }],
    ["a run of texts", { lists: { orders: [["0", "1"]] } }],
    ["a run of three numbers", { lists: { orders: [[0, 1, 2]] } }],
    ["a put that is not a list", { lists: { orders: [{ put: a }] } }],
    ["a put with another member", { lists: { orders: [{ put: [], at: 0 }] } }],
    ["a segment of another kind", { lists: { orders: [3] } }],
    ["a run repeated", { lists: { orders: [[0, 1], [0, 1]] } }],
    ["runs that overlap", { lists: { orders: [[1, 3], [0, 2]] } }],
  ])("refuses %s", (_name, changes) => {
    expect(() => applyStateChanges(base(), changes)).toThrow("Invalid workspace state");
  });
});

function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const member of Object.values(value)) deepFreeze(member);
  }
  return value;
}

// Actions run on a shallow copy of a frozen state, as the client runs them on
// the last state the native side gave: a rule that changed a list or a record
// in place would throw here.
describe("random sequences of actions", () => {
  it("rebuild from the sent changes exactly the state the rules made, without changing the state they started from", () => {
    let applied = 0;
    for (let seed = 1; seed <= 12; seed += 1) {
      const nextStep = stepMaker(seeded(seed));
      let state: JsonRecord = assignZones(roundTrip(fixtureWorkspace()));
      for (let step = 0; step < 100; step += 1) {
        const [action, payload] = nextStep(state as WorkspaceState);
        const where = `seed ${seed}, step ${step}, ${action} ${JSON.stringify(payload).slice(0, 160)}`;
        const frozen = deepFreeze(state);
        const working = { ...frozen } as WorkspaceState;
        try {
          reduceWorkspace(working, action, payload, "Owner");
        } catch (error) {
          expect(error, where).not.toBeInstanceOf(TypeError);
          continue;
        }
        const next = assignZones(working);
        const changes = roundTrip(stateChanges(frozen, next));
        const stored = applyStateChanges(roundTrip(frozen), changes);
        expect(stored, where).toStrictEqual(roundTrip(next));
        state = applyStateChanges(frozen, changes);
        applied += 1;
      }
    }
    expect(applied).toBeGreaterThan(300);
  }, SEQUENCES_TIME_LIMIT_MS);
});
