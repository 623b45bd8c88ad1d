// Finding a client by the code on the client's pass.
import { textOf, type JsonRecord } from "../../rules/values/json";

export const PASS_NOT_FOUND = "Client pass not found in this workspace";

/** The first client whose pass code is the scanned code without the spaces around it. */
export function clientOfPass(clients: readonly JsonRecord[], scanned: unknown): JsonRecord | undefined {
  const code = textOf(scanned).trim();
  if (!code) return undefined;
  return clients.find((client) => client.passId === code);
}
