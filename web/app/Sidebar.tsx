import { ChevronDown, LogOut } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { Brand } from "../widgets/Brand";
import { MainNavigation } from "./Navigation";
import { OwnerAvatar } from "../widgets/OwnerAvatar";
import type { PageId } from "../screenContract/pages";

type SidebarProps = {
  workspace: Workspace;
  page: PageId;
  navigate: (page: PageId) => void;
  translate: (label: string) => string;
  openSettings: (section: string) => void;
  logout: () => void;
};

/** The floating card on the left: brand, workspace card, navigation and the owner's account. */
export function Sidebar({ workspace, page, navigate, translate, openSettings, logout }: SidebarProps) {
  const businessName = String(workspace.state?.settings?.name ?? "");
  return (
    <aside className="sidebar">
      <Brand />
      <button
        type="button"
        className="workspace-card"
        aria-label="Open workspace settings"
        title="Your business workspace · Saved on this device"
        onClick={() => openSettings("Business profile")}
      >
        <span className="avatar">{businessName.charAt(0)}</span>
        <span>
          <b>{businessName}</b>
          <small>{translate("Offline workspace")}</small>
        </span>
        <ChevronDown size={14} aria-hidden="true" />
      </button>
      <span className="eyebrow nav-label">{translate("Workspace").toLocaleUpperCase()}</span>
      <MainNavigation page={page} navigate={navigate} translate={translate} />
      <div className="sidebar-footer">
        <div className="sidebar-account">
          <button
            type="button"
            className="owner"
            aria-label="Open account settings"
            title={workspace.owner}
            onClick={() => openSettings("Account & security")}
          >
            <span className="avatar">
              <OwnerAvatar workspace={workspace} />
            </span>
            <span>
              <b>{workspace.owner}</b>
              <small>{translate("Workspace owner")}</small>
            </span>
          </button>
          <button type="button" className="sidebar-signout" aria-label="Sign out of workspace" title="Sign out" onClick={logout}>
            <LogOut size={17} aria-hidden="true" />
          </button>
        </div>
      </div>
    </aside>
  );
}
