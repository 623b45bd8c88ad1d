import { useRef, useState, type ReactNode } from "react";
import {
  Building2,
  ChevronRight,
  Clock3,
  Compass,
  DatabaseBackup,
  Keyboard,
  Languages,
  LoaderCircle,
  MonitorDown,
  Palette,
  ShieldCheck,
  Truck,
  type LucideIcon,
} from "lucide-react";
import { checkRefusal, isRefusalOf, refusalOf, WORKSPACE_CHANGED, type Refusal } from "../rules/values/failure";
import type { JsonRecord } from "../rules/values/json";
import type { Workspace } from "../rules/state/workspace";
import { normalizeSettings, settingsIssues, type SettingsIssue } from "../rules/state/settings";
import type { ScreenProps, SettingsPageProps } from "../screenContract/screenProps";
import { MessageLine } from "../widgets/MessageLine";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { AccountSection } from "./AccountSection";
import { AppearanceSection } from "./AppearanceSection";
import { AppUpdatesSection } from "./AppUpdatesSection";
import { BackupsSection } from "./BackupsSection";
import { BusinessProfileSection } from "./BusinessProfileSection";
import { GettingStartedSection } from "./GettingStartedSection";
import { LanguageLayoutSection } from "./LanguageLayoutSection";
import { OpeningHoursSection } from "./OpeningHoursSection";
import type { DraftKit } from "./SettingControl";
import { conflictRefusal, type FieldConflict } from "../rules/editing/editingRoad";
import { FieldConflicts } from "../widgets/FieldConflicts";
import { conflictIssue, isDraftDirty, issuesAfterEdit, settingFieldId, SETTINGS_FIELDS, settingsOnStored, withSetting } from "./settingsDraft";
import {
  isDraftSection,
  sectionDisplayName,
  sectionEyebrow,
  SETTINGS_SECTION_INTROS,
  SETTINGS_SECTIONS,
  shownSection,
  type SettingsSection,
} from "./settingsSections";
import { TextSizeSection } from "./TextSizeSection";
import { translateLabel } from "./translateLabel";
import { usePasswordChange } from "./usePasswordChange";
import { useRestore } from "../widgets/backups/useRestore";
import { VisitPreferencesSection } from "./VisitPreferencesSection";
import { backend } from "../widgets/backend";
import "../widgets/settingsCards.css";
import "./settings.css";

const SECTION_ICONS: Readonly<Record<SettingsSection, LucideIcon>> = {
  "Business profile": Building2,
  "Opening hours": Clock3,
  "Visit preferences": Truck,
  Appearance: Palette,
  "Language & layout": Languages,
  "Text size & keyboard shortcuts": Keyboard,
  "App updates": MonitorDown,
  "Account & security": ShieldCheck,
  "Data & backups": DatabaseBackup,
  "Getting started": Compass,
};

const CORRECT_FIELDS = "Please correct the highlighted fields before saving.";
const SAVED = "Settings saved.";
const TOP_MESSAGE_ID = "settings-top-message";
const STALE: Refusal = { message: WORKSPACE_CHANGED, fields: [], kind: "stale" };

/** The settings page: a menu of sections and the chosen section, the first six editing one draft. */
export function SettingsScreen(props: ScreenProps) {
  return props.settingsPage ? <SettingsPage screen={props} page={props.settingsPage} /> : null;
}

