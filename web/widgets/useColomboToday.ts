import { useEffect, useState } from "react";
import { colomboDate } from "../rules/values/dates";

/** How often the business date is looked at again while a screen shows it. */
const REFRESH_MS = 60_000;

/** Today's business date in Asia/Colombo, recomputed every minute while the screen is shown. */
export function useColomboToday(): string {
  const [today, setToday] = useState(() => colomboDate());
  useEffect(() => {
    const timer = setInterval(() => setToday(colomboDate()), REFRESH_MS);
    return () => clearInterval(timer);
  }, []);
  return today;
}
