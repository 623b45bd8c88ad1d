import { useRef, type KeyboardEvent, type RefObject } from "react";
import { ChevronLeft, ChevronRight, Search } from "lucide-react";
import { isIsoDate } from "../rules/values/dates";
import { textOf, type JsonRecord } from "../rules/values/json";
import { statusChipClass } from "./calendarKit";
import { UnbrokenParts } from "../widgets/UnbrokenParts";
import { PERIOD_HEADING_BETWEEN, tabForKey, type ServiceOption } from "./calendarView";
import { CALENDAR_STATUSES, type CalendarFilters } from "./calendarVisits";
import { CALENDAR_VIEWS, type CalendarView } from "./calendarPeriods";
import { placeFocus } from "../widgets/placeFocus";

type CalendarControlsProps = {
  text: (key: string) => string;
  view: CalendarView;
  setView: (view: CalendarView) => void;
  anchor: string;
  step: (steps: number) => void;
  goToday: () => void;
  jump: (date: string) => void;
  /** The dates of the period's heading, each kept whole on its line. */
  headingDates: readonly string[];
  /** The period's heading, which takes the focus when a chosen day or month replaces the grid. */
  headingRef: RefObject<HTMLHeadingElement | null>;
  count: number;
  filters: Required<CalendarFilters>;
  setFilter: (key: keyof CalendarFilters, value: string) => void;
  clearFilters: () => void;
  employees: readonly JsonRecord[];
  services: readonly ServiceOption[];
  legend: readonly string[];
};

/** The view tabs, the period's movement and heading, the filters and the status legend. */
export function CalendarControls(props: CalendarControlsProps) {
  const { text, view, setView, filters, setFilter } = props;
  const tabs = useRef<HTMLDivElement>(null);
  const onTabKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    const rtl = document.documentElement.dir === "rtl";
    const next = tabForKey(event.key, CALENDAR_VIEWS.indexOf(view), CALENDAR_VIEWS.length, rtl);
    if (next === null) return;
    event.preventDefault();
    setView(CALENDAR_VIEWS[next]);
    const tab = tabs.current?.querySelectorAll<HTMLElement>('[role="tab"]')[next];
    if (tab) placeFocus(tab);
  };
  return (
    <section className="panel cal-controls">
      <div className="cal-navigation">
        <div className="cal-view-tabs" role="tablist" aria-label={CALENDAR_VIEWS.map(text).join(" / ")} ref={tabs}>
          {CALENDAR_VIEWS.map((name) => (
            <button
              key={name}
              type="button"
              role="tab"
              aria-selected={name === view}
              tabIndex={name === view ? 0 : -1}
              onClick={() => setView(name)}
              onKeyDown={onTabKey}
            >
              {text(name)}
            </button>
          ))}
        </div>
        <div className="cal-period-heading">
          <h2 ref={props.headingRef} tabIndex={-1}>
            <UnbrokenParts parts={props.headingDates} between={PERIOD_HEADING_BETWEEN} />
          </h2>
          <span role="status" aria-live="polite">
            {props.count} {text("Matching Service Visits")}
          </span>
        </div>
        <div className="cal-period-actions">
          <button type="button" className="icon" aria-label={text("Previous Period")} onClick={() => props.step(-1)}>
            <ChevronLeft size={17} aria-hidden="true" />
          </button>
          <button type="button" onClick={props.goToday}>
            {text("Today")}
          </button>
          <button type="button" className="icon" aria-label={text("Next Period")} onClick={() => props.step(1)}>
            <ChevronRight size={17} aria-hidden="true" />
          </button>
          <input
            type="date"
            dir="ltr"
            aria-label={text("Jump To Date")}
            value={props.anchor}
            onChange={(event) => isIsoDate(event.target.value) && props.jump(event.target.value)}
          />
        </div>
      </div>
      <div className="cal-filters">
        <label className="search-input">
          <Search size={16} aria-hidden="true" />
          <input
            type="search"
            aria-label={text("Search Visits")}
            placeholder={`${text("Search Visits")}…`}
            value={filters.query}
            onChange={(event) => setFilter("query", event.target.value)}
          />
        </label>
        <select aria-label={text("Employee")} value={filters.employee} onChange={(event) => setFilter("employee", event.target.value)}>
          <option value="">{text("All Employees")}</option>
          <option value="unassigned">{text("Unassigned")}</option>
          {props.employees.map((employee) => (
            <option key={textOf(employee.id)} value={textOf(employee.id)}>
              {textOf(employee.name)}
            </option>
          ))}
        </select>
        <select aria-label={text("Status")} value={filters.status} onChange={(event) => setFilter("status", event.target.value)}>
          <option value="">{text("All Statuses")}</option>
          {CALENDAR_STATUSES.map((status) => (
            <option key={status} value={status}>
              {text(status)}
            </option>
          ))}
        </select>
        <select aria-label={text("Service Type")} value={filters.service} onChange={(event) => setFilter("service", event.target.value)}>
          <option value="">{text("All Services")}</option>
          {props.services.map((service) => (
            <option key={service.value} value={service.value}>
              {service.label}
            </option>
          ))}
        </select>
        <button type="button" onClick={props.clearFilters}>
          {text("Clear Filters")}
        </button>
      </div>
      {props.legend.length > 0 && (
        <div className="cal-legend" role="list" aria-label={text("Status Legend")}>
          {props.legend.map((status) => (
            <span key={status} role="listitem" className={statusChipClass(status)}>
              {text(status)}
            </span>
          ))}
        </div>
      )}
    </section>
  );
}
