import { describe, expect, it } from "vitest";
import { clientOfPass } from "./passLookup";

const clients = [
  { id: "none", name: "No pass" },
  { id: "blank", name: "Blank pass", passId: "" },
  { id: "nimal", name: "Nimal", passId: "QUORIN-1A2B3C4D" },
  { id: "twin", name: "Second holder", passId: "QUORIN-1A2B3C4D" },
];

describe("clientOfPass", () => {
  it.each<[string, unknown, string | undefined]>([
    ["the exact code", "QUORIN-1A2B3C4D", "nimal"],
    ["spaces and a line break around the code", "  QUORIN-1A2B3C4D \n", "nimal"],
    ["another case is another code", "quorin-1a2b3c4d", undefined],
    ["a code no client carries", "QUORIN-FFFFFFFF", undefined],
    ["an empty scan never matches a client without a pass", "   ", undefined],
    ["a missing code", undefined, undefined],
  ])("%s", (_name, scanned, expected) => {
    expect(clientOfPass(clients, scanned)?.id).toBe(expected);
  });

  it("finds nothing in a workspace whose clients carry no pass codes", () => {
    expect(clientOfPass(clients.slice(0, 2), "QUORIN-1A2B3C4D")).toBeUndefined();
  });
});
