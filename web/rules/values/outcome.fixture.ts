import { failureMessage } from "./failure";

/** What a check comes to, for a table of cases: "passes", or the message it refuses with. */
export function outcomeOf(check: () => unknown): string {
  try {
    check();
    return "passes";
  } catch (error) {
    return failureMessage(error);
  }
}
