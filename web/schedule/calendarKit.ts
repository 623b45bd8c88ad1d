// What every calendar view is drawn with: the language and its labels, today,
// and the screen's answers to opening a visit, choosing a day and a drop.
import type { CalendarVisit } from "./calendarVisits";
import type { CalendarView } from "./calendarPeriods";
import type { DropVisit } from "./dropTarget";

export interface CalendarKit {
  language: string;
  text: (key: string) => string;
  today: string;
  openVisit: (visit: CalendarVisit) => void;
  /** Shows a day in the Day view, or the view given (a month title opens its month). */
  chooseDay: (date: string, view?: CalendarView) => void;
  drop: DropVisit;
}

/** The style class of a status chip: "status-" and the status in lower case with hyphens. */
export function statusChipClass(status: string): string {
  return `cal-status status-${status.toLowerCase().replaceAll(" ", "-")}`;
}
