import { ChartNoAxesCombined, Check } from "lucide-react";
import { Brand } from "../widgets/Brand";

const WEEK_BARS = [36, 52, 44, 66, 58, 86, 73];

/** The left column of the sign-in page: the promise and a small schedule preview. */
export function SignInIntro() {
  return (
    <aside className="kvt-intro">
      <Brand />
      <h2 className="kvt-intro-title">
        Your field team.
        <br />
        <em>One workspace.</em>
      </h2>
      <p>
        Plan service visits, track equipment,
        <br />
        and keep your team on schedule.
      </p>
      <div className="kvt-week">
        <div className="kvt-week-heading">
          <ChartNoAxesCombined size={18} aria-hidden="true" />
          <span>Schedule preview</span>
        </div>
        <strong>Visits this week</strong>
        <div className="kvt-bars" aria-hidden="true">
          {WEEK_BARS.map((height, day) => (
            <i key={day} style={{ height: `${height}%` }} />
          ))}
        </div>
        <div className="kvt-axis">
          <span>Mon</span>
          <span>Sun</span>
        </div>
        <p className="kvt-offline">
          <Check size={15} aria-hidden="true" />
          Offline access after setup
        </p>
      </div>
    </aside>
  );
}