function SettingsPage({ screen, page }: { screen: ScreenProps; page: SettingsPageProps }) {
  const { workspace, notify } = screen;
  const { settings: draft, setSettings } = page;
  const section = shownSection(page.section);
  const language = String(draft.language || "en");
  const t = (label: string) => translateLabel(language, label);
  // A section's translation when its language has one, else the English name it is shown under.
  const sectionLabel = (name: SettingsSection) => (t(name) === name ? sectionDisplayName(name) : t(name));
  const [issues, setIssues] = useState<SettingsIssue[]>([]);
  const topLine = useMessageLine();
  const [topMessage, setTopMessage, topMessageTurn] = topLine;
  const refuseOnRoad = useFieldRefusal(TOP_MESSAGE_ID, topLine, settingFieldId);
  // Whether the top message names no field, and so goes with any change.
  const unplaced = useRef(false);
  const [conflicts, setConflicts] = useState<FieldConflict[]>([]);
  const [status, setStatus] = useState("");
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  // "Save settings" is disabled while the settings are stored: the focus comes back to it.
  const holdFocus = useFocusBack(saving);
  const dirty = isDraftDirty(draft, workspace.state?.settings);

  const password = usePasswordChange();
  const restore = useRestore({
    notify,
    restored: (restored) => {
      screen.apply(restored);
      page.restartDraft({ ...(restored.state?.settings ?? {}) });
      setIssues([]);
      setTopMessage("");
      setStatus("");
    },
  });

  // A refusal that names fields opens the section of the first, `section`, and the road focuses it there.
  const refuse = (refusal: Refusal, section?: SettingsSection) => {
    unplaced.current = section === undefined;
    if (section !== undefined) page.setSection(section);
    refuseOnRoad(refusal);
  };

  // The draft's issues: each field is marked, the first (or `first`) is opened and focused.
  const refuseIssues = (found: readonly SettingsIssue[], first = found[0]) => {
    const keys = [first.key, ...found.map((issue) => issue.key).filter((key) => key !== first.key)];
    refuse(checkRefusal(CORRECT_FIELDS, ...keys), shownSection(first.section));
  };

  // Refused because another window stored first: the draft goes on from the settings as stored, with the owner's
  // edits kept; each field the other window changed too shows its stored value beside the owner's, so that
  // saving again stores only what the owner has seen. Refuses with the message that names those fields.
  const keepDraftOnStored = async () => {
    const stored = (await backend().stored<Workspace>().catch(() => undefined))?.state?.settings;
    if (!stored) return refuse(STALE);
    const moved = settingsOnStored(page.openedSettings, draft, stored);
    page.restartDraft({ ...stored }, moved.draft);
    setConflicts(moved.conflicts);
    if (moved.conflicts.length === 0) return refuse(STALE);
    const { message } = conflictRefusal(moved.conflicts, SETTINGS_FIELDS);
    const issues = moved.conflicts.map((conflict) => conflictIssue(conflict.field, message));
    setIssues(issues.slice(0, 1));
    refuse({ message, fields: issues.map((issue) => issue.key), kind: "conflict" }, shownSection(issues[0].section));
  };

  const change = (key: string, value: unknown) => {
    setSettings(withSetting(draft, key, value));
    setConflicts((held) => held.filter((conflict) => conflict.field !== key && !key.startsWith(`${conflict.field}.`)));
    setIssues((held) => issuesAfterEdit(held, key));
    setStatus("");
    if (unplaced.current) setTopMessage("");
  };

  const save = async () => {
    if (savingRef.current) return;
    setStatus("");
    setTopMessage("");
    const found = settingsIssues(draft);
    setIssues(found);
    if (found.length > 0) {
      refuseIssues(found);
      return;
    }
    savingRef.current = true;
    holdFocus();
    setSaving(true);
    try {
      const stored = await screen.action("settings", normalizeSettings(draft), normalizeSettings(page.openedSettings));
      page.restartDraft({ ...(stored as JsonRecord) });
      setConflicts([]);
      setIssues([]);
      setStatus(SAVED);
      notify(SAVED);
    } catch (failure) {
      if (isRefusalOf(failure, "stale")) await keepDraftOnStored();
      else refuse(refusalOf(failure));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const kit: DraftKit = { draft, t, language, issues, disabled: saving, change };
  const sectionsWithIssues = new Set(issues.map((issue) => issue.section));
  const Icon = SECTION_ICONS[section];

  const body = (): ReactNode => {
    switch (section) {
      case "Business profile":
        return <BusinessProfileSection kit={kit} />;
      case "Opening hours":
        return <OpeningHoursSection kit={kit} />;
      case "Visit preferences":
        return <VisitPreferencesSection kit={kit} />;
      case "Appearance":
        return <AppearanceSection theme={page.theme} setTheme={page.setTheme} />;
      case "Language & layout":
        return <LanguageLayoutSection kit={kit} />;
      case "Text size & keyboard shortcuts":
        return <TextSizeSection kit={kit} />;
      case "App updates":
        return <AppUpdatesSection updates={page.updates} version={workspace.version} language={language} draftDirty={dirty} notify={notify} />;
      case "Account & security":
        return <AccountSection workspace={workspace} password={password} draftDirty={dirty} logout={page.logout} />;
      case "Data & backups":
        return <BackupsSection workspace={workspace} notify={notify} restore={restore} draftDirty={dirty} />;
      case "Getting started":
        return <GettingStartedSection replayGuide={page.replayGuide} />;
    }
  };

  return (
    <div className="settings-page">
      <div className="settings-intro">
        <div>
          <span className="eyebrow">YOUR WORKSPACE, YOUR WAY</span>
          <p>Thoughtful defaults. A comfortable place to work.</p>
        </div>
        <span className="settings-tag">Stored on this computer</span>
      </div>
      <div className="settings-layout">
        <nav className="settings-menu" aria-label="Settings sections">
          <span className="eyebrow">WORKSPACE SETTINGS</span>
          {SETTINGS_SECTIONS.map((name) => {
            const MenuIcon = SECTION_ICONS[name];
            return (
              <button key={name} type="button" aria-current={name === section ? "page" : undefined} onClick={() => page.setSection(name)}>
                <MenuIcon size={17} aria-hidden="true" />
                <span>{sectionLabel(name)}</span>
                {sectionsWithIssues.has(name) ? (
                  <i className="settings-issue-dot" role="img" aria-label="Needs attention" title="Needs attention" />
                ) : (
                  <ChevronRight size={15} aria-hidden="true" className="settings-menu-chevron" />
                )}
              </button>
            );
          })}
          <div className="settings-menu-foot">
            <b>Local workspace</b>
            <small>Your business stays yours.</small>
          </div>
        </nav>
        <section className="settings-section" aria-labelledby="settings-section-title">
          <header className="settings-section-head">
            <span className="settings-section-icon">
              <Icon size={22} aria-hidden="true" />
            </span>
            <div>
              <span className="eyebrow">{sectionEyebrow(section)}</span>
              <h2 id="settings-section-title">{sectionLabel(section)}</h2>
              <p>{SETTINGS_SECTION_INTROS[section]}</p>
            </div>
          </header>
          <MessageLine message={topMessage && t(topMessage)} turn={topMessageTurn} id={TOP_MESSAGE_ID} className="settings-top-message">
            {issues.some((issue) => issue.message !== topMessage) && (
              <span className="settings-issue-list">
                {issues.filter((issue) => issue.message !== topMessage).map((issue) => (
                  <button key={`${issue.key}-${issue.message}`} type="button" className="text-button" onClick={() => refuseIssues(issues, issue)}>
                    {issue.message}
                  </button>
                ))}
              </span>
            )}
          </MessageLine>
          <FieldConflicts conflicts={conflicts} fields={SETTINGS_FIELDS} />
          {isDraftSection(section) ? (
            <form
              className="settings-form"
              noValidate
              onSubmit={(event) => {
                event.preventDefault();
                void save();
              }}
            >
              {body()}
              <div className="settings-save-bar">
                <div>
                  <span className={status ? "settings-save-state saved" : dirty ? "settings-save-state dirty" : "settings-save-state"}>
                    <i aria-hidden="true" />
                    {t(status || (dirty ? "Unsaved changes" : "All changes saved"))}
                  </span>
                  <small>Drafts stay here when you switch sections.</small>
                </div>
                <button type="submit" className="primary" disabled={saving}>
                  {saving && <LoaderCircle size={15} className="settings-spin" aria-hidden="true" />}
                  {saving ? "Saving…" : t("Save settings")}
                </button>
              </div>
            </form>
          ) : (
            body()
          )}
        </section>
      </div>
      <p className="settings-foot">Local, by design. Your business records stay on this computer.</p>
    </div>
  );
}
