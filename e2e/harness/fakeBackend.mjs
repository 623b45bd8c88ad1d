// An in-process stand-in for the native backend that answers the four window
// commands and records every call, for tests that need no stored workspace.

export function createFakeBackend() {
  const calls = [];
  let maximized = false;
  return {
    calls,
    commands: () => calls.map((call) => call.cmd),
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
