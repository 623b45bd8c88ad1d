import { describe, expect, it } from "vitest";
import { revealDistance, uncoveredSpan, type PinnedPart, type Span } from "./scrollReveal";

const header: PinnedPart = { edge: "start", offset: 0, size: 80 };
const buttonRow: PinnedPart = { edge: "end", offset: 0, size: 82 };

describe("uncoveredSpan", () => {
  it.each<[string, Span, PinnedPart[], Span]>([
    ["nothing pinned leaves the whole box", { start: 60, end: 880 }, [], { start: 60, end: 880 }],
    ["a header and a button row narrow it from both edges", { start: 60, end: 880 }, [header, buttonRow], { start: 140, end: 798 }],
    ["parts pinned one over the other cover the deeper one's depth, not the sum", { start: 0, end: 900 }, [header, { edge: "start", offset: 0, size: 300 }], { start: 300, end: 900 }],
    ["a part pinned in from its edge covers its offset too", { start: 0, end: 900 }, [{ edge: "start", offset: 12, size: 100 }, { edge: "end", offset: 10, size: 50 }], { start: 112, end: 840 }],
  ])("%s", (_name, port, pinned, uncovered) => {
    expect(uncoveredSpan(port, pinned)).toEqual(uncovered);
  });
});

describe("revealDistance", () => {
  const view = { start: 100, end: 500 };
  it.each<[string, Span, number]>([
    ["a message already whole in view stays", { start: 200, end: 240 }, 0],
    ["a message filling the view exactly stays", { start: 100, end: 500 }, 0],
    ["a message below the view comes up, clear of the bottom edge", { start: 600, end: 640 }, 152],
    ["a message half behind the bottom edge comes up", { start: 480, end: 520 }, 32],
    ["a message above the view comes down, clear of the top edge", { start: 20, end: 60 }, -92],
    ["a message half behind the top edge comes down", { start: 90, end: 130 }, -22],
    ["a message that fits only without the gap keeps its start in view", { start: 200, end: 590 }, 100],
    ["a message that fits only without the gap, from above, keeps its end in view", { start: -300, end: 90 }, -410],
    ["a message longer than the view, from below, shows its start", { start: 600, end: 1100 }, 500],
    ["a message longer than the view, from above, shows its start", { start: -800, end: 50 }, -900],
  ])("%s", (_name, target, distance) => {
    expect(revealDistance(target, view)).toBe(distance);
  });

  it("brings a refusal out from behind a dialog's pinned button row", () => {
    // At 1440×900 the refusal lay at 831–879 under the button row at 797–879.
    const view = uncoveredSpan({ start: 64, end: 879 }, [header, { edge: "end", offset: 0, size: 82 }]);
    expect(revealDistance({ start: 831, end: 879 }, view)).toBe(94);
  });
});
