import { useMemo, useState } from "react";
import type { JsonRecord } from "../rules/values/json";
import {
  ACTIVITY_PERIODS,
  activitySeries,
  areaPath,
  CHART,
  gridLines,
  isLabelledDay,
  periodDates,
  pointX,
  pointY,
  smoothPath,
  type ActivityPeriod,
} from "./activityChart";
import { dayOfMonth, shortDate, shortWeekday } from "./dayText";
import { ForwardArrow } from "../widgets/ForwardArrow";

type ChartProps = { orders: readonly JsonRecord[]; today: string; openCalendar: () => void };

/** Scheduled and completed visits per day over a week or 30 days. */
export function ServiceActivityChart({ orders, today, openCalendar }: ChartProps) {
  const [period, setPeriod] = useState<ActivityPeriod>("week");
  const series = useMemo(() => activitySeries(orders, periodDates(period, today)), [orders, period, today]);
  const { days, total, top } = series;
  const first = shortDate(days[0].date);
  const last = shortDate(days[days.length - 1].date);
  const place = (value: number, index: number) => ({ x: pointX(index, days.length), y: pointY(value, top) });
  const scheduledPoints = days.map((day, index) => place(day.scheduled, index));
  const scheduledLine = smoothPath(scheduledPoints);
  const completedLine = smoothPath(days.map((day, index) => place(day.completed, index)));

  return (
    <section className="panel activity service-activity" aria-label="Service Activity">
      <div className="activity-heading">
        <div>
          <span className="eyebrow">SERVICE TRENDS</span>
          <h2>Service activity</h2>
          <span className="activity-span">
            {first} – {last}
          </span>
        </div>
        <label className="activity-period">
          <span className="sr-only">Activity period</span>
          <select aria-label="Activity period" value={period} onChange={(event) => setPeriod(event.target.value as ActivityPeriod)}>
            {ACTIVITY_PERIODS.map((entry) => (
              <option key={entry.value} value={entry.value}>
                {entry.label}
              </option>
            ))}
          </select>
        </label>
      </div>
      <div className="activity-legend">
        <span className="activity-key scheduled">Scheduled visits</span>
        <span className="activity-key completed">Completed visits</span>
        <span className="activity-total">
          <b>{total}</b> service visits
        </span>
      </div>
      <svg
        className="trend-chart"
        viewBox={`0 0 ${CHART.width} ${CHART.height}`}
        role="img"
        aria-label={`${total} service visits from ${first} to ${last}`}
      >
        <defs>
          <linearGradient id="service-trend-fill" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stopColor="#438cff" stopOpacity="0.24" />
            <stop offset="1" stopColor="#438cff" stopOpacity="0" />
          </linearGradient>
        </defs>
        {gridLines(top).map((line) => (
          <g key={line.value}>
            <line className="trend-grid" x1={CHART.left} x2={CHART.right} y1={line.y} y2={line.y} />
            <text className="trend-value" x={CHART.labelX} y={line.y + 4} textAnchor="end">
              {line.label}
            </text>
          </g>
        ))}
        <path className="trend-area" d={areaPath(scheduledLine)} fill="url(#service-trend-fill)" />
        <path className="trend-line scheduled" d={scheduledLine} />
        <path className="trend-line completed" d={completedLine} />
        {days.map((day, index) => (
          <circle key={day.date} className="trend-point" cx={scheduledPoints[index].x} cy={scheduledPoints[index].y} r="6" tabIndex={0}>
            <title>{`${shortDate(day.date)}: ${day.scheduled} scheduled, ${day.completed} completed`}</title>
          </circle>
        ))}
        {days.map((day, index) =>
          isLabelledDay(index, days.length) ? (
            <text key={day.date} className="trend-day" x={pointX(index, days.length)} y={CHART.dayLabelY} textAnchor="middle">
              {days.length <= 7 ? shortWeekday(day.date) : dayOfMonth(day.date)}
            </text>
          ) : null,
        )}
      </svg>
      <div className="activity-footer">
        <span>{total > 0 ? "Based on scheduled visit dates" : "No service visits in this period"}</span>
        <button type="button" className="text-button" onClick={openCalendar}>
          View calendar <ForwardArrow />
        </button>
      </div>
      <table className="sr-only">
        <caption>Daily service visit totals</caption>
        <thead>
          <tr>
            <th scope="col">Date</th>
            <th scope="col">Scheduled</th>
            <th scope="col">Completed</th>
          </tr>
        </thead>
        <tbody>
          {days.map((day) => (
            <tr key={day.date}>
              <td>{shortDate(day.date)}</td>
              <td>{day.scheduled}</td>
              <td>{day.completed}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
