import { ChevronLeft, ChevronRight } from "lucide-react";
import type { PageOf } from "./calendarPeriods";
import { Pager } from "../widgets/Pager";

type CalendarPagerProps = {
  shown: PageOf<unknown>;
  listName: string;
  text: (key: string) => string;
  change: (page: number) => void;
};

/** The pager of one calendar list; a list without visits has none. */
export function CalendarPager({ shown, listName, text, change }: CalendarPagerProps) {
  if (shown.total === 0) return null;
  return (
    <Pager className="cal-pagination">
      <span>
        {shown.start}–{shown.end} {text("of")} {shown.total}
      </span>
      <button type="button" aria-label={`${text("Previous Visits")} · ${listName}`} disabled={shown.page <= 1} onClick={() => change(shown.page - 1)}>
        <ChevronLeft size={15} aria-hidden="true" />
      </button>
      <span>
        {text("Page")} {shown.page}/{shown.pages}
      </span>
      <button type="button" aria-label={`${text("Next Visits")} · ${listName}`} disabled={shown.page >= shown.pages} onClick={() => change(shown.page + 1)}>
        <ChevronRight size={15} aria-hidden="true" />
      </button>
    </Pager>
  );
}
