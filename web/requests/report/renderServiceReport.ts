// Draws a work order's service report as A4 page images (JPEG data URLs) for
// the backend to wrap into a PDF. Pictures are decoded first, the pages laid
// out, then painted one at a time with a pause between pages, so the window
// keeps answering while a long report is drawn.
import type { JsonRecord } from "../../rules/json";
import { serviceReportContent, type ReportState } from "./reportContent";
import { layoutServiceReport, type DrawOp, type ReportPage } from "./reportLayout";
import { checkReportSize, dataUrlBytes } from "./reportSize";
import { fontOf, REPORT_STYLE } from "./reportStyle";

/** Told after each page is painted: pages done and pages in all. */
export type ReportProgress = (done: number, total: number) => void;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

async function decodePicture(source: string): Promise<HTMLImageElement> {
  const picture = new Image();
  picture.src = source;
  await picture.decode();
  return picture;
}

async function decodePictures(sources: readonly string[]): Promise<Map<string, HTMLImageElement>> {
  const unique = [...new Set(sources)];
  const pictures = await Promise.all(unique.map(decodePicture));
  return new Map(unique.map((source, index) => [source, pictures[index]]));
}

function pageCanvas(): { canvas: HTMLCanvasElement; context: CanvasRenderingContext2D } {
  const canvas = document.createElement("canvas");
  canvas.width = REPORT_STYLE.page.width;
  canvas.height = REPORT_STYLE.page.height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("Unable To Draw The Service Report.");
  return { canvas, context };
}

function paint(context: CanvasRenderingContext2D, page: ReportPage, pictures: Map<string, HTMLImageElement>): void {
  context.fillStyle = REPORT_STYLE.page.background;
  context.fillRect(0, 0, REPORT_STYLE.page.width, REPORT_STYLE.page.height);
  for (const op of page.ops) paintOp(context, op, pictures);
}

function paintOp(context: CanvasRenderingContext2D, op: DrawOp, pictures: Map<string, HTMLImageElement>): void {
  if (op.kind === "image") {
    context.drawImage(pictures.get(op.source) as HTMLImageElement, op.x, op.y, op.width, op.height);
    return;
  }
  context.font = fontOf(op.size);
  context.fillStyle = op.color;
  context.fillText(op.text, op.x, op.y);
}

/** The report pages of a saved work order, as JPEG data URLs in page order. */
export async function renderServiceReportPages(state: ReportState, order: JsonRecord, owner: string, progress?: ReportProgress): Promise<string[]> {
  const items = serviceReportContent(state, order, owner, new Date().toLocaleString());
  const pictures = await decodePictures(items.flatMap((item) => (item.kind === "image" ? [item.source] : [])));
  const { canvas, context } = pageCanvas();
  const measure = (text: string, size: number) => {
    context.font = fontOf(size);
    return context.measureText(text).width;
  };
  const pictureSize = (source: string) => {
    const picture = pictures.get(source) as HTMLImageElement;
    return { width: picture.naturalWidth, height: picture.naturalHeight };
  };
  const pages = layoutServiceReport(items, String(order.number ?? ""), measure, pictureSize);
  const images: string[] = [];
  const imageBytes: number[] = [];
  for (const page of pages) {
    paint(context, page, pictures);
    const image = canvas.toDataURL("image/jpeg", REPORT_STYLE.jpegQuality);
    images.push(image);
    imageBytes.push(dataUrlBytes(image));
    checkReportSize(imageBytes);
    progress?.(images.length, pages.length);
    await nextTask();
  }
  return images;
}
