// Draws a work order's service report as A4 page images (JPEG data URLs) for
// the backend to wrap into a PDF. Pictures are decoded first, the pages laid
// out, then painted one at a time with a pause between pages, so the window
// keeps answering while a long report is drawn.
import type { JsonRecord } from "../../rules/values/json";
import { serviceReportContent, type ReportState } from "./reportContent";
import { layoutServiceReport, type DrawOp, type ReportPage } from "./reportLayout";
import { checkReportSize, dataUrlBytes } from "./reportSize";
import { fontOf, REPORT_STYLE } from "./reportStyle";

/** Told after each page is painted: pages done and pages in all. */
export type ReportProgress = (done: number, total: number) => void;

const UNABLE_TO_DRAW = "Unable To Draw The Service Report.";
const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

interface Picture {
  blob: Blob;
  width: number;
  height: number;
}

// Pictures are decoded and scaled from their bytes, which the browser does
// away from the page's own thread; a camera picture drawn from an image
// element would hold the window for a second or more.
function pictureBlob(dataUrl: string): Blob {
  const comma = dataUrl.indexOf(",");
  const type = dataUrl.slice("data:".length, dataUrl.indexOf(";"));
  const binary = atob(dataUrl.slice(comma + 1));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type });
}

async function decodePicture(source: string): Promise<Picture> {
  const blob = pictureBlob(source);
  const bitmap = await createImageBitmap(blob);
  const picture = { blob, width: bitmap.width, height: bitmap.height };
  bitmap.close();
  return picture;
}

async function decodePictures(sources: readonly string[]): Promise<Map<string, Picture>> {
  const unique = [...new Set(sources)];
  const pictures = await Promise.all(unique.map(decodePicture));
  return new Map(unique.map((source, index) => [source, pictures[index]]));
}

// The page encoded as a JPEG data URL; the encoding runs away from the page's own thread.
async function pageImage(canvas: HTMLCanvasElement): Promise<string> {
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/jpeg", REPORT_STYLE.jpegQuality));
  if (!blob) throw new Error(UNABLE_TO_DRAW);
  return new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error(UNABLE_TO_DRAW));
    reader.readAsDataURL(blob);
  });
}

function pageCanvas(): { canvas: HTMLCanvasElement; context: CanvasRenderingContext2D } {
  const canvas = document.createElement("canvas");
  canvas.width = REPORT_STYLE.page.width;
  canvas.height = REPORT_STYLE.page.height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error(UNABLE_TO_DRAW);
  return { canvas, context };
}

function scaledPicture(picture: Picture, op: Extract<DrawOp, { kind: "image" }>): Promise<ImageBitmap> {
  const resizeWidth = Math.max(1, Math.round(op.width));
  const resizeHeight = Math.max(1, Math.round(op.height));
  return createImageBitmap(picture.blob, { resizeWidth, resizeHeight, resizeQuality: "high" });
}

async function paint(context: CanvasRenderingContext2D, page: ReportPage, pictures: Map<string, Picture>): Promise<void> {
  const scaled = await Promise.all(page.ops.map((op) => (op.kind === "image" ? scaledPicture(pictures.get(op.source) as Picture, op) : null)));
  context.fillStyle = REPORT_STYLE.page.background;
  context.fillRect(0, 0, REPORT_STYLE.page.width, REPORT_STYLE.page.height);
  page.ops.forEach((op, index) => paintOp(context, op, scaled[index]));
  for (const bitmap of scaled) bitmap?.close();
}

function paintOp(context: CanvasRenderingContext2D, op: DrawOp, picture: ImageBitmap | null): void {
  if (op.kind === "image") {
    if (picture) context.drawImage(picture, op.x, op.y, op.width, op.height);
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
  const pictureSize = (source: string) => pictures.get(source) as Picture;
  const pages = layoutServiceReport(items, String(order.number ?? ""), measure, pictureSize);
  const images: string[] = [];
  const imageBytes: number[] = [];
  for (const page of pages) {
    await paint(context, page, pictures);
    const image = await pageImage(canvas);
    images.push(image);
    imageBytes.push(dataUrlBytes(image));
    checkReportSize(imageBytes);
    progress?.(images.length, pages.length);
    await nextTask();
  }
  return images;
}
