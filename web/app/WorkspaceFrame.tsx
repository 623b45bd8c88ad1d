import { useEffect, useLayoutEffect, useRef, type ReactNode } from "react";
import type { Workspace } from "../rules/state/workspace";
import { ErrorBoundary } from "./ErrorBoundary";
import { ModuleTabs } from "./Navigation";
import { PageHeading } from "./PageHeading";
import { pageTitle, type PageId } from "../screenContract/pages";
import { RecoveryView } from "./RecoveryView";
import { Sidebar } from "./Sidebar";
import { TopBar } from "./TopBar";
import "./frame.css";
import { focusScreenHeading } from "../widgets/focusAfterDismiss";
import { MessageLine } from "../widgets/MessageLine";
import { focusFallen } from "../widgets/placeFocus";

type FrameProps = {
  workspace: Workspace;
  page: PageId;
  error: string;
  errorTurn: number;
  dialogOpen: boolean;
  navigate: (page: PageId) => void;
  translate: (label: string) => string;
  openSettings: (section: string) => void;
  openGuide: () => void;
  newRequest: () => void;
  openRunSheets: () => void;
  logout: () => void;
  leaveFailedPage: () => void;
  themeSwitch: ReactNode;
  /** The notification bar with its panel, above every page. */
  notifications: ReactNode;
  /** The current page's screen. */
  children: ReactNode;
};

/** The signed-in workspace: sidebar, top bar, the current page and the footer. */
export function WorkspaceFrame(props: FrameProps) {
  const { workspace, page, error, errorTurn, dialogOpen, navigate, translate } = props;
  const title = translate(pageTitle(page));

  // A new page opens at its top; the sidebar keeps its own scroll and only
  // brings the page's button into view.
  useLayoutEffect(() => {
    document.scrollingElement?.scrollTo?.({ top: 0, left: 0, behavior: "instant" });
    document.querySelector(".sidebar nav button.active")?.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  }, [page]);

  // A control that opened another page may go with the page it stood on (the
  // overview heading's "Calendar"): the focus, fallen to the page body, goes
  // to the new page's heading. A control that stays (the sidebar) keeps it.
  const shownPage = useRef(page);
  useEffect(() => {
    if (shownPage.current === page) return;
    shownPage.current = page;
    if (!focusFallen()) return;
    focusScreenHeading();
  }, [page]);

  return (
    <div className="app-shell">
      <Sidebar
        workspace={workspace}
        page={page}
        navigate={navigate}
        translate={translate}
        openSettings={props.openSettings}
        logout={props.logout}
      />
      <div className="main-shell">
        <TopBar
          workspace={workspace}
          title={title}
          translate={translate}
          themeSwitch={props.themeSwitch}
          openGuide={props.openGuide}
          openSettings={props.openSettings}
          logout={props.logout}
        />
        <main>
          {props.notifications}
          <ErrorBoundary
            resetKey={page}
            logLabel="Workspace view error:"
            fallback={(failure, reset) => (
              <RecoveryView
                failure={failure}
                leaveLabel="Back to overview"
                leave={() => {
                  reset();
                  props.leaveFailedPage();
                }}
                retry={reset}
              />
            )}
          >
            <ModuleTabs page={page} navigate={navigate} translate={translate} />
            <PageHeading
              page={page}
              title={title}
              navigate={navigate}
              newRequest={props.newRequest}
              openRunSheets={props.openRunSheets}
            />
            <MessageLine message={dialogOpen ? "" : error} turn={errorTurn} />
            {props.children}
          </ErrorBoundary>
        </main>
        <footer>
          <span>QUORIN KVT</span>
          <span>Private workspace</span>
          <span>LOCAL EDITION · V{workspace.version}</span>
        </footer>
      </div>
    </div>
  );
}
