import { useEffect, useState } from "react";

const REDRAW_MS = 60_000;
const TICKS = Array.from({ length: 12 }, (_, index) => index * 30);

/** The banner's clock: the local time, read when drawn and every minute after. */
export function AnalogueClock() {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), REDRAW_MS);
    return () => clearInterval(timer);
  }, []);
  const hours = now.getHours();
  const minutes = now.getMinutes();
  const label = now.toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit" });
  return (
    <div className="workspace-clock" role="img" aria-label={`Local time ${label}`}>
      <div className="clock-ring">
        <svg viewBox="0 0 200 200" aria-hidden="true">
          <circle className="clock-dial" cx="100" cy="100" r="78" />
          {TICKS.map((angle) => (
            <line key={angle} className="clock-tick major" x1="100" y1="34" x2="100" y2="40" transform={`rotate(${angle} 100 100)`} />
          ))}
          <line
            className="clock-hand hour"
            x1="100"
            y1="100"
            x2="100"
            y2="62"
            transform={`rotate(${30 * ((hours % 12) + minutes / 60)} 100 100)`}
          />
          <line className="clock-hand minute" x1="100" y1="100" x2="100" y2="47" transform={`rotate(${6 * minutes} 100 100)`} />
          <circle className="clock-pin" cx="100" cy="100" r="5" />
        </svg>
      </div>
    </div>
  );
}
