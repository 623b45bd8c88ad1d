// Talks to a test-host process: one JSON line per call on its standard input,
// {"id","cmd","args"}, and one JSON line per answer on its standard output,
// {"id","ok","value"} or {"id","ok":false,"error"}, the latter with "refusal"
// ({code, fields, message}) for a refusal the program codes. Answers may come
// in any order.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

const STOP_GRACE_MS = 3000;

export function startTestHost(command, args = [], options = {}) {
  const child = spawn(command, args, { ...options, stdio: ["pipe", "pipe", "inherit"] });
  const pending = new Map();
  let nextId = 1;
  let exited = null;

  const failAll = (message) => {
    for (const settle of pending.values()) settle({ ok: false, error: message });
    pending.clear();
  };

  createInterface({ input: child.stdout }).on("line", (line) => {
    let answer;
    try {
      answer = JSON.parse(line);
    } catch {
      return;
    }
    const settle = pending.get(answer.id);
    if (!settle) return;
    pending.delete(answer.id);
    if (answer.ok) settle({ ok: true, value: answer.value ?? null });
    else settle({ ok: false, error: String(answer.error ?? ""), ...(answer.refusal ? { refusal: answer.refusal } : {}) });
  });

  child.on("exit", (code, signal) => {
    exited = `The test host stopped (${signal ?? `exit code ${code}`})`;
    failAll(exited);
  });
  child.on("error", (error) => {
    exited = `The test host could not start: ${error.message}`;
    failAll(exited);
  });

  const send = (request) => {
    if (exited) return Promise.resolve({ ok: false, error: exited });
    const id = nextId++;
    return new Promise((settle) => {
      pending.set(id, settle);
      child.stdin.write(`${JSON.stringify({ id, ...request })}\n`);
    });
  };

  return {
    /** `dialog`, when given, is what a save or folder dialog of this call answers: a path, or null for cancelled. */
    invoke(cmd, callArgs, dialog) {
      const scripted = dialog === undefined ? {} : { dialog };
      return send({ cmd, args: callArgs ?? null, ...scripted });
    },
    /** Asks the host itself: "hold-dialogs" keeps every dialog open from now until "open-dialogs". */
    host(request) {
      return send({ host: request });
    },
    async close() {
      if (exited) return;
      const stopped = new Promise((done) => child.once("exit", done));
      child.stdin.end();
      const timer = setTimeout(() => child.kill("SIGKILL"), STOP_GRACE_MS);
      await stopped;
      clearTimeout(timer);
    },
  };
}
