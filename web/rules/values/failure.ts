// The rules fail by raising one error, a refusal: the message shown to the
// user, the fields it speaks of (the keys of the form or record refused, none
// when it speaks of no field), and its kind: a check that refused what was
// typed, a view of the workspace that another writer moved on from, or a
// conflict with the fields another window changed too.
/** What a call to the native side fails with when nothing better is known. */
export const DESKTOP_ACTION_FAILED = "The desktop action could not finish. Please try again.";
/** The native side's refusal of changes made on a state it no longer holds. */
export const WORKSPACE_CHANGED = "The workspace changed while this action ran. Please try again.";

export type RefusalKind = "check" | "stale" | "conflict";

export interface Refusal {
  message: string;
  fields: readonly string[];
  kind: RefusalKind;
}

/** The one error the rules raise; any other error reads as a check that names no field. */
export class RefusalError extends Error implements Refusal {
  readonly fields: readonly string[];
  readonly kind: RefusalKind;

  constructor(message: string, fields: readonly string[] = [], kind: RefusalKind = "check") {
    super(message);
    this.fields = fields;
    this.kind = kind;
  }
}

/** A refusal of a check, of the fields it speaks of. */
export function checkRefusal(message: string, ...fields: string[]): Refusal {
  return { message, fields, kind: "check" };
}

/** Refuses with `message`, naming the fields it speaks of. */
export function fail(message: string, fields: readonly string[] = [], kind: RefusalKind = "check"): never {
  throw new RefusalError(message, fields, kind);
}

/** The message of a caught failure, as the rules raise it. */
export function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The message a caught failure carries for the owner, or `fallback` when it carries none. */
export function messageOf(failure: unknown, fallback: string): string {
  const message = failure instanceof Error ? failure.message : typeof failure === "string" ? failure : "";
  return message.trim() ? message : fallback;
}

/** A caught failure as a refusal: the rules' own as raised, any other as a check of no field. */
export function refusalOf(error: unknown): Refusal {
  if (error instanceof RefusalError) return { message: error.message, fields: error.fields, kind: error.kind };
  return { message: failureMessage(error), fields: [], kind: "check" };
}

/** Whether a failure is of the given kind. */
export function isRefusalOf(error: unknown, kind: RefusalKind): boolean {
  return error instanceof RefusalError && error.kind === kind;
}

/** The answer of `check`; a refusal it raises that names no field is raised again as one of `field`. */
export function asFieldCheck<T>(field: string, check: () => T): T {
  try {
    return check();
  } catch (error) {
    const refusal = refusalOf(error);
    if (refusal.kind !== "check" || refusal.fields.length > 0) throw error;
    return fail(refusal.message, [field]);
  }
}
