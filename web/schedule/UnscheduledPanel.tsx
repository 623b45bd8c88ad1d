import { pageOf } from "./calendarPeriods";
import { statusChipClass, type CalendarKit } from "./calendarKit";
import { UNSCHEDULED_PAGE_SIZE } from "./calendarView";
import { canSchedule, type CalendarVisit } from "./calendarVisits";
import { CalendarPager } from "./CalendarPager";
import { startDrag } from "./dropTarget";

type UnscheduledPanelProps = {
  kit: CalendarKit;
  visits: readonly CalendarVisit[];
  page: number;
  turn: (page: number) => void;
  schedule: (visit: CalendarVisit) => void;
};

/** The visits without a date; the open ones can be dragged onto a day or scheduled from here. */
export function UnscheduledPanel({ kit, visits, page, turn, schedule }: UnscheduledPanelProps) {
  const { text } = kit;
  const listName = text("Unscheduled Visits");
  const shown = pageOf(visits, page, UNSCHEDULED_PAGE_SIZE);
  return (
    <section className="panel cal-unscheduled" aria-label={listName}>
      <div className="cal-unscheduled-heading">
        <h2>{listName}</h2>
        <strong>{visits.length}</strong>
        <p>Drag an open task onto a calendar date, or choose a date below.</p>
      </div>
      {visits.length === 0 ? (
        <p className="cal-day-empty">{text("No Unscheduled Visits")}</p>
      ) : (
        <div className="cal-unscheduled-list">
          {shown.rows.map((visit) => {
            const open = canSchedule(visit);
            return (
              <div key={visit.key} className={visit.status === "Cancelled" ? "cal-unscheduled-task is-cancelled" : "cal-unscheduled-task"}>
                <button
                  type="button"
                  draggable={open}
                  onDragStart={open ? (event) => startDrag(event, visit.key) : undefined}
                  onClick={() => kit.openVisit(visit)}
                >
                  <strong>{visit.customerName}</strong>
                  <span>
                    {visit.serviceName} · {visit.requestNumber || visit.number}
                  </span>
                  <span className="cal-visit-location">{visit.city || visit.location}</span>
                  <span className="cal-visit-person">{visit.employeeName || text("Unassigned")}</span>
                  <span className={statusChipClass(visit.status)}>{text(visit.status)}</span>
                </button>
                {open && (
                  <button type="button" className="primary" onClick={() => schedule(visit)}>
                    Schedule
                  </button>
                )}
              </div>
            );
          })}
        </div>
      )}
      <CalendarPager shown={shown} listName={listName} text={text} change={turn} />
    </section>
  );
}
