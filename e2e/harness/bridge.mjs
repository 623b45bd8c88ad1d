// Gives a page the desktop shell's bridge object. Every invoke goes to a backend
// (the in-process fake, or the test-host process) as {cmd, args} and comes back as
// {ok, value} or {ok: false, error}; a failure rejects with an Error carrying the
// command's own message, as in the desktop shell.

const BINDING = "__quorinTestHost";

/** Installs `window.__QUORIN_IPC__` in the page before any of its scripts run. */
export async function installBridge(page, backend) {
  await page.exposeBinding(BINDING, (_source, command, args) => backend.invoke(command, args));
  await page.addInitScript((binding) => {
    const invoke = (command, args) =>
      window[binding](command, args ?? null).then((answer) =>
        answer.ok ? answer.value : Promise.reject(new Error(answer.error)),
      );
    Object.defineProperty(window, "__QUORIN_IPC__", { value: Object.freeze({ invoke }), enumerable: false });
  }, BINDING);
}
