// The program's refusals reach the page as an Error whose message is the text
// the owner reads. One the program codes carries beside it `code`, the kind of
// refusal ("check", "stale" or "conflict"), and `fields`, the members of the
// request it speaks of: the page acts on those, never on the words.
import { RefusalError, type RefusalKind } from "../values/failure";
import { isRecord } from "../values/json";

const KINDS: readonly unknown[] = ["check", "stale", "conflict"] satisfies RefusalKind[];

/** The refusal a rejection the program coded carries; null for any other rejection. */
function codedRefusal(rejection: unknown, fallback: string): RefusalError | null {
  if (!isRecord(rejection) && !(rejection instanceof Error)) return null;
  const { message, code, fields } = rejection as { message?: unknown; code?: unknown; fields?: unknown };
  if (!KINDS.includes(code)) return null;
  const named = Array.isArray(fields) ? fields.filter((field): field is string => typeof field === "string") : [];
  const text = typeof message === "string" ? message.trim() : "";
  return new RefusalError(text || fallback, named, code as RefusalKind);
}

/**
 * An error from a rejection: a refusal the program coded becomes a refusal of
 * its kind and fields; any other error stays as it is; a text, or an object's
 * text message, becomes a check of no field (the fallback when it is blank).
 */
export function errorOfRejection(rejection: unknown, fallback: string): Error {
  if (rejection instanceof RefusalError) return rejection;
  const coded = codedRefusal(rejection, fallback);
  if (coded) return coded;
  if (rejection instanceof Error) return rejection;
  const text = typeof rejection === "string" ? rejection : isRecord(rejection) && typeof rejection.message === "string" ? rejection.message : "";
  return new RefusalError(text.trim() || fallback);
}
