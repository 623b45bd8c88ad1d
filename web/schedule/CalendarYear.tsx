import { addDays, calendarRange } from "./calendarPeriods";
import { dayNumber, formatCalendarDate, weekdayHeadings } from "./calendarFormats";
import type { CalendarKit } from "./calendarKit";
import type { CalendarVisit } from "./calendarVisits";
import { dropTargetProps } from "./dropTarget";
import { useGridFocus } from "./useGridFocus";

type YearMonthProps = {
  kit: CalendarKit;
  first: string;
  anchor: string;
  byDay: ReadonlyMap<string, CalendarVisit[]>;
  weekdays: readonly string[];
};

function YearMonth({ kit, first, anchor, byDay, weekdays }: YearMonthProps) {
  const { language, text } = kit;
  const { end } = calendarRange("Month", first);
  const days: string[] = [];
  for (let date = first; date <= end; date = addDays(date, 1)) days.push(date);
  const { grid, focused, onKeyDown } = useGridFocus(anchor >= first && anchor <= end ? anchor : first, first, end);
  const leading = (new Date(`${first}T12:00:00Z`).getUTCDay() + 6) % 7;
  const count = days.reduce((sum, date) => sum + (byDay.get(date)?.length ?? 0), 0);
  return (
    <article className="cal-year-month">
      <button type="button" className="cal-month-title" onClick={() => kit.chooseDay(first, "Month")}>
        <span>{formatCalendarDate(language, first, "month")}</span>
        <small>{count}</small>
      </button>
      <div className="cal-mini-grid" ref={grid}>
        {weekdays.map((name) => (
          <span key={name} className="cal-weekday">
            {name}
          </span>
        ))}
        {Array.from({ length: leading }, (_, index) => (
          <span key={`blank-${index}`} aria-hidden="true" />
        ))}
        {days.map((date) => {
          const visits = byDay.get(date)?.length ?? 0;
          const classes = [visits > 0 ? "has-visits" : "", date === kit.today ? "is-today" : ""].filter(Boolean).join(" ");
          return (
            <button
              key={date}
              type="button"
              className={classes || undefined}
              data-grid-day={date}
              tabIndex={date === focused ? 0 : -1}
              aria-label={`${formatCalendarDate(language, date, "full")} · ${visits} ${text("Matching Service Visits")}`}
              onClick={() => kit.chooseDay(date)}
              onKeyDown={(event) => onKeyDown(event, date)}
              {...dropTargetProps(date, kit.drop)}
            >
              {dayNumber(language, date)}
            </button>
          );
        })}
      </div>
    </article>
  );
}

/** Twelve month cards of the anchor's year, each with a day grid. */
export function CalendarYear({ kit, anchor, byDay }: { kit: CalendarKit; anchor: string; byDay: ReadonlyMap<string, CalendarVisit[]> }) {
  const year = anchor.slice(0, 4);
  const weekdays = weekdayHeadings(kit.language);
  return (
    <section className="panel cal-month-panel">
      <div className="cal-year-grid">
        {Array.from({ length: 12 }, (_, index) => {
          const first = `${year}-${String(index + 1).padStart(2, "0")}-01`;
          return <YearMonth key={first} kit={kit} first={first} anchor={anchor} byDay={byDay} weekdays={weekdays} />;
        })}
      </div>
    </section>
  );
}
