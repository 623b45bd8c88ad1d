import { colomboToday } from "../rules/values/dates";
import type { JsonRecord } from "../rules/values/json";
import type { ScreenProps } from "../screenContract/screenProps";
import { AnalogueClock } from "./AnalogueClock";
import { bannerDate } from "./dayText";
import { FIGURE_ICONS } from "./figureIcons";
import { todaySentence } from "./overviewSummary";
import { RecentOrders } from "./RecentOrders";
import { ServiceActivityChart } from "./ServiceActivityChart";
import { summaryFor } from "./summaryCache";
import { UpNext } from "./UpNext";

const EMPTY: readonly JsonRecord[] = [];

/** The daily overview: the day, the figures that lead to the work needing attention, activity, the next visit and the latest orders. */
export function OverviewScreen(screen: ScreenProps) {
  const state = screen.workspace.state as JsonRecord;
  const today = colomboToday();
  const summary = summaryFor(state, today);
  const orders = Array.isArray(state.orders) ? (state.orders as JsonRecord[]) : EMPTY;
  const go = screen.navigate ?? (() => undefined);

  return (
    <div className="overview">
      <section className="day-banner">
        <div className="day-banner-text">
          <span className="eyebrow">● DAILY PLANNER</span>
          <h2>{bannerDate(today)}</h2>
          <p>{todaySentence(summary.figures[0].value)}</p>
        </div>
        <AnalogueClock />
      </section>
      <section className="stats-grid" aria-label="Today’s figures">
        {summary.figures.map((figure) => {
          const Icon = FIGURE_ICONS[figure.id];
          return (
            <button key={figure.id} type="button" className="stat panel" onClick={() => go(figure.page, figure.filter)}>
              <span className="stat-label">
                <span className="stat-icon">
                  <Icon size={20} aria-hidden="true" />
                </span>
                {figure.label}
              </span>
              <strong>{figure.value}</strong>
              <small>{figure.detail}</small>
            </button>
          );
        })}
      </section>
      <div className="dashboard-grid">
        <ServiceActivityChart orders={orders} today={today} openCalendar={() => go("calendar")} />
        <UpNext visit={summary.nextVisit} screen={screen} />
      </div>
      <RecentOrders orders={summary.recentOrders} screen={screen} viewAll={() => go("orders")} />
    </div>
  );
}
