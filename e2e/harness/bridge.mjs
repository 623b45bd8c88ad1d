// Gives a page the desktop shell's bridge object. Every invoke goes to a backend
// (the in-process fake, or the test-host process) as {cmd, args} and comes back as
// {ok, value} or {ok: false, error, refusal?}; a failure rejects with an Error
// carrying the command's own message, and a coded refusal's `code` and
// `fields` beside it, as in the desktop shell. The page keeps the number of
// its calls still awaiting an answer, counted where they start, so that a test
// can wait until the page asks nothing more.

const BINDING = "__quorinTestHost";

/** The page's own count of its calls still awaiting an answer: `window[CALLS_AWAITED]`. */
export const CALLS_AWAITED = "__quorinCallsAwaited";

/** Installs `window.__QUORIN_IPC__` in the page before any of its scripts run. */
export async function installBridge(page, backend) {
  await page.exposeBinding(BINDING, (_source, command, args) => backend.invoke(command, args));
  await page.addInitScript(([binding, awaitedName]) => {
    let awaited = 0;
    const invoke = (command, args) => {
      awaited += 1;
      return window[binding](command, args ?? null)
        .finally(() => {
          awaited -= 1;
        })
        .then((answer) => {
          if (answer.ok) return answer.value;
          const refused = new Error(answer.error);
          if (answer.refusal) Object.assign(refused, { code: answer.refusal.code, fields: answer.refusal.fields });
          throw refused;
        });
    };
    Object.defineProperty(window, "__QUORIN_IPC__", { value: Object.freeze({ invoke }), enumerable: false });
    Object.defineProperty(window, awaitedName, { get: () => awaited, enumerable: false });
  }, [BINDING, CALLS_AWAITED]);
}
