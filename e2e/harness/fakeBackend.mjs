// An in-process stand-in for the native backend that answers the four window
// commands and records every call, for tests that need no stored workspace.

export function createFakeBackend() {
  const calls = [];
  let maximized = false;
  return {
    calls,
    commands: () => calls.map((call) => call.cmd),
    /** The window commands alone, in order (a page may also report other things, such as its draft flag). */
    windowCommands: () => calls.map((call) => call.cmd).filter((cmd) => cmd.startsWith("window_")),
    async invoke(cmd, args) {
      calls.push({ cmd, args });
      switch (cmd) {
        case "window_start_drag":
        case "window_minimize":
        case "window_close":
          return { ok: true, value: null };
        case "window_toggle_maximize":
          maximized = !maximized;
          return { ok: true, value: maximized };
        default:
          return { ok: false, error: `Unknown command: ${cmd}` };
      }
    },
    async close() {},
  };
}
