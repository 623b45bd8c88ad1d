import type { ReactNode } from "react";
import { ArrowUpRight, Compass, Keyboard } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { OwnerAvatar } from "../widgets/OwnerAvatar";
import { titleBarHandlers } from "../platform/windowCommands";
import { WindowControls } from "../widgets/WindowControls";

type TopBarProps = {
  workspace: Workspace;
  title: string;
  translate: (label: string) => string;
  themeSwitch: ReactNode;
  openGuide: () => void;
  openSettings: (section: string) => void;
  logout: () => void;
};

/** The top bar, which is also the window's title bar. */
export function TopBar({ workspace, title, translate, themeSwitch, openGuide, openSettings, logout }: TopBarProps) {
  return (
    <header className="topbar" {...titleBarHandlers}>
      <span className="crumb">
        {translate("Workspace")} / <b>{title}</b>
      </span>
      <div className="top-actions">
        {themeSwitch}
        <button type="button" className="shortcut-button guide-button" aria-label="Open workspace guide" onClick={openGuide}>
          <Compass size={15} aria-hidden="true" />
          <span>Guide</span>
        </button>
        <button type="button" className="shortcut-button" onClick={() => openSettings("Text size & keyboard shortcuts")}>
          <Keyboard size={15} aria-hidden="true" />
          <span>Shortcuts</span>
        </button>
        <button
          type="button"
          className="header-avatar avatar"
          aria-label="Open profile"
          title={workspace.owner}
          onClick={() => openSettings("Account & security")}
        >
          <OwnerAvatar workspace={workspace} />
        </button>
        <button type="button" className="header-signout" onClick={logout}>
          Sign out
          <ArrowUpRight size={13} aria-hidden="true" />
        </button>
        <WindowControls />
      </div>
    </header>
  );
}
