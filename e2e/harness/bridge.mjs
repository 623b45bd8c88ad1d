// Gives a page the desktop shell's bridge object. Every invoke goes to a backend
// (the in-process fake, or the test-host process) as {cmd, args} and comes back as
// {ok, value} or {ok: false, error, refusal?}; a failure rejects with an Error
// carrying the command's own message, and a coded refusal's `code` and
// `fields` beside it, as in the desktop shell.

const BINDING = "__quorinTestHost";

/** Installs `window.__QUORIN_IPC__` in the page before any of its scripts run. */
export async function installBridge(page, backend) {
  await page.exposeBinding(BINDING, (_source, command, args) => backend.invoke(command, args));
  await page.addInitScript((binding) => {
    const invoke = (command, args) =>
      window[binding](command, args ?? null).then((answer) => {
        if (answer.ok) return answer.value;
        const refused = new Error(answer.error);
        if (answer.refusal) Object.assign(refused, { code: answer.refusal.code, fields: answer.refusal.fields });
        throw refused;
      });
    Object.defineProperty(window, "__QUORIN_IPC__", { value: Object.freeze({ invoke }), enumerable: false });
  }, BINDING);
}
