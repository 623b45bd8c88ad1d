// The shell's road to the native side: a backend path through `api_call`, its
// body's texts checked first, a refusal turned into an error carrying the native
// side's own message.
import { checkRecordTexts } from "../rules/textValidation";
import { desktopBridge } from "./desktopBridge";

const NO_MESSAGE = "The desktop action could not finish. Please try again.";

function refusal(value: unknown): Error {
  if (value instanceof Error) return value;
  const text =
    typeof value === "string"
      ? value
      : typeof (value as { message?: unknown } | null)?.message === "string"
        ? (value as { message: string }).message
        : "";
  return new Error(text.trim() || NO_MESSAGE);
}

/** Sends a backend path with an optional body and gives the answer. */
export async function apiRequest<T = unknown>(path: string, body?: unknown): Promise<T> {
  if (body !== undefined) checkRecordTexts(body);
  const bridge = desktopBridge();
  if (!bridge) throw new Error(NO_MESSAGE);
  try {
    return (await bridge.invoke("api_call", { path: path.replace(/^\/+/, ""), body: body ?? null })) as T;
  } catch (failure) {
    throw refusal(failure);
  }
}
