import { hasValue } from "./hasValue";
import { pageCount, pageRangeText, pageRows } from "./paging";
import { placePopup } from "./popupPlacement";

describe("hasValue", () => {
  it.each([
    [undefined, false],
    [null, false],
    ["", false],
    ["   ", false],
    [" — ", false],
    ["--", false],
    ["0", true],
    [0, true],
    ["-", true],
    ["Colombo", true],
  ])("%j → %s", (value, expected) => {
    expect(hasValue(value)).toBe(expected);
  });
});

describe("paging", () => {
  it.each([
    [0, 1, 1, "0–0 of 0"],
    [10, 1, 1, "1–10 of 10"],
    [11, 2, 2, "11–11 of 11"],
    [34, 3, 4, "21–30 of 34"],
  ])("%i rows on page %i: %i pages, %s", (count, page, pages, range) => {
    expect(pageCount(count)).toBe(pages);
    expect(pageRangeText(count, page)).toBe(range);
  });

  it("slices one page of rows", () => {
    const rows = Array.from({ length: 23 }, (_, index) => index);
    expect(pageRows(rows, 3)).toEqual([20, 21, 22]);
  });
});

describe("placePopup", () => {
  const viewport = { width: 1000, height: 800 };

  it("opens downwards under the box when there is more room below", () => {
    expect(placePopup({ top: 100, bottom: 146, left: 50, width: 300 }, viewport)).toEqual({
      direction: "down",
      left: 50,
      width: 300,
      maxHeight: 280,
      top: 151,
    });
  });

  it("opens upwards above the box when there is more room above, limited to that room", () => {
    const placement = placePopup({ top: 700, bottom: 746, left: 50, width: 300 }, viewport);
    expect(placement).toMatchObject({ direction: "up", maxHeight: 280, bottom: 105 });
  });

  it.each([
    ["cramped room keeps 60 px", { top: 30, bottom: 70, left: 0, width: 200 }, { height: 100, width: 1000 }, { maxHeight: 60 }],
    ["a box near the right edge is pulled inside", { top: 10, bottom: 50, left: 900, width: 300 }, viewport, { left: 692 }],
    ["a box wider than the window is narrowed", { top: 10, bottom: 50, left: 0, width: 1200 }, viewport, { left: 8, width: 984 }],
  ])("%s", (_name, box, view, expected) => {
    expect(placePopup(box, view)).toMatchObject(expected);
  });
});
