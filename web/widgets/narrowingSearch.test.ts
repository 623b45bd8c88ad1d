import { describe, expect, it } from "vitest";
import { narrowingSearch } from "./narrowingSearch";

const NAMES = ["nimal perera", "nimala silva", "kamal perera", "sunil"];

// A search over NAMES that counts the rows it looks at.
function countedSearch() {
  const looked: string[] = [];
  const search = narrowingSearch<string>((name, needle) => {
    looked.push(name);
    return name.includes(needle);
  });
  return {
    find: (needle: string) => {
      looked.length = 0;
      return { found: [...search(NAMES, needle)], looked: looked.length };
    },
  };
}

describe("narrowingSearch", () => {
  it("finds, in order, what a plain filter finds, looking only where it must", () => {
    const { find } = countedSearch();
    // Needles in the order typed: letters added, taken back, one inside an earlier one, one holding two earlier ones.
    const steps: Array<[needle: string, found: string[], looked: number]> = [
      ["n", ["nimal perera", "nimala silva", "sunil"], 4],
      ["ni", ["nimal perera", "nimala silva", "sunil"], 3],
      ["nim", ["nimal perera", "nimala silva"], 3],
      ["nimal ", ["nimal perera"], 2],
      ["nim", ["nimal perera", "nimala silva"], 0],
      ["imal", ["nimal perera", "nimala silva"], 4],
      ["perera", ["nimal perera", "kamal perera"], 4],
      ["l perera", ["nimal perera", "kamal perera"], 2],
      ["", NAMES, 0],
    ];
    for (const [needle, found, looked] of steps) expect([needle, find(needle)]).toEqual([needle, { found, looked }]);
  });

  it("keeps the finds of each list apart", () => {
    const search = narrowingSearch<string>((name, needle) => name.includes(needle));
    const others = ["nimal", "kamal"];
    expect(search(NAMES, "nimal")).toEqual(["nimal perera", "nimala silva"]);
    expect(search(others, "nimal")).toEqual(["nimal"]);
    expect(search(others, "kamal")).toEqual(["kamal"]);
  });
});
