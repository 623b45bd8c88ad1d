import { Compass } from "lucide-react";
import { WindowControls } from "../../../web/widgets/WindowControls";
import { titleBarHandlers } from "../../../web/platform/windowCommands";

export function TitleBarSection() {
  return (
    <header className="topbar" data-testid="title-bar" {...titleBarHandlers}>
      <span className="crumb">
        Workspace / <b>Widget gallery</b>
      </span>
      <div className="top-actions">
        <button type="button" className="shortcut-button guide-button">
          <Compass size={15} />
          <span>Guide</span>
        </button>
        <input aria-label="Title search" placeholder="Search" style={{ width: 160 }} />
        <WindowControls />
      </div>
    </header>
  );
}
