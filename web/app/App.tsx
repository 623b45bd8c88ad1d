import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { CompanySetup } from "../access/CompanySetup";
import { MasterPasswordSetup } from "../access/MasterPasswordSetup";
import { SignInScreen } from "../access/SignInScreen";
import { UnreadableWorkspace } from "../access/UnreadableWorkspace";
import type { Workspace } from "../rules/state/workspace";
import { failureMessage } from "../rules/values/failure";
import type { JsonRecord } from "../rules/values/json";
import { useSettingsDraft } from "../settings/useSettingsDraft";
import { backendRoad, holdAheadWork, releaseAheadWork, workspaceMovedSince } from "./backendRoad";
import { colomboToday } from "../rules/values/dates";
import { isRefusalOf } from "../rules/values/failure";
import { NotificationBar } from "../overview/NotificationBar";
import { summaryFor } from "../overview/summaryCache";
import { GuideOverlay } from "./GuideOverlay";
import { DialogHost } from "./DialogHost";
import { LoadingState } from "./LoadingState";
import { PageContent } from "./PageContent";
import { pageTitle, type PageId } from "../screenContract/pages";
import type { ModalRequest } from "../screenContract/screenProps";
import { ThemeSwitch } from "./ThemeSwitch";
import { useTheme } from "../widgets/theme";
import { useMessageLine } from "../widgets/useMessageLine";
import { useScreenProps, type ScreenParts } from "./useScreenProps";
import { expireNotice, nextNotice, NO_NOTICE, type Notice } from "./notice";
import { Toast } from "./Toast";
import { useGuideQuestion } from "./useGuideQuestion";
import { useScreenStartFocus } from "./useScreenStartFocus";
import { useShortcuts } from "./useShortcuts";
import { WorkspaceFrame } from "./WorkspaceFrame";
import { newRequestTemplate, normalizeWorkspace, unreadableStateOf, updateNotice } from "./workspaceIntake";

const SIGN_IN_SETTLE_MS = 450;
const NOTICE_MS = 6_500;
const FIRST_SETTINGS_SECTION = "Business profile";

const settingsOf = (workspace: Workspace): JsonRecord => ({ ...(workspace.state?.settings ?? {}) });

