// A stand-in for the desktop bridge: it keeps one stored workspace, answers
// `api_call` the way the backend does (JSON in, JSON out), and records calls.
import type { JsonRecord } from "./json";
import type { WorkspaceState } from "./workspaceState";

export interface RecordedCall {
  command: string;
  args: JsonRecord;
}

export interface BridgeDouble {
  calls: RecordedCall[];
  /** The stored state as JSON text, exactly as the backend would hold it. */
  storedText(): string;
  /** Answers of other commands and paths, by name; a text rejects the call with it. */
  answers: Record<string, unknown>;
  invoke(command: string, args?: JsonRecord): Promise<unknown>;
}

const roundTrip = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;
// Every answer arrives on a later turn, as the real bridge's do.
const later = () => new Promise((resolve) => setTimeout(resolve, 0));

class Rejection {
  constructor(readonly text: string) {}
}

export function rejectWith(text: string): Rejection {
  return new Rejection(text);
}

export function bridgeDouble(state: WorkspaceState, owner = "Owner Name"): BridgeDouble {
  let stored = JSON.stringify(state);
  const workspace = () => ({ id: "biz", email: "hello@coolair.lk", owner, version: "1.0.0", state: JSON.parse(stored), guideSeen: true });
  const double: BridgeDouble = {
    calls: [],
    answers: {},
    storedText: () => stored,
    async invoke(command, args = {}) {
      double.calls.push({ command, args: roundTrip(args) });
      await later();
      const key = command === "api_call" ? String(args.path) : command;
      if (key in double.answers) {
        const answer = double.answers[key];
        if (answer instanceof Rejection) throw answer.text;
        return roundTrip(answer);
      }
      if (command !== "api_call") return null;
      const body = (args.body ?? {}) as JsonRecord;
      switch (args.path) {
        case "workspace":
          return workspace();
        case "db/commit-state":
          stored = JSON.stringify(body.state);
          return { workspace: workspace(), result: body.result ?? null };
        case "restore":
          stored = JSON.stringify(body.state);
          return { workspace: workspace() };
        default:
          throw `Unknown endpoint: ${String(args.path)}`;
      }
    },
  };
  return double;
}

/** Puts the double where the interface finds the desktop bridge; gives a function that removes it. */
export function installBridge(double: BridgeDouble | undefined): () => void {
  const host = globalThis as { window?: unknown };
  const before = host.window;
  host.window = double ? { __QUORIN_IPC__: { invoke: (command: string, args?: JsonRecord) => double.invoke(command, args) } } : {};
  return () => {
    host.window = before;
  };
}
