import { addDays, pageOf, type DateRange } from "./calendarPeriods";
import { formatCalendarDate } from "./calendarFormats";
import type { CalendarKit } from "./calendarKit";
import { WEEK_DAY_PAGE_SIZE } from "./calendarView";
import type { CalendarVisit } from "./calendarVisits";
import { CalendarPager } from "./CalendarPager";
import { dropTargetProps } from "./dropTarget";
import { VisitCard } from "./VisitCard";

type CalendarWeekProps = {
  kit: CalendarKit;
  range: DateRange;
  byDay: ReadonlyMap<string, CalendarVisit[]>;
  pages: Readonly<Record<string, number>>;
  turn: (date: string, page: number) => void;
};

/** Seven day columns from Monday, each a drop target with its own pager of five. */
export function CalendarWeek({ kit, range, byDay, pages, turn }: CalendarWeekProps) {
  const { language, text } = kit;
  const days = Array.from({ length: 7 }, (_, index) => addDays(range.start, index));
  return (
    <section className="panel cal-week-panel">
      <div className="cal-week-scroll">
        <div className="cal-week-grid">
          {days.map((date) => {
            const shown = pageOf(byDay.get(date) ?? [], pages[date], WEEK_DAY_PAGE_SIZE);
            const dayName = formatCalendarDate(language, date, "full");
            return (
              <div key={date} className={date === kit.today ? "cal-day-column is-today" : "cal-day-column"} {...dropTargetProps(date, kit.drop)}>
                <button type="button" className="cal-day-heading" aria-label={dayName} onClick={() => kit.chooseDay(date)}>
                  <span>{formatCalendarDate(language, date, "weekday")}</span>
                  <strong>{formatCalendarDate(language, date, "dayMonth")}</strong>
                </button>
                <CalendarPager shown={shown} listName={dayName} text={text} change={(page) => turn(date, page)} />
                <div className="cal-day-visits">
                  {shown.rows.map((visit) => (
                    <VisitCard key={visit.key} visit={visit} kit={kit} />
                  ))}
                  {shown.total === 0 && <p className="cal-day-empty">{text("No Visits")}</p>}
                </div>
              </div>
            );
          })}
        </div>
      </div>
    </section>
  );
}
