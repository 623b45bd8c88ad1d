// The getting-started guide: its steps, the mark that remembers it per owner,
// and where its card stands beside the highlighted navigation button.

export interface GuideStep {
  /** The `data-guide` mark of the sidebar button it points at. */
  target: string;
  title: string;
  text: string;
}

export const GUIDE_STEPS: readonly GuideStep[] = [
  { target: "overview", title: "Your day, at a glance", text: "Click Overview for today’s visits, requests awaiting assignment and overdue maintenance." },
  { target: "clients", title: "Good service starts here", text: "Click Clients to register contact details and service addresses before creating a request." },
  { target: "employees", title: "Bring your team together", text: "Click Employees to manage contact details, roles and automatic service zones." },
  { target: "services", title: "Build your service catalog", text: "Click Services to maintain rates and durations. Service Zones live inside this section." },
  { target: "equipment", title: "Keep equipment together", text: "Click Equipment for technical details, availability, assignments and warranty dates." },
  {
    target: "products",
    title: "Products, stock and warranties",
    text: "Click Products for prices and descriptions. Its Stock and Warranties tabs keep quantities and client coverage together.",
  },
  {
    target: "work",
    title: "From request to finished visit",
    text: "Click Work Orders. Open Requests to prepare a quotation, assign an employee and choose equipment and products.",
  },
  { target: "schedule", title: "Make room for every visit", text: "Click Schedule to review actual visits, filter the calendar and open work orders." },
  {
    target: "settings",
    title: "Make this workspace yours",
    text: "Click Settings for business details, working hours, appearance and backups. Replay this guide under Getting started.",
  },
];

export type GuideStatus = "completed" | "skipped";

export function guideStorageKey(email: string): string {
  return `quorin-kvt-guide-v1:${email.trim().toLowerCase()}`;
}

/** Whether the owner finished or skipped the guide on this installation; an unreadable storage says no. */
export function guideDone(email: string): boolean {
  try {
    return localStorage.getItem(guideStorageKey(email)) !== null;
  } catch {
    return false;
  }
}

/** Remembers how the guide ended; a storage that refuses it leaves the guide unmarked. */
export function markGuide(email: string, status: GuideStatus): void {
  try {
    localStorage.setItem(guideStorageKey(email), status);
  } catch {
    // Nothing to tell the owner: the guide simply shows again next time.
  }
}

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface CardPlacement {
  left: number;
  top: number;
  width: number;
  maxHeight: number;
}

const CARD_WIDTH = 420;
const CARD_HEIGHT = 310;
const NARROW_WINDOW = 720;
const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

/** The card beside the target (after it in the reading direction), below it in a narrow window, centred without one. */
export function guideCardPlacement(target: Box | null, viewport: { width: number; height: number }, rtl: boolean): CardPlacement {
  const width = Math.min(CARD_WIDTH, viewport.width - 24);
  const left =
    target && viewport.width > NARROW_WINDOW
      ? clamp(rtl ? target.left - 28 - width : target.right + 28, 16, viewport.width - width - 16)
      : Math.max(12, (viewport.width - width) / 2);
  const top = target
    ? clamp(viewport.width <= NARROW_WINDOW ? target.bottom + 22 : target.top - 12, 12, viewport.height - CARD_HEIGHT - 12)
    : 24;
  return { left, top, width, maxHeight: viewport.height - (top + 12) };
}