/** The interface root: which start-up state is shown, and the workspace with everything the application keeps beside it. */
export function App() {
  const [workspace, setWorkspace] = useState<Workspace | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError, errorTurn] = useMessageLine();
  const [notice, setNotice] = useState<Notice>(NO_NOTICE);
  const [busy, setBusy] = useState(false);
  const [page, setPage] = useState<PageId>("overview");
  const [filter, setFilter] = useState("");
  const [modal, setModal] = useState<ModalRequest | null>(null);
  const [settingsSection, setSettingsSection] = useState(FIRST_SETTINGS_SECTION);
  const [guideOpen, setGuideOpen] = useState(false);
  const [notificationsOpen, setNotificationsOpen] = useState(false);
  const [theme, setTheme] = useTheme();
  const workspaceRef = useRef<Workspace | null>(null);
  workspaceRef.current = workspace;
  // Counts the owner's moves between pages and dialogs: an answer that comes after a later move belongs to a view
  // no longer shown.
  const viewTurn = useRef(0);

  const applyWorkspace = useCallback((next: Workspace | null) => {
    setWorkspace(next ? normalizeWorkspace(next) : null);
  }, []);

  const email = workspace?.email ?? "";
  const { draft: preferences, setDraft, opened: openedSettings, restart: restartDraft, takeStored, language, translate, updates } =
    useSettingsDraft(workspace?.state?.settings, email);

  /** Takes a signed-in workspace in with its preferences; one it cannot take in is held for its recovery screen. */
  const takeIn = useCallback((received: Workspace) => {
    const taken = normalizeWorkspace(received);
    setWorkspace(taken);
    restartDraft(settingsOf(taken));
  }, [restartDraft]);

  useEffect(() => {
    let current = true;
    backendRoad.request<Workspace>("workspace")
      .then((answer) => current && takeIn(answer))
      .catch(() => undefined)
      .finally(() => current && setLoading(false));
    return () => {
      current = false;
    };
  }, [takeIn]);

  useEffect(() => {
    if (!email) return;
    let current = true;
    backendRoad.request<{ available?: boolean; version?: string; notes?: string }>("updates")
      .then((answer) => {
        const text = updateNotice(answer);
        if (current && text) setNotice((held) => nextNotice(held, text));
      })
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [email]);

  useEffect(() => {
    if (!notice.text) return;
    const timer = setTimeout(() => setNotice((held) => expireNotice(held, notice.stamp)), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice]);

  const openGuide = useCallback(() => setGuideOpen(true), []);
  const forgetGuideQuestion = useGuideQuestion(email, !loading, workspace?.guideSeen !== false, openGuide);

  // The workspace's own work ahead waits until the splash after a sign-in has gone, so that the splash keeps its time.
  // The splash's time runs from the answer, while the workspace is taken in.
  const onLogin = useCallback(
    (received: Workspace) => {
      setLoading(true);
      setTimeout(() => setLoading(false), SIGN_IN_SETTLE_MS);
      takeIn(received);
      holdAheadWork();
    },
    [takeIn],
  );
  useEffect(() => {
    if (!loading) releaseAheadWork();
  }, [loading]);

  const run = useCallback(async (task: () => Promise<unknown>) => {
    setError("");
    setBusy(true);
    try {
      await task();
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      setBusy(false);
    }
  }, []);

  const logout = useCallback(
    () =>
      run(async () => {
        await backendRoad.request("logout", {});
        viewTurn.current += 1;
        setWorkspace(null);
        restartDraft({});
        setPage("overview");
        setModal(null);
        setGuideOpen(false);
        forgetGuideQuestion();
      }),
    [run, forgetGuideQuestion, restartDraft],
  );

  const navigate = useCallback((target: PageId, nextFilter = "") => {
    viewTurn.current += 1;
    setPage(target);
    setFilter(nextFilter);
    setError("");
  }, []);

  // The workspace another window stored since this one showed it, read when the view shown no longer names it, and
  // the workspace the page shows then. A failed check leaves the page as it is.
  const readIfMoved = useCallback(async (): Promise<Workspace | null> => {
    const shown = workspaceRef.current;
    if (!shown) return null;
    const moved = await workspaceMovedSince(shown).catch(() => undefined);
    if (!moved || workspaceRef.current !== shown) return workspaceRef.current;
    const taken = normalizeWorkspace(moved);
    workspaceRef.current = taken;
    setWorkspace(taken);
    return taken;
  }, []);

  // One return to the window may bring both a focus and a visibility change: the check the first started serves both.
  useEffect(() => {
    let checking: Promise<unknown> | null = null;
    const cameBack = () => {
      if (document.visibilityState !== "visible" || checking) return;
      checking = readIfMoved().finally(() => {
        checking = null;
      });
    };
    window.addEventListener("focus", cameBack);
    document.addEventListener("visibilitychange", cameBack);
    return () => {
      window.removeEventListener("focus", cameBack);
      document.removeEventListener("visibilitychange", cameBack);
    };
  }, [readIfMoved]);

  // The editor of a stored record opens on it as stored: what another window stored since is read first. The owner
  // may have moved on before the answer came: the dialog then stays shut rather than open over the new view.
  const open = useCallback(
    (kind: string, data: unknown = {}) => {
      setError("");
      const request = { kind, data: structuredClone((data ?? {}) as JsonRecord) };
      const turn = (viewTurn.current += 1);
      const show = () => {
        if (viewTurn.current === turn) setModal(request);
      };
      if (typeof request.data.id === "string" && request.data.id !== "") void readIfMoved().finally(show);
      else show();
    },
    [readIfMoved],
  );

  const close = useCallback(() => {
    viewTurn.current += 1;
    setModal(null);
    setError("");
  }, []);

  // An action refused because another writer stored first leaves the workspace as stored in view, so that the
  // owner edits it again from what is stored.
  const action = useCallback(
    async (name: string, payload: unknown, openedPayload?: unknown) => {
      try {
        const answer = await backendRoad.request<{ workspace: Workspace; result: unknown }>("action", { action: name, payload, origin: openedPayload });
        applyWorkspace(answer.workspace);
        return answer.result;
      } catch (failure) {
        if (isRefusalOf(failure, "stale")) await backendRoad.stored<Workspace>().then(applyWorkspace, () => undefined);
        throw failure;
      }
    },
    [applyWorkspace],
  );

  // No closure made in this body reads `workspace` or `screen` (see useScreenProps): the workspace is read through its ref.
  const newRequest = useCallback(
    (clientId = "") => {
      const current = workspaceRef.current;
      if (current) open("requests", newRequestTemplate(current, clientId));
    },
    [open],
  );

  const parts: ScreenParts = useMemo(
    () => ({
      apply: applyWorkspace,
      storedNow: readIfMoved,
      notify: (text, kind) => setNotice((held) => nextNotice(held, text, kind)),
      open,
      close,
      action,
      save: (collection: string, data: unknown, openedForm?: unknown) => action("save", { collection, data }, openedForm === undefined ? undefined : { collection, data: openedForm }),
      run,
      busy,
      error,
      errorTurn,
      newRequest,
      translate,
      language,
      openOrder: (order: JsonRecord) => open("orders", order),
      initialFilter: filter,
      navigate,
      modal: modal ?? undefined,
      settingsPage: {
        section: settingsSection,
        setSection: setSettingsSection,
        settings: preferences,
        setSettings: setDraft,
        openedSettings,
        restartDraft,
        theme,
        setTheme,
        logout,
        updates,
        replayGuide: () => {
          navigate("overview");
          setGuideOpen(true);
        },
      },
    }),
    [applyWorkspace, readIfMoved, open, close, action, run, busy, error, errorTurn, newRequest, translate, language, filter,
      modal, settingsSection, preferences, setDraft, openedSettings, restartDraft, theme, setTheme, logout, navigate, updates],
  );
  // A workspace whose stored state cannot be read gives no screen: nothing of it is drawn, nothing saves.
  const unreadable = unreadableStateOf(workspace);
  const screen = useScreenProps(unreadable ? null : workspace, parts);

  const changeZoom = useCallback(
    (zoom: number) =>
      run(async () => {
        const answer = await backendRoad.request<{ workspace: Workspace }>("preferences", { zoom });
        applyWorkspace(answer.workspace);
        takeStored("zoom", zoom);
      }),
    [run, applyWorkspace, takeStored],
  );

  useShortcuts({
    active: screen !== null && !busy,
    enabled: preferences.shortcuts !== false,
    dialogOpen: modal !== null || guideOpen,
    zoom: preferences.zoom,
    actions: { newRequest, scanPass: () => open("scan"), navigate, zoom: changeZoom },
  });

  const shownScreen = loading
    ? "loading"
    : workspace?.needsMasterPassword
      ? "master-password"
      : unreadable
        ? "unreadable-workspace"
        : workspace?.needsCompanySetup
        ? "company-setup"
        : workspace && screen
          ? "workspace"
          : "sign-in";
  useScreenStartFocus(shownScreen);

  const themeSwitch = <ThemeSwitch theme={theme} setTheme={setTheme} />;

  if (loading) return <LoadingState />;
  if (workspace?.needsMasterPassword) {
    return <MasterPasswordSetup workspace={workspace} done={takeIn} logout={() => void logout()} signOutError={error} signOutErrorTurn={errorTurn} />;
  }
  const toast = notice.text && <Toast key={notice.stamp} text={notice.text} kind={notice.kind} dismiss={() => setNotice((held) => ({ ...held, text: "" }))} />;
  if (workspace && unreadable) {
    return (
      <>
        <UnreadableWorkspace
          workspace={workspace}
          reason={unreadable}
          done={takeIn}
          notify={parts.notify}
          logout={() => void logout()}
          signOutError={error}
          signOutErrorTurn={errorTurn}
        />
        {toast}
      </>
    );
  }
  if (workspace?.needsCompanySetup) {
    return <CompanySetup workspace={workspace} done={takeIn} logout={() => void logout()} signOutError={error} signOutErrorTurn={errorTurn} />;
  }
  if (!workspace || !screen) return <SignInScreen themeSwitch={themeSwitch} onLogin={onLogin} />;

  const openSettings = (section: string) => {
    navigate("settings");
    setSettingsSection(section);
  };
  return (
    <>
      <WorkspaceFrame
        workspace={workspace}
        page={page}
        error={error}
        errorTurn={errorTurn}
        dialogOpen={modal !== null}
        navigate={navigate}
        translate={translate}
        openSettings={openSettings}
        openGuide={openGuide}
        newRequest={newRequest}
        openRunSheets={() => open("run-sheet")}
        logout={() => void logout()}
        leaveFailedPage={() => navigate("overview")}
        themeSwitch={themeSwitch}
        notifications={
          <NotificationBar
            summary={summaryFor(workspace.state, colomboToday())}
            open={notificationsOpen}
            toggle={() => setNotificationsOpen((held) => !held)}
            navigate={navigate}
          />
        }
      >
        <PageContent page={page} title={translate(pageTitle(page))} screen={screen} />
      </WorkspaceFrame>
      {modal && <DialogHost screen={{ ...screen, modal }} />}
      {guideOpen && <GuideOverlay email={workspace.email} finish={() => setGuideOpen(false)} />}
      {toast}
    </>
  );
}
