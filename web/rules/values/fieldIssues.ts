// Form issues: every editor marks each issue's field and opens its section.
import { fail } from "./failure";
import { validateText, type TextRule } from "./textValidation";

export interface FieldIssue {
  key: string;
  message: string;
  section: number;
}

/** Collects the issues of a form in the order its checks run. */
export class IssueList {
  readonly issues: FieldIssue[] = [];

  add(key: string, message: string, section: number): void {
    if (message) this.issues.push({ key, message, section });
  }

  /** A text field checked with validateText; a field takes several lines only where its rule says so. */
  text(key: string, value: unknown, section: number, rule: Partial<TextRule> & { label: string }): string {
    const message = validateText(value, rule);
    this.add(key, message, section);
    return message;
  }
}

/** Refuses with the first issue: its message, of its field. */
export function failOnFirstIssue(issues: readonly FieldIssue[]): void {
  if (issues.length > 0) fail(issues[0].message, [issues[0].key]);
}
