import { Bell, ChevronDown } from "lucide-react";
import type { PageId } from "../screenContract/pages";
import { notificationLine, type OverviewSummary } from "./overviewSummary";

type NotificationBarProps = {
  summary: OverviewSummary;
  open: boolean;
  toggle: () => void;
  navigate: (page: PageId, filter: string) => void;
};

/** The bar above every page with the count of work needing attention, and its folding panel of links. */
export function NotificationBar({ summary, open, toggle, navigate }: NotificationBarProps) {
  const waiting = summary.figures.filter((figure) => figure.value > 0);
  return (
    <div className="notification-area">
      <button type="button" className="notification-bar" aria-expanded={open} onClick={toggle}>
        <span className="notification-icon">
          <Bell size={18} aria-hidden="true" />
        </span>
        <span className="notification-title">Notifications</span>
        <span className="count">{summary.attention}</span>
        <span className="push">
          {summary.attention > 0 ? "Needs your attention" : "All caught up"}
          <ChevronDown size={14} aria-hidden="true" />
        </span>
      </button>
      {open && (
        <div className="panel notification-content">
          {waiting.length === 0 ? (
            <p>You’re all caught up. Your workspace is ready.</p>
          ) : (
            waiting.map((figure) => (
              <button key={figure.id} type="button" className="notification-link" onClick={() => navigate(figure.page, figure.filter)}>
                {notificationLine(figure)}
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
