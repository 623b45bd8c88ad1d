import type { ReactNode } from "react";
import { formatDuration } from "./calendarFormats";
import { pageOf } from "./calendarPeriods";
import { statusChipClass, type CalendarKit } from "./calendarKit";
import { DAY_PAGE_SIZE } from "./calendarView";
import type { CalendarVisit } from "./calendarVisits";
import { CalendarPager } from "./CalendarPager";
import { dropTargetProps } from "./dropTarget";
import { VisitCard } from "./VisitCard";

type CalendarDayProps = {
  kit: CalendarKit;
  date: string;
  heading: string;
  visits: readonly CalendarVisit[];
  page: number;
  turn: (page: number) => void;
  empty: ReactNode;
};

/** The day's visits as cards and a table, ten a page; the whole panel takes drops for the day. */
export function CalendarDay({ kit, date, heading, visits, page, turn, empty }: CalendarDayProps) {
  const { text, language } = kit;
  const shown = pageOf(visits, page, DAY_PAGE_SIZE);
  return (
    <section className="panel cal-day-panel" {...dropTargetProps(date, kit.drop)}>
      {visits.length === 0 ? (
        empty
      ) : (
        <>
          <div className="cal-day-cards">
            {shown.rows.map((visit) => (
              <VisitCard key={visit.key} visit={visit} kit={kit} />
            ))}
          </div>
          <div className="cal-table-scroll">
            <table>
              <thead>
                <tr>
                  {["Scheduled Time", "Customer", "Service", "Employee", "Location", "Status"].map((label) => (
                    <th key={label} scope="col">
                      {text(label)}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {shown.rows.map((visit) => (
                  <tr key={visit.key} className={visit.status === "Cancelled" ? "cal-cancelled-row" : undefined}>
                    <td>
                      <button type="button" className="text-button" onClick={() => kit.openVisit(visit)}>
                        {visit.time} · {formatDuration(language, visit.duration)}
                      </button>
                      <small>{visit.requestNumber || visit.number}</small>
                    </td>
                    <td>{visit.customerName}</td>
                    <td>{visit.serviceName}</td>
                    <td>{visit.employeeName || text("Unassigned")}</td>
                    <td>{visit.location}</td>
                    <td>
                      <span className={statusChipClass(visit.status)}>{text(visit.status)}</span>
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <CalendarPager shown={shown} listName={heading} text={text} change={turn} />
        </>
      )}
    </section>
  );
}
