import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";

const FALLBACK_CURRENCY = "LKR";

/** The currency a form's amounts are entered in: the form's, else the settings', else LKR. */
export function formCurrency(draft: JsonRecord, state: { settings?: unknown }): string {
  const settings = isRecord(state.settings) ? state.settings : {};
  return textOf(draft.currency) || textOf(settings.currency) || FALLBACK_CURRENCY;
}
