import { describe, expect, it } from "vitest";
import type { ReportItem } from "./reportContent";
import { layoutServiceReport, type DrawOp, type Measure } from "./reportLayout";

// Every character is half its font size wide: 90 characters of body text fill the 1080-pixel line.
const halfSize: Measure = (text, size) => Array.from(text).length * (size / 2);
const square = () => ({ width: 400, height: 400 });
const body = (value: string): ReportItem => ({ kind: "text", value, size: 24, color: "#21364d" });
const field = (label: string, value: string): ReportItem => ({ kind: "field", label, value });
const texts = (ops: readonly DrawOp[]) => ops.flatMap((op) => (op.kind === "text" && !op.text.startsWith("QUORIN KVT") ? [op.text] : []));
const layout = (items: ReportItem[]) => layoutServiceReport(items, "WO-0007", halfSize, square);

describe("layoutServiceReport", () => {
  it.each([
    ["a long word is broken between characters", [body("x".repeat(200))], ["x".repeat(90), "x".repeat(90), "x".repeat(20)]],
    ["a line break starts a new line", [body("first\nsecond")], ["first", "second"]],
    ["an empty value draws a dash", [body("")], ["—"]],
    ["a blank field is left out, label and all", [field("Findings", "   "), field("Status", "Completed")], ["STATUS", "Completed"]],
    ["characters outside the basic plane stay whole", [body("😀".repeat(91))], ["😀".repeat(90), "😀"]],
  ])("%s", (_name, items, expected) => {
    expect(texts(layout(items)[0].ops)).toEqual(expected);
  });

  it("draws each line's baseline one font size below the writing position and moves on by one and a half sizes", () => {
    const [page] = layout([body("one\ntwo")]);
    const lines = page.ops.filter((op) => op.kind === "text" && !op.text.startsWith("QUORIN"));
    expect(lines.map((op) => op.y)).toEqual([104, 140]);
  });

  it("starts a field on a new page when fewer than 85 pixels remain above the bottom line", () => {
    // 42 body lines of 36 pixels from y = 80 end at 1592: 18 pixels remain.
    const filler = body(Array.from({ length: 42 }, (_, i) => `line ${i}`).join("\n"));
    const pages = layout([filler, field("Status", "Completed")]);
    expect(pages).toHaveLength(2);
    expect(texts(pages[1].ops)).toEqual(["STATUS", "Completed"]);
    expect(pages[1].ops.find((op) => op.kind === "text" && op.text === "STATUS")).toMatchObject({ y: 80 + 16 + 17 });
  });

  it("keeps a field on the page while 85 pixels remain", () => {
    const filler = body(Array.from({ length: 40 }, (_, i) => `line ${i}`).join("\n"));
    expect(layout([filler, field("Status", "Completed")])).toHaveLength(1);
  });

  it("scales pictures to the column or their greatest height, enlarging small ones", () => {
    const pages = layoutServiceReport([{ kind: "image", source: "wide", maxHeight: 950 }, { kind: "image", source: "tall", maxHeight: 220 }], "WO-1", halfSize, (source) =>
      source === "wide" ? { width: 540, height: 100 } : { width: 100, height: 440 },
    );
    const images = pages[0].ops.filter((op) => op.kind === "image");
    expect(images).toEqual([
      { kind: "image", source: "wide", x: 80, y: 80, width: 1080, height: 200 },
      { kind: "image", source: "tall", x: 80, y: 300, width: 50, height: 220 },
    ]);
  });

  it("numbers the footers from 1 in the order the pages fill", () => {
    const photos: ReportItem[] = Array.from({ length: 5 }, () => ({ kind: "image", source: "photo", maxHeight: 950 }));
    const pages = layoutServiceReport(photos, "WO-0007", halfSize, () => ({ width: 1080, height: 950 }));
    expect(pages.map((page) => page.ops[0])).toEqual(
      [1, 2, 3, 4, 5].map((n) => ({ kind: "text", text: `QUORIN KVT · WO-0007 · ${n}`, x: 80, y: 1690, size: 18, color: "#6a7d91" })),
    );
  });
});
