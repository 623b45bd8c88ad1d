import { describe, expect, it } from "vitest";
import { GUIDE_STEPS, guideCardPlacement, guideStorageKey } from "./guide";

describe("guide", () => {
  it("has nine steps ending at Settings, and one mark per owner e-mail in normal form", () => {
    expect(GUIDE_STEPS.map((step) => step.target)).toEqual([
      "overview", "clients", "employees", "services", "equipment", "products", "work", "schedule", "settings",
    ]);
    expect(guideStorageKey("  Owner@Example.ORG ")).toBe("quorin-kvt-guide-v1:owner@example.org");
  });

  const target = { left: 20, top: 300, right: 240, bottom: 340 };
  it.each([
    ["beside the target in a wide window", target, { width: 1440, height: 960 }, false, { left: 268, top: 288, width: 420, maxHeight: 660 }],
    ["to its left when right to left", { left: 1200, top: 300, right: 1420, bottom: 340 }, { width: 1440, height: 960 }, true, { left: 752, top: 288, width: 420, maxHeight: 660 }],
    ["kept inside the window's bottom", { ...target, top: 900, bottom: 940 }, { width: 1440, height: 960 }, false, { left: 268, top: 638, width: 420, maxHeight: 310 }],
    ["below the target in a narrow window, centred", target, { width: 700, height: 900 }, false, { left: 140, top: 362, width: 420, maxHeight: 526 }],
    ["centred near the top without a target", null, { width: 1000, height: 700 }, false, { left: 290, top: 24, width: 420, maxHeight: 664 }],
    ["narrower than the card", null, { width: 400, height: 700 }, false, { left: 12, top: 24, width: 376, maxHeight: 664 }],
  ])("places the card %s", (_name, box, viewport, rtl, expected) => {
    expect(guideCardPlacement(box, viewport, rtl)).toEqual(expected);
  });
});
