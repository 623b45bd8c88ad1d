import { inDesktopShell } from "../platform/desktopBridge";
import { sendWindowCommand } from "../platform/windowCommands";

const ICON = { width: 11, height: 11, viewBox: "0 0 12 12", fill: "none", stroke: "currentColor", "aria-hidden": true } as const;

/** Minimize, maximize/restore and close for the frameless window; nothing outside the desktop shell. */
export function WindowControls({ className = "" }: { className?: string }) {
  if (!inDesktopShell()) return null;
  return (
    <div className={`window-controls ${className.trim()}`.trim()} role="group" aria-label="Window controls">
      <button
        type="button"
        className="window-ctrl-btn"
        aria-label="Minimize"
        title="Minimize"
        onClick={() => sendWindowCommand("window_minimize")}
      >
        <svg {...ICON}>
          <line x1="2" y1="6" x2="10" y2="6" strokeWidth="1.4" />
        </svg>
      </button>
      <button
        type="button"
        className="window-ctrl-btn"
        aria-label="Maximize"
        title="Maximize / Restore"
        onClick={() => sendWindowCommand("window_toggle_maximize")}
      >
        <svg {...ICON}>
          <rect x="2.2" y="2.2" width="7.6" height="7.6" rx="1" strokeWidth="1.3" />
        </svg>
      </button>
      <button
        type="button"
        className="window-ctrl-btn window-ctrl-close"
        aria-label="Close"
        title="Close"
        onClick={() => sendWindowCommand("window_close")}
      >
        <svg {...ICON} strokeLinecap="round">
          <line x1="2.5" y1="2.5" x2="9.5" y2="9.5" strokeWidth="1.4" />
          <line x1="9.5" y1="2.5" x2="2.5" y2="9.5" strokeWidth="1.4" />
        </svg>
      </button>
    </div>
  );
}
