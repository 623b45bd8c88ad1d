import { dayNumber, formatCalendarDate, weekdayHeadings } from "./calendarFormats";
import { monthGridDates, type DateRange } from "./calendarPeriods";
import type { CalendarKit } from "./calendarKit";
import { MONTH_DAY_CARDS } from "./calendarView";
import type { CalendarVisit } from "./calendarVisits";
import { dropTargetProps } from "./dropTarget";
import { useGridFocus } from "./useGridFocus";
import { VisitCard } from "./VisitCard";

type CalendarMonthProps = {
  kit: CalendarKit;
  anchor: string;
  range: DateRange;
  byDay: ReadonlyMap<string, CalendarVisit[]>;
};

/** Six weeks from the Monday before the month's first day; days outside the month show no visits. */
export function CalendarMonth({ kit, anchor, range, byDay }: CalendarMonthProps) {
  const { language, text } = kit;
  const dates = monthGridDates(anchor);
  const { grid, focused, onKeyDown } = useGridFocus(anchor, dates[0], dates[dates.length - 1]);
  return (
    <section className="panel cal-month-panel">
      <div className="cal-month-scroll">
        <div className="cal-month-grid" ref={grid}>
          {weekdayHeadings(language).map((name) => (
            <div key={name} className="cal-weekday">
              {name}
            </div>
          ))}
          {dates.map((date) => {
            const outside = date < range.start || date > range.end;
            const visits = outside ? [] : (byDay.get(date) ?? []);
            const classes = ["cal-month-date", outside ? "is-outside" : "", date === kit.today ? "is-today" : ""].filter(Boolean).join(" ");
            return (
              <div key={date} className={classes} {...dropTargetProps(date, kit.drop)}>
                <button
                  type="button"
                  className="cal-date-number"
                  data-grid-day={date}
                  tabIndex={date === focused ? 0 : -1}
                  aria-label={formatCalendarDate(language, date, "full")}
                  onClick={() => kit.chooseDay(date)}
                  onKeyDown={(event) => onKeyDown(event, date)}
                >
                  {dayNumber(language, date)}
                </button>
                {visits.slice(0, MONTH_DAY_CARDS).map((visit) => (
                  <VisitCard key={visit.key} visit={visit} kit={kit} compact />
                ))}
                {visits.length > MONTH_DAY_CARDS && (
                  <button type="button" className="cal-more" onClick={() => kit.chooseDay(date)}>
                    +{visits.length - MONTH_DAY_CARDS} {text("more")}
                  </button>
                )}
              </div>
            );
          })}
        </div>
      </div>
    </section>
  );
}
