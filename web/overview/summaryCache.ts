// The overview's figures are read by the notification bar on every page and by
// the overview page: they are worked out once per workspace state and day.
import type { JsonRecord } from "../rules/values/json";
import { overviewSummary, type OverviewSummary } from "./overviewSummary";

const computed = new WeakMap<object, { today: string; summary: OverviewSummary }>();

export function summaryFor(state: JsonRecord, today: string): OverviewSummary {
  const held = computed.get(state);
  if (held && held.today === today) return held.summary;
  const summary = overviewSummary(state, today);
  computed.set(state, { today, summary });
  return summary;
}
