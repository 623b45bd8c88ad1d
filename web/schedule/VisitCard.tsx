import { formatCalendarDate, formatDuration } from "./calendarFormats";
import { statusChipClass, type CalendarKit } from "./calendarKit";
import type { CalendarVisit } from "./calendarVisits";

type VisitCardProps = { visit: CalendarVisit; kit: CalendarKit; compact?: boolean };

/** A visit on the calendar; pressing it opens the work order or the request. */
export function VisitCard({ visit, kit, compact = false }: VisitCardProps) {
  const { text, language } = kit;
  const date = visit.date ? formatCalendarDate(language, visit.date) : "";
  const classes = ["cal-visit", compact ? "cal-visit-compact" : "", visit.status === "Cancelled" ? "is-cancelled" : ""].filter(Boolean).join(" ");
  return (
    <button
      type="button"
      className={classes}
      aria-label={`${text("Open Visit")} ${visit.number} · ${visit.customerName} · ${date} ${visit.time} · ${text(visit.status)}`}
      onClick={() => kit.openVisit(visit)}
    >
      <span className="cal-visit-time">
        <time dateTime={visit.time ? `${visit.date}T${visit.time}` : visit.date}>{visit.time}</time>
        {` · ${formatDuration(language, visit.duration)}`}
      </span>
      <strong className="cal-visit-title">{visit.customerName}</strong>
      {!compact && <span>{visit.serviceName}</span>}
      {!compact && <span className="cal-visit-person">{visit.employeeName || text("Unassigned")}</span>}
      {!compact && <span className="cal-visit-location">{visit.city || visit.location}</span>}
      <span className={statusChipClass(visit.status)}>{text(visit.status)}</span>
      {!compact && <small>{visit.requestNumber || visit.number}</small>}
    </button>
  );
}
