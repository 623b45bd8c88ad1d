import { describe, expect, it } from "vitest";
import {
  CLIENT_PASS_PATTERN,
  invoiceNumber,
  makeWarrantyId,
  newClientPassCode,
  newRecordId,
  nextRecordNumber,
  nextRecordNumbers,
  quotationNumber,
} from "../state/recordNumbers";
import { storedWorkspace } from "./storedWorkspace.fixture";
import { act } from "./workflow.fixture";
import { fixtureRequestForm } from "./workspace.fixture";

const numbered = (...numbers: unknown[]) => numbers.map((number) => ({ number }));

describe("nextRecordNumber", () => {
  it.each([
    [numbered(), "REQ", "prefixed", "REQ-0001"],
    [numbered("REQ-0009", "REQ-0010"), "REQ", "afterHyphen", "REQ-0011"],
    [numbered("WO-9999"), "WO", "afterHyphen", "WO-10000"],
    [numbered("WO-0003", undefined, "WO-abc", "WO-"), "WO", "afterHyphen", "WO-0004"],
    [numbered("OLD-0042"), "WO", "afterHyphen", "WO-0043"],
    [numbered("X-1-2"), "REQ", "afterHyphen", "REQ-0001"],
    [numbered("CLT-0002", "CLT-0007", "EMP-0100"), "CLT", "prefixed", "CLT-0008"],
    [numbered("clt-0009", "CLT-12a", "CLT-", "CLT-0003"), "CLT", "prefixed", "CLT-0004"],
    [numbered("EQP-9999"), "EQP", "prefixed", "EQP-10000"],
    [numbered(12, null), "ZON", "prefixed", "ZON-0001"],
    [numbered("REQ-0001", "REQ-9007199254740993"), "REQ", "afterHyphen", "REQ-9007199254740994"],
    [numbered("REQ-0001", "REQ-1000000000000000000000"), "REQ", "afterHyphen", "REQ-1000000000000000000001"],
    [numbered("CLT-99999999999999999999999", "CLT-0002"), "CLT", "prefixed", "CLT-100000000000000000000000"],
  ] as const)("after %j with %s (%s) comes %s", (records, prefix, reading, next) => {
    expect(nextRecordNumber(records, prefix, reading)).toBe(next);
  });

  it("reads prefixed numbers unless told", () => {
    expect(nextRecordNumber(numbered("OLD-0042", "SRV-0002"), "SRV")).toBe("SRV-0003");
  });

  // Each list is made from the one before, as actions make them; the number
  // must be the one the whole list gives, though the list before was read.
  it("numbers each list of a sequence by all of its records", () => {
    type Records = Array<{ number?: unknown }>;
    const steps: Array<[change: string, make: (before: Records) => Records, next: string]> = [
      ["a first list", () => numbered("REQ-0001", "REQ-0002", "REQ-0005"), "REQ-0006"],
      ["the largest renumbered lower", (before) => [before[0], before[1], { number: "REQ-0003" }], "REQ-0004"],
      ["the largest replaced, its number kept", (before) => [before[0], before[1], { ...before[2] }], "REQ-0004"],
      ["a record added", (before) => [...before, { number: "REQ-0009" }], "REQ-0010"],
      ["the largest taken out", (before) => before.slice(0, 3), "REQ-0004"],
      ["a record moved", (before) => [before[2], before[0], before[1]], "REQ-0004"],
      ["the list changed in place", (before) => Object.assign(before, { 1: { number: "REQ-0042" } }), "REQ-0043"],
      ["another list", () => numbered("REQ-0001"), "REQ-0002"],
    ];
    let records: Records = [];
    for (const [change, make, next] of steps) {
      records = make(records);
      expect(nextRecordNumber(records, "REQ", "afterHyphen"), change).toBe(next);
    }
  });
});

describe("sequences past the exact range of a double", () => {
  it("numbers several records at once after the largest", () => {
    expect(nextRecordNumbers(numbered("PRD-9007199254740993"), "PRD", 2)).toEqual(["PRD-9007199254740994", "PRD-9007199254740995"]);
  });

  it.each(["REQ-9007199254740993", "REQ-1000000000000000000000"])("after a stored %s, each new request takes the next number and is taken", (stored) => {
    const state = storedWorkspace();
    state.requests = state.requests.map((request, index) => (index === 1 ? { ...request, number: stored } : request));
    const numbers = [1, 2].map(() => act(state, "request", fixtureRequestForm({ issue: "Compressor trips" })).number);
    const next = BigInt(stored.slice(4)) + 1n;
    expect(numbers).toEqual([`REQ-${next}`, `REQ-${next + 1n}`]);
  });
});

describe("derived numbers", () => {
  it("numbers quotations and invoices after their request and work order", () => {
    expect(quotationNumber("REQ-0042")).toBe("QTN-0042");
    expect(quotationNumber("REQ-10000")).toBe("QTN-10000");
    expect(invoiceNumber("WO-0007")).toBe("INV-0007");
  });

  it.each([
    [{ number: "WO-0007" }, { id: "line-1" }, "WRT-0007-AIL19QCD"],
    [{ number: "WO-0007" }, { productId: "a" }, "WRT-0007-GOIV4RRG"],
    [{ number: "WO-0007" }, { id: "", productId: "a" }, "WRT-0007-GOIV4RRG"],
    [{ id: "order-9" }, { id: "line-1" }, "WRT-order-9-AIL19QCD"],
    [{ number: "WO-0012" }, { id: "p-\u{1F600}" }, "WRT-0012-BKYKDO5U"],
    [{ number: "WO-0012" }, {}, "WRT-0012-HZJ4UX45"],
  ])("the warranty of %j, %j is %s", (order, line, id) => {
    expect(makeWarrantyId(order, line)).toBe(id);
  });

  it("draws ids and pass codes of the right form", () => {
    const ids = new Set(Array.from({ length: 50 }, newRecordId));
    expect(ids.size).toBe(50);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    for (let i = 0; i < 20; i += 1) expect(newClientPassCode()).toMatch(CLIENT_PASS_PATTERN);
  });
});
