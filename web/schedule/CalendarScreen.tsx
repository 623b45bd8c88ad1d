import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { colomboToday } from "../rules/values/dates";
import { textOf, type JsonRecord } from "../rules/values/json";
import type { ScreenProps } from "../screenContract/screenProps";
import { CalendarControls } from "./CalendarControls";
import { CalendarDay } from "./CalendarDay";
import { calendarLabel } from "./calendarLabels";
import type { CalendarKit } from "./calendarKit";
import { CalendarMonth } from "./CalendarMonth";
import { calendarRange, shiftPeriod, type CalendarView } from "./calendarPeriods";
import { pageScope, pagesFor, PERIOD_HEADING_BETWEEN, periodHeadingDates, serviceOptions, turnPage, visitsByDay, visitsWithin, type CalendarPages } from "./calendarView";
import { CALENDAR_STATUSES, calendarSummary, calendarVisits, canSchedule, filterCalendarVisits, type CalendarFilters, type CalendarVisit } from "./calendarVisits";
import { CalendarWeek } from "./CalendarWeek";
import { CalendarYear } from "./CalendarYear";
import { ScheduleVisitDialog, type ScheduleRequest } from "./ScheduleVisitDialog";
import { UnscheduledPanel } from "./UnscheduledPanel";
import "./calendar.css";
import { placeFocus } from "../widgets/placeFocus";
import { useMessageLine } from "../widgets/useMessageLine";
import { MessageLine } from "../widgets/MessageLine";

type CalendarScreenProps = Pick<ScreenProps, "workspace" | "translate" | "open" | "language" | "action">;

const NO_FILTERS: Required<CalendarFilters> = { employee: "", status: "", service: "", query: "" };

/** The page "calendar": the visits by day, week, month and year, the unscheduled tasks and scheduling. */
export function CalendarScreen({ workspace, translate, open, language, action }: CalendarScreenProps) {
  const state = workspace.state;
  const today = colomboToday();
  const [view, setView] = useState<CalendarView>("Week");
  const [anchor, setAnchor] = useState(today);
  // Counts the anchor's moves: each one starts the day grids afresh, so the tab
  // stop goes back to the anchor even when Today leaves it where it was.
  const [anchorMoves, setAnchorMoves] = useState(0);
  const [filters, setFilters] = useState(NO_FILTERS);
  const [scheduling, setScheduling] = useState<{ visit: CalendarVisit; date: string } | null>(null);
  const [notice, setNotice, noticeTurn] = useMessageLine();
  const [heldPages, setHeldPages] = useState<CalendarPages | null>(null);
  // Choosing a day or a month replaces the grid that held the focus: the
  // period's heading takes it, so that the next Tab starts from the new view.
  const headingRef = useRef<HTMLHeadingElement>(null);
  const [dayChoices, setDayChoices] = useState(0);
  useEffect(() => {
    if (dayChoices > 0 && headingRef.current) placeFocus(headingRef.current);
  }, [dayChoices]);

  const text = useCallback((key: string) => calendarLabel(language, key, translate), [language, translate]);
  const range = calendarRange(view, anchor);
  const { start, end } = range;
  const shownVisits = useMemo(() => calendarVisits(state, { start, end }), [state, start, end]);
  const filtered = useMemo(() => filterCalendarVisits(shownVisits, filters), [shownVisits, filters]);
  const byDay = useMemo(() => visitsByDay(filtered), [filtered]);
  const unscheduled = useMemo(() => filtered.filter((visit) => visit.date === ""), [filtered]);
  const summary = useMemo(() => calendarSummary(state), [state]);
  const legend = useMemo(() => CALENDAR_STATUSES.filter((status) => summary.statuses.has(status)), [summary]);
  const services = useMemo(() => serviceOptions(summary.services, state.services), [summary, state.services]);

  const periodVisits = visitsWithin(filtered, range);
  const headingDates = periodHeadingDates(language, view, range);
  const heading = headingDates.join(PERIOD_HEADING_BETWEEN);
  const pages = pagesFor(heldPages, pageScope(view, range, filters));
  if (pages !== heldPages) setHeldPages(pages);
  const turn = (list: string, page: number) => setHeldPages(turnPage(pages, list, page));
  const moveAnchor = (date: string) => {
    setAnchor(date);
    setAnchorMoves((moves) => moves + 1);
  };

  const kit: CalendarKit = {
    language,
    text,
    today,
    openVisit: (visit) => open(visit.kind === "orders" ? "orders" : "request-details", visit.record),
    chooseDay: (date, shown = "Day") => {
      moveAnchor(date);
      setView(shown);
      setDayChoices((choices) => choices + 1);
    },
    drop: (key, date) => {
      const visit = unscheduled.find((candidate) => candidate.key === key);
      if (visit && canSchedule(visit)) setScheduling({ visit, date });
    },
  };

  const scheduleVisit = async (request: ScheduleRequest) => {
    const order = (await action("scheduleVisit", request)) as JsonRecord;
    setNotice(`${textOf(order.number)} scheduled for ${textOf(order.date)} ${textOf(order.time)}`);
  };
  const clearFilters = () => setFilters(NO_FILTERS);
  const empty = (
    <div className="cal-empty">
      <strong>{text("No Matching Visits")}</strong>
      <span>
        {text("No Visits")} · {heading}
      </span>
      <button type="button" onClick={clearFilters}>
        {text("Clear Filters")}
      </button>
    </div>
  );
  const periodEmpty = periodVisits.length === 0 && view !== "Day" ? empty : null;

  return (
    <div className="calendar-module">
      <CalendarControls
        text={text}
        view={view}
        setView={setView}
        anchor={anchor}
        step={(steps) => moveAnchor(shiftPeriod(view, anchor, steps))}
        goToday={() => moveAnchor(colomboToday())}
        jump={moveAnchor}
        headingDates={headingDates}
        headingRef={headingRef}
        count={periodVisits.length}
        filters={filters}
        setFilter={(key, value) => setFilters((current) => ({ ...current, [key]: value }))}
        clearFilters={clearFilters}
        employees={state.employees}
        services={services}
        legend={legend}
      />
      <MessageLine message={notice} turn={noticeTurn} role="status" tone="plain" className="cal-schedule-notice" />
      <div className="cal-layout">
        <UnscheduledPanel
          kit={kit}
          visits={unscheduled}
          page={pages.unscheduled}
          turn={(page) => turn("unscheduled", page)}
          schedule={(visit) => setScheduling({ visit, date: anchor })}
        />
        <div className="cal-main">
          {periodEmpty}
          {view === "Week" && <CalendarWeek kit={kit} range={range} byDay={byDay} pages={pages.week} turn={turn} />}
          {view === "Day" && (
            <CalendarDay kit={kit} date={anchor} heading={heading} visits={periodVisits} page={pages.day} turn={(page) => turn("day", page)} empty={empty} />
          )}
          {view === "Month" && <CalendarMonth key={anchorMoves} kit={kit} anchor={anchor} range={range} byDay={byDay} />}
          {view === "Year" && <CalendarYear key={anchorMoves} kit={kit} anchor={anchor} byDay={byDay} />}
        </div>
      </div>
      {scheduling && (
        <ScheduleVisitDialog visit={scheduling.visit} date={scheduling.date} workspace={workspace} close={() => setScheduling(null)} save={scheduleVisit} />
      )}
    </div>
  );
}
