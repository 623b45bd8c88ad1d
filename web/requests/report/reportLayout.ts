// Lays a report's items out on A4 pages: text broken to the line width
// character by character, fields with their upper-case labels, pictures scaled
// to the column, and a new page whenever an element would end below the
// bottom line. Pure: widths come from the given measure, picture sizes from
// the given lookup, so the same layout can be checked without a canvas.
import type { ReportItem } from "./reportContent";
import { REPORT_STYLE } from "./reportStyle";

export type DrawOp =
  | { kind: "text"; text: string; x: number; y: number; size: number; color: string }
  | { kind: "image"; source: string; x: number; y: number; width: number; height: number };

export interface ReportPage {
  number: number;
  ops: DrawOp[];
}

/** The width in pixels of a text drawn at a font size. */
export type Measure = (text: string, size: number) => number;
export type PictureSize = (source: string) => { width: number; height: number };

const { margin, lineWidth, top, bottom, footer, sizes, colors, lineHeight } = REPORT_STYLE;
const EMPTY_VALUE = "—";

function footerOp(orderNumber: string, page: number): DrawOp {
  return { kind: "text", text: `QUORIN KVT · ${orderNumber} · ${page}`, x: footer.x, y: footer.y, size: footer.size, color: footer.color };
}

class PageWriter {
  readonly pages: ReportPage[] = [];
  private y = top;

  constructor(private readonly orderNumber: string, private readonly measure: Measure) {
    this.startPage();
  }

  private startPage(): void {
    const number = this.pages.length + 1;
    this.pages.push({ number, ops: [footerOp(this.orderNumber, number)] });
    this.y = top;
  }

  private get ops(): DrawOp[] {
    return this.pages[this.pages.length - 1].ops;
  }

  private room(space: number): void {
    if (this.y + space > bottom) this.startPage();
  }

  skip(height: number): void {
    this.y += height;
  }

  private line(content: string, size: number, color: string): void {
    const advance = size * lineHeight;
    this.room(advance);
    this.ops.push({ kind: "text", text: content, x: margin, y: this.y + size, size, color });
    this.y += advance;
  }

  text(value: string, size: number = sizes.body, color: string = colors.body): void {
    for (const paragraph of (value === "" ? EMPTY_VALUE : value).split(/\r\n|\r|\n/)) {
      // A paragraph that fits is one line: no shorter part of it can be wider.
      if (this.measure(paragraph, size) <= lineWidth) {
        this.line(paragraph, size, color);
        continue;
      }
      let current = "";
      for (const character of Array.from(paragraph)) {
        if (current !== "" && this.measure(current + character, size) > lineWidth) {
          this.line(current, size, color);
          current = character;
        } else {
          current += character;
        }
      }
      this.line(current, size, color);
    }
  }

  field(label: string, value: string): void {
    if (value.trim() === "") return;
    this.room(REPORT_STYLE.fieldRoom);
    this.y += REPORT_STYLE.fieldGap;
    this.text(label.toUpperCase(), sizes.label, colors.muted);
    this.text(value);
  }

  image(source: string, width: number, height: number, maxHeight: number): void {
    const scale = Math.min(lineWidth / width, maxHeight / height);
    const scaledWidth = width * scale;
    const scaledHeight = height * scale;
    this.room(scaledHeight + REPORT_STYLE.imageGap);
    this.ops.push({ kind: "image", source, x: margin, y: this.y, width: scaledWidth, height: scaledHeight });
    this.y += scaledHeight + REPORT_STYLE.imageGap;
  }
}

/** The pages of a report, each with its footer, numbered from 1 in the order they are filled. */
export function layoutServiceReport(items: readonly ReportItem[], orderNumber: string, measure: Measure, pictureSize: PictureSize): ReportPage[] {
  const writer = new PageWriter(orderNumber, measure);
  for (const item of items) {
    switch (item.kind) {
      case "text":
        writer.text(item.value, item.size, item.color);
        break;
      case "field":
        writer.field(item.label, item.value);
        break;
      case "space":
        writer.skip(item.height);
        break;
      case "image": {
        const { width, height } = pictureSize(item.source);
        writer.image(item.source, width, height, item.maxHeight);
        break;
      }
    }
  }
  return writer.pages;
}
