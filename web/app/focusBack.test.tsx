// @vitest-environment jsdom
// Every control disabled while the work it started runs, pressed by keyboard:
// while the work runs the focus waits on what holds the control, never on the
// page body or a disabled control, a second press lands there and starts
// nothing, and once the work is over, whatever its answer, the control has the
// focus back (or what stands where it stood, when it went with the work). Each
// row starts from a client holding no workspace, so the rows pass in any order.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect, useState } from "react";
import { CompanySetup } from "../access/CompanySetup";
import { OWNED_WITHOUT_MASTER, UNOWNED } from "../access/signIn.fixture";
import { OWNER_EMAIL, workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import { SignInScreen } from "../access/SignInScreen";
import { ProductEditor } from "../catalogs/ProductEditor";
import { ServiceEditor } from "../catalogs/ServiceEditor";
import { StockUpdateDialog } from "../catalogs/StockUpdateDialog";
import { CatalogPage, interceptBridge, shownWorkspace } from "../catalogs/catalogPage.fixture";
import { ServiceZoneEditor } from "../catalogs/ZoneEditor";
import { ServiceZonesScreen } from "../catalogs/ZonesScreen";
import { newZoneForm } from "../catalogs/zoneForm";
import { BillingScreen } from "../documents/BillingScreen";
import { ReportsScreen } from "../documents/reports/ReportsScreen";
import { ClientEditor } from "../widgets/personEditor/ClientEditor";
import { EmployeesScreen } from "../people/EmployeesScreen";
import { RequestDetailsDialog } from "../requests/details/RequestDetailsDialog";
import { ServiceRequestEditor } from "../requests/editor/ServiceRequestEditor";
import { ScanPassDialog } from "../requests/record/ScanPassDialog";
import { MaterialRows } from "../requests/widgets/MaterialRows";
import { ChecklistCard } from "../requests/workOrder/ChecklistCard";
import type { WorkOrderForm } from "../requests/workOrder/workOrderForm";
import { WorkOrderDialog } from "../requests/workOrder/WorkOrderDialog";
import { bridgeDouble } from "../rules/transport/bridge.fixture";
import { clientToForm } from "../rules/people/clients";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import { planForm } from "../rules/schedule/maintenance";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { productToForm, type Product } from "../rules/catalogs/products";
import type { Workspace } from "../rules/state/workspace";
import { fixtureWorkspace, richWorkspace } from "../rules/workspace/workspace.fixture";
import { pageOf } from "../schedule/calendarPeriods";
import { CalendarPager } from "../schedule/CalendarPager";
import { calendarVisits } from "../schedule/calendarVisits";
import { MaintenancePlanEditor } from "../schedule/MaintenancePlanEditor";
import { MaintenancePlansScreen } from "../schedule/MaintenancePlansScreen";
import { ScheduleVisitDialog } from "../schedule/ScheduleVisitDialog";
import type { DialogProps } from "../screenContract/featureScreens";
import type { ScreenProps } from "../screenContract/screenProps";
import { AccountSection } from "../settings/AccountSection";
import { AppUpdatesSection } from "../settings/AppUpdatesSection";
import { AutomaticBackupsPanel } from "../widgets/backups/AutomaticBackupsPanel";
import { RestoreQuestion } from "../widgets/backups/RestoreQuestion";
import { SettingsScreen } from "../settings/SettingsScreen";
import { TextSizeSection } from "../settings/TextSizeSection";
import { useAppUpdates } from "../settings/useAppUpdates";
import { PASSWORD_FIELD_IDS, usePasswordChange } from "../settings/usePasswordChange";
import { useRestore } from "../widgets/backups/useRestore";
import { Dialog } from "../widgets/Dialog";
import { drawUnlessHidden } from "../widgets/drawn.fixture";
import { handFocusOnWhenDisabled } from "../widgets/focusHandOff";
import { DirectoryTable } from "../widgets/DirectoryTable";
import { Pagination } from "../widgets/Pagination";
import { PdfDownload } from "../widgets/PdfDownload";

beforeAll(drawUnlessHidden);

// The page's keeper of the focus of controls disabled while they hold it, as the application starts it.
let stopKeeper: () => void = () => undefined;
beforeAll(() => {
  stopKeeper = handFocusOnWhenDisabled(document);
});
afterAll(() => stopKeeper());

/** Work the row settles when it likes (its answer, or an Error for a refusal), counting how often it was started. */
function gate() {
  let settle: (answer: unknown) => void = () => undefined;
  const promise = new Promise<unknown>((done) => (settle = done)).then((answer) => {
    if (answer instanceof Error) throw answer;
    return answer;
  });
  const work = {
    starts: 0,
    settle: (answer: unknown) => settle(answer),
    run: () => {
      work.starts += 1;
      return promise;
    },
  };
  return work;
}

type Gate = ReturnType<typeof gate>;

const BACKUP_STATUS = { copies: [], customFolder: "", enabled: true, folder: "/data/backups/b1", frequencyHours: 24, keep: 30, lastError: "", lastSavedAt: null, nextCheck: null };
const COMPLETED_ORDER = { id: "o5", number: "WO-0005", status: "Completed", customerSnapshot: { name: "Kamal Silva" }, serviceName: "CCTV Check" };

const removers: Array<() => void> = [];
afterEach(() => {
  removers.splice(0).forEach((remove) => remove());
});

/**
 * A bridge whose commands (the backend's paths through `api_call`) answer from a table (a function gives each answer),
 * the `gated` one waiting on the row's gate. The workspace the client held from another row's bridge is forgotten.
 */
function bridgeOn(work: Gate, answers: Record<string, unknown>, gated?: string) {
  const target = window as { __QUORIN_IPC__?: unknown };
  dropHeldWorkspace();
  target.__QUORIN_IPC__ = {
    async invoke(command: string, args: { path?: string } = {}) {
      const name = command === "api_call" ? args.path ?? "" : command;
      if (name === gated) return work.run();
      const answer = answers[name];
      if (typeof answer === "function") return answer();
      if (name in answers) return answer;
      throw new Error(`Unknown command: ${name}`);
    },
  };
  removers.push(() => delete target.__QUORIN_IPC__, () => localStorage.clear(), dropHeldWorkspace);
}

const UPDATE_INFO = { available: true, version: "1.1.0", notes: "Faster reports." };

/** The settings page's hold on the update section, its first check answered at once. */
function UpdatesPage() {
  const updates = useAppUpdates("owner@quorin-e2e.org", async () => undefined);
  return (
    <main>
      <AppUpdatesSection updates={updates} version="1.0.0" language="en" draftDirty={false} notify={() => undefined} />
    </main>
  );
}

async function drawUpdates(work: Gate, gated: "updates" | "updates/install") {
  let checked = false;
  const check = () => (checked ? work.run() : ((checked = true), UPDATE_INFO));
  if (gated === "updates") bridgeOn(work, { updates: check });
  else bridgeOn(work, { updates: UPDATE_INFO }, gated);
  render(<UpdatesPage />);
  await screen.findAllByText("Faster reports.");
}

const BACKUP = { format: "quorin-kvt", version: 1, state: { schema: 1, settings: { name: "Galle Bakery" } } };

/** The settings page's restore question, asked about one backup. */
function RestorePage() {
  const restore = useRestore({ notify: () => undefined, restored: () => undefined });
  useEffect(() => restore.offer(BACKUP, "quorin-backup.json"), []);
  return <RestoreQuestion restore={restore} />;
}

/** A dialog of the application as the application draws it: its `action` and `save` are the row's work; its `run` marks the screen busy while that work goes on, then runs the task. */
function AppDialog({ Drawn, work, modal, state }: { Drawn: (props: DialogProps) => React.ReactNode; work: Gate; modal: DialogProps["modal"]; state: unknown }) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const run = async (task: () => Promise<unknown>) => {
    setError("");
    setBusy(true);
    try {
      await work.run();
      await task();
    } catch (failure) {
      setError((failure as Error).message);
    } finally {
      setBusy(false);
    }
  };
  const props = {
    modal,
    workspace: { state },
    run,
    busy,
    error,
    errorTurn: 0,
    action: () => work.run(),
    save: () => work.run(),
    open: () => undefined,
    close: () => undefined,
    notify: () => undefined,
    newRequest: () => undefined,
    translate: (label: string) => label,
  } as unknown as DialogProps;
  return <Drawn {...props} />;
}

/** The employees page on one of its views; a save of the people waits on the row's gate as it reads the stored workspace. */
function drawEmployees(work: Gate, view: string, answers: Record<string, unknown> = {}) {
  bridgeOn(work, answers, "workspace");
  const workspace = { id: "biz", email: "owner@quorin-e2e.org", state: fixtureWorkspace() } as unknown as Workspace;
  render(
    <main>
      <EmployeesScreen {...({ workspace, apply: () => undefined, storedNow: async () => workspace, notify: () => undefined } as unknown as ScreenProps)} />
    </main>,
  );
  fireEvent.click(screen.getByRole("button", { name: view }));
}

/** The maintenance plans, whose "Create Visit" waits on the row's gate; the work order it made opens in a dialog when `opens`. */
function MaintenancePlans({ work, opens = false }: { work: Gate; opens?: boolean }) {
  const [opened, setOpened] = useState<string | null>(null);
  const [workspace] = useState(() => ({ state: richWorkspace() }) as unknown as Workspace);
  const open = (_kind: string, order: unknown) => {
    if (opens) setOpened(String((order as { number: string }).number));
  };
  return (
    <main>
      <MaintenancePlansScreen workspace={workspace} action={() => work.run()} open={open} initialFilter="" />
      {opened && <Dialog title={`Work order · ${opened}`} close={() => setOpened(null)} />}
    </main>
  );
}

/** The settings page's account section, its password change filled in. */
function PasswordPage() {
  const password = usePasswordChange();
  return <AccountSection workspace={workspaceFixture()} password={password} draftDirty={false} logout={async () => undefined} />;
}

const focusedNow = () => document.activeElement as HTMLElement | null;

type Row = {
  name: string;
  /** Draws the caller with its work waiting on `work`; gives the control to press. */
  draw: (work: Gate) => Promise<HTMLElement>;
  /** How the owner starts the work on the focused control: Enter, unless told. */
  press?: (control: HTMLElement) => Promise<void>;
  /** Each answer the work may give; `focused` gives what has the focus after it, when not the control (gone with the work). */
  answers: Array<{ name: string; answer: () => unknown; focused?: () => HTMLElement }>;
};

const REFUSED = () => new Error("The work was refused.");
const SAVED_OR_REFUSED = [
  { name: "saved", answer: () => null },
  { name: "refused", answer: REFUSED },
];

const PRODUCT = { id: "p1", number: "PRD-0001", name: "Copper Pipe", unitOfMeasure: "Meter", availableStockMillis: 20_000, stockRevision: 3 } as Product;
const SCHEDULE_STATE = {
  clients: [{ id: "c1", name: "Galle Bakery" }],
  employees: [{ id: "e1", number: "EMP-0001", name: "Nimal Perera", active: true }],
  requests: [{ id: "r2", number: "REQ-0008", clientId: "c1", status: "New" }],
  orders: [],
};

/** The zones page with one zone, whose records' zones failed to store once: the gate holds each later try. */
async function drawZonesNotStored(work: Gate) {
  const state = fixtureWorkspace();
  const zone = { ...buildServiceZone({ name: "Hill Country", cities: ["Kandy"] }, null, []), number: "ZON-0001" };
  state.serviceZones = [zone];
  state.clients = state.clients.map((client) => ({ ...client, zoneId: zone.id, zoneName: zone.name }));
  const double = bridgeDouble(state);
  let refused = false;
  const remove = interceptBridge(double, async (command, args, pass) => {
    if (command !== "api_call" || args.path !== "db/commit-changes") return pass();
    if (!refused) {
      refused = true;
      throw "Database lock poisoned";
    }
    await work.run();
    return pass();
  });
  removers.push(remove);
  render(
    <main>
      <CatalogPage initial={await shownWorkspace(double)} Screen={ServiceZonesScreen} />
    </main>,
  );
  fireEvent.click(screen.getByRole("button", { name: "ZON-0001 Status: Active" }));
  fireEvent.click(screen.getByRole("menuitemradio", { name: "Inactive" }));
  await screen.findByRole("alert");
  return screen.getByRole("button", { name: "Try Again" });
}

/** A logo the company setup reads while the row's gate holds the read; its answer is the picture read, or a failure. */
function gatedLogoReader(work: Gate) {
  class GatedReader {
    result: unknown = null;
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    readAsDataURL() {
      work.run().then(
        (answer) => {
          this.result = answer;
          this.onload?.();
        },
        () => this.onerror?.(),
      );
    }
  }
  vi.stubGlobal("FileReader", GatedReader);
  removers.push(() => vi.unstubAllGlobals());
}

const ROWS: Row[] = [
  {
    name: "Back up now, whose whole panel is disabled",
    async draw(work) {
      bridgeOn(work, { "backups/status": BACKUP_STATUS }, "backups/run");
      render(<AutomaticBackupsPanel workspace={{ email: "owner@quorin-e2e.org", state: {} } as unknown as Workspace} notify={() => undefined} onRestore={() => undefined} />);
      await screen.findByText("Your first saved backup is ready to create");
      return screen.getByRole("button", { name: "Back up now" });
    },
    answers: [
      { name: "saved", answer: () => BACKUP_STATUS },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Download PDF",
    async draw(work) {
      bridgeOn(work, { save_quotation_pdf: null }, "generate_pdf");
      render(
        <main>
          <PdfDownload href="/api/quotation?id=r1" notify={() => undefined}>
            Download PDF
          </PdfDownload>
        </main>,
      );
      return screen.getByRole("button", { name: "Download PDF" });
    },
    answers: [
      { name: "save dialog closed", answer: () => ["QTN-0003.pdf", Array.from("%PDF-1.4\n%%EOF", (c) => c.charCodeAt(0))] },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Generate Invoice",
    async draw(work) {
      const workspace = { state: { settings: { currency: "LKR" }, clients: [], requests: [], orders: [COMPLETED_ORDER] } } as unknown as Workspace;
      render(<BillingScreen kind="invoices" workspace={workspace} open={() => undefined} action={() => work.run()} notify={() => undefined} />);
      return screen.getByRole("button", { name: "Generate Invoice" });
    },
    answers: [{ name: "refused", answer: REFUSED }],
  },
  {
    name: "Save Stock",
    async draw(work) {
      render(<StockUpdateDialog product={PRODUCT} close={() => undefined} save={() => work.run()} />);
      return screen.getByRole("button", { name: "Save Stock" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Save Zone",
    async draw(work) {
      const opened = { form: { ...newZoneForm([]), name: "Hill Country", cities: ["Kandy"] }, base: null };
      render(<ServiceZoneEditor opened={opened} reopen={async () => undefined} number="ZON-0001" zones={[]} stored={null} save={() => work.run()} close={() => undefined} />);
      return screen.getByRole("button", { name: "Save Zone" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Save Product, through the catalog editors' save",
    async draw(work) {
      const form = productToForm({ name: "Copper Pipe", description: "Half-inch copper pipe", unitPriceCents: 150_000 });
      render(<ProductEditor opened={{ form, base: null }} reopen={async () => undefined} number="PRD-0001" isNew close={() => undefined} save={() => work.run()} />);
      return screen.getByRole("button", { name: "Save Product" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Save Client, through the people editors' save",
    async draw(work) {
      const client = { ...fixtureWorkspace().clients[0], clientType: "Individual / Residential", nic: "199012345678", sameAsMain: true };
      const opened = { form: clientToForm(client), base: null };
      render(<ClientEditor opened={opened} reopen={async () => undefined} number="CLT-0001" state={{}} close={() => undefined} save={() => work.run()} />);
      return screen.getByRole("button", { name: /^Save Client/ });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Save Service",
    async draw(work) {
      render(<ServiceEditor opened={{ form: { name: "Split AC Full Service" }, base: null }} reopen={async () => undefined} number="SRV-0001" close={() => undefined} save={() => work.run()} />);
      // The editor gives its name field the focus once it has opened.
      await waitFor(() => expect(focusedNow()).toBe(screen.getByRole("textbox", { name: "Service Name" })));
      return screen.getByRole("button", { name: "Save Service" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Schedule Visit",
    async draw(work) {
      const visit = calendarVisits(SCHEDULE_STATE).find((candidate) => candidate.key === "requests:r2")!;
      const workspace = { state: SCHEDULE_STATE } as unknown as Workspace;
      render(<ScheduleVisitDialog visit={visit} date="2031-03-04" workspace={workspace} close={() => undefined} save={() => work.run()} />);
      return screen.getByRole("button", { name: "Schedule Visit" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Save Plan, on a maintenance plan",
    async draw(work) {
      const state = richWorkspace();
      const initial = planForm(state.maintenance[0]);
      render(<MaintenancePlanEditor initial={initial} reopen={async () => initial} state={state} close={() => undefined} save={() => work.run()} />);
      return screen.getByRole("button", { name: "Save Plan" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Create Visit, on the maintenance plans",
    async draw(work) {
      render(<MaintenancePlans work={work} />);
      return screen.getAllByRole("button", { name: "Create Visit" })[0];
    },
    answers: [
      { name: "created", answer: () => ({ id: "o9", number: "WO-0046" }) },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Check for updates",
    async draw(work) {
      await drawUpdates(work, "updates");
      return screen.getByRole("button", { name: "Check for updates" });
    },
    answers: [
      { name: "checked", answer: () => UPDATE_INFO },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Download and install, in its dialog",
    async draw(work) {
      await drawUpdates(work, "updates/install");
      fireEvent.click(screen.getByRole("button", { name: "Download and install" }));
      const dialog = await screen.findByRole("dialog", { name: "App updates" });
      return within(dialog).getByRole("button", { name: "Download and install" });
    },
    answers: [{ name: "refused", answer: REFUSED }],
  },
  {
    // A refusal that names a field gives the focus to that field instead.
    name: "Sign in to workspace",
    async draw(work) {
      bridgeOn(work, { "auth/device-status": OWNED_WITHOUT_MASTER }, "login");
      render(<SignInScreen themeSwitch={null} onLogin={() => undefined} />);
      const control = await screen.findByRole("button", { name: "Sign in to workspace" });
      fireEvent.change(screen.getByLabelText("Owner email address"), { target: { value: OWNER_EMAIL } });
      fireEvent.change(screen.getByLabelText("Portal password"), { target: { value: "portal-pass" } });
      return control;
    },
    answers: [
      { name: "signed in", answer: () => workspaceFixture() },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Save and continue, on the company profile",
    async draw(work) {
      bridgeOn(work, {}, "company/setup");
      const settings = { name: "Lanka Cool Services", address: "12 Galle Road", phone: "+94112345678" };
      render(<CompanySetup workspace={workspaceFixture({ needsCompanySetup: true }, settings)} done={() => undefined} logout={() => undefined} />);
      return screen.getByRole("button", { name: "Save and continue" });
    },
    answers: [
      { name: "saved", answer: () => workspaceFixture() },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Save settings",
    async draw(work) {
      const state = fixtureWorkspace();
      const settings = { ...state.settings };
      const page = { section: "", setSection: () => undefined, settings, setSettings: () => undefined, openedSettings: settings, restartDraft: () => undefined, theme: "light", setTheme: () => undefined, logout: async () => undefined, replayGuide: () => undefined };
      const props = { workspace: { ...workspaceFixture(), state }, notify: () => undefined, action: () => work.run(), apply: () => undefined, settingsPage: page };
      render(
        <main>
          <SettingsScreen {...(props as unknown as ScreenProps)} />
        </main>,
      );
      return screen.getByRole("button", { name: "Save settings" });
    },
    answers: [
      { name: "saved", answer: () => ({ ...fixtureWorkspace().settings }) },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    // A wrong current password gives the focus to that box instead.
    name: "Change password",
    async draw(work) {
      bridgeOn(work, {}, "password");
      render(<PasswordPage />);
      const typed = { current: "old secret", password: "new secret 1", confirm: "new secret 1" };
      for (const [key, value] of Object.entries(typed)) fireEvent.change(document.getElementById(PASSWORD_FIELD_IDS[key as keyof typeof typed])!, { target: { value } });
      return screen.getByRole("button", { name: "Change password" });
    },
    answers: [
      { name: "changed", answer: () => ({ ok: true }) },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Restore backup, in its question",
    async draw(work) {
      bridgeOn(work, {}, "backups/restore");
      render(<RestorePage />);
      fireEvent.click(screen.getByRole("checkbox", { name: "I have kept a backup and want to replace this workspace." }));
      return screen.getByRole("button", { name: "Restore backup" });
    },
    answers: [{ name: "refused", answer: REFUSED }],
  },
  {
    name: "Find client, on a scanned pass",
    async draw(work) {
      const state = { clients: [{ id: "c1", name: "Galle Bakery", passId: "PASS-0001" }] };
      render(<AppDialog Drawn={ScanPassDialog} work={work} modal={{ kind: "scanPass", data: { code: "PASS-0001" } }} state={state} />);
      // The code box takes the focus as the dialog opens.
      await waitFor(() => expect(focusedNow()?.id).toBe("scan-pass-code"));
      return screen.getByRole("button", { name: "Find client" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Update Quotation, on a stored request",
    async draw(work) {
      const state = richWorkspace();
      const request = { ...state.requests.find((candidate) => !candidate.orderId)!, employeeId: "emp" };
      render(<AppDialog Drawn={ServiceRequestEditor} work={work} modal={{ kind: "requests", data: request }} state={state} />);
      return screen.getByRole("button", { name: "Update Quotation" });
    },
    answers: [
      { name: "saved", answer: () => ({ id: "r1", number: "REQ-0001" }) },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Save Work Order",
    async draw(work) {
      const state = richWorkspace();
      const order = state.orders.find((candidate) => candidate.status === "Scheduled")!;
      render(<AppDialog Drawn={WorkOrderDialog} work={work} modal={{ kind: "orders", data: order }} state={state} />);
      fireEvent.click(screen.getByRole("button", { name: "Edit Work Order" }));
      return screen.getByRole("button", { name: "Save Work Order" });
    },
    answers: [{ name: "refused", answer: REFUSED }],
  },
  {
    name: "Continue to Work Order",
    async draw(work) {
      const state = richWorkspace();
      const request = state.requests.find((candidate) => !candidate.orderId)!;
      render(<AppDialog Drawn={RequestDetailsDialog} work={work} modal={{ kind: "request", data: request }} state={state} />);
      return screen.getByRole("button", { name: "Continue to Work Order" });
    },
    answers: SAVED_OR_REFUSED,
  },
  {
    name: "Generate CSV Report",
    async draw(work) {
      bridgeOn(work, {}, "save_export_file");
      render(
        <main>
          <ReportsScreen workspace={{ state: richWorkspace() } as unknown as Workspace} open={() => undefined} />
        </main>,
      );
      return screen.getByRole("button", { name: "Generate CSV Report" });
    },
    answers: [
      { name: "saved", answer: () => "/home/owner/report.csv" },
      { name: "save dialog closed", answer: () => null },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    name: "Save Workday, on the employees page's attendance",
    async draw(work) {
      drawEmployees(work, "HR & Attendance");
      fireEvent.click(screen.getByRole("button", { name: "Workday Settings" }));
      return screen.getByRole("button", { name: "Save Workday" });
    },
    answers: [{ name: "refused", answer: REFUSED }],
  },
  {
    name: "Clock In, on the employees page's attendance",
    async draw(work) {
      drawEmployees(work, "HR & Attendance");
      return screen.getAllByRole("button", { name: "Clock In" })[0];
    },
    answers: [{ name: "refused", answer: REFUSED }],
  },
  {
    name: "Add Role, on the employees page's roles",
    async draw(work) {
      drawEmployees(work, "Roles", { save_people_catalog: { revision: 2, view: "roles-view" } });
      fireEvent.change(screen.getByRole("textbox", { name: "New Role Name" }), { target: { value: "Site Supervisor" } });
      return screen.getByRole("button", { name: "Add Role" });
    },
    answers: [
      { name: "saved", answer: () => ({ id: "biz", email: "owner@quorin-e2e.org", revision: 1, view: "roles-view", state: fixtureWorkspace() }) },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    // Once the records' zones are stored the line goes, and with it the button: what stands in its place has the focus.
    name: "Try Again, on the zones page's line of records whose zones were not stored",
    draw: drawZonesNotStored,
    answers: [
      { name: "stored", answer: () => null, focused: () => screen.getByRole("searchbox", { name: "Search" }) },
      { name: "refused", answer: REFUSED },
    ],
  },
  {
    // A logo is chosen in the system's file dialog, not by a key: the choice it hands the page starts the read.
    name: "the logo, on the company profile",
    async draw(work) {
      gatedLogoReader(work);
      bridgeOn(work, {});
      render(<CompanySetup workspace={workspaceFixture({ needsCompanySetup: true })} done={() => undefined} logout={() => undefined} />);
      return screen.getByLabelText("Company logo (optional)");
    },
    // The box keeps the focus while the file dialog is open and has it when the choice arrives.
    press: async (control) => void fireEvent.change(control, { target: { files: [new File(["png"], "logo.png", { type: "image/png" })] } }),
    answers: [
      { name: "read", answer: () => "data:image/png;base64,cG5n" },
      { name: "unreadable", answer: REFUSED },
    ],
  },
];

describe("a control disabled while its work runs", () => {
  it.each(ROWS.flatMap((row) => row.answers.map(({ name, answer, focused }) => ({ ...row, answer, focused, label: `${row.name}, ${name}` }))))(
    "$label: the focus waits beside it, a second press starts nothing, and it has the focus back",
    async ({ draw, press, answer, focused }) => {
      const user = userEvent.setup();
      const work = gate();
      const control = await draw(work);
      control.focus();
      await (press ? press(control) : user.keyboard("{Enter}"));
      await waitFor(() => expect(control.matches(":disabled")).toBe(true));
      const waiting = focusedNow();
      expect(waiting).not.toBe(document.body);
      expect(waiting?.matches(":disabled")).toBe(false);
      expect(waiting?.contains(control)).toBe(true);
      expect(waiting?.getAttribute("aria-busy")).toBe("true");

      await user.keyboard("{Enter}");
      expect(focusedNow()).toBe(waiting);
      expect(work.starts).toBe(1);

      work.settle(answer());
      if (focused) {
        await waitFor(() => expect(focusedNow()).toBe(focused()));
        expect(control.isConnected).toBe(false);
      } else {
        await waitFor(() => expect(focusedNow()).toBe(control));
        expect(control.matches(":disabled")).toBe(false);
      }
      expect(waiting?.hasAttribute("aria-busy")).toBe(false);
    },
  );
});

describe("a dialog opened by a control that waited for the task opening it", () => {
  it.each(["{Escape}", "Close dialog"])("Create Visit's work order, closed by %s, gives the focus back to Create Visit", async (closeBy) => {
    const user = userEvent.setup();
    const work = gate();
    render(<MaintenancePlans work={work} opens />);
    const control = screen.getAllByRole("button", { name: "Create Visit" })[0];
    control.focus();
    await user.keyboard("{Enter}");
    work.settle({ id: "o9", number: "WO-0046" });
    const dialog = await screen.findByRole("dialog", { name: "Work order · WO-0046" });
    await waitFor(() => expect(focusedNow()).toBe(dialog));
    if (closeBy === "{Escape}") await user.keyboard(closeBy);
    else await user.click(within(dialog).getByRole("button", { name: closeBy }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await waitFor(() => expect(focusedNow()).toBe(control));
  });
});

describe("a status menu's choice, its button disabled while the page saves it", () => {
  it.each([
    { name: "saved", answer: () => ({ id: "biz", email: "owner@quorin-e2e.org", revision: 1, view: "people", state: fixtureWorkspace() }), focused: "the status button" },
    { name: "refused", answer: REFUSED, focused: "the choice, beside the message" },
  ])("an employee's status $name: the focus waits beside the button, never on the page body, then lands on $focused", async ({ answer, focused }) => {
    const user = userEvent.setup();
    const work = gate();
    drawEmployees(work, "Employees", { save_people_catalog: { revision: 2, view: "people" } });
    const button = screen.getByRole("button", { name: "EMP-0002 Status: Active" });
    button.focus();
    await user.keyboard("{Enter}");
    const menu = await screen.findByRole("menu", { name: "EMP-0002 Status" });
    await waitFor(() => expect(focusedNow()?.getAttribute("role")).toBe("menuitemradio"));
    await user.keyboard("{ArrowDown}");
    const choice = within(menu).getByRole("menuitemradio", { name: "Inactive" });
    expect(focusedNow()).toBe(choice);
    await user.keyboard("{Enter}");
    await waitFor(() => expect(button.matches(":disabled")).toBe(true));
    expect(focusedNow()).not.toBe(document.body);
    expect(focusedNow()?.matches(":disabled")).toBe(false);

    work.settle(answer());
    if (focused === "the status button") {
      await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
      await waitFor(() => expect(focusedNow()).toBe(button));
    } else {
      await within(menu).findByRole("alert");
      await waitFor(() => expect(focusedNow()).toBe(choice));
    }
    expect(button.matches(":disabled")).toBe(false);
  });
});

type CancelRow = {
  name: string;
  /** Draws the screen with its work running on the row's gate; gives the Cancel it offers meanwhile, and what tells that it was cancelled. */
  draw: (work: Gate, user: ReturnType<typeof userEvent.setup>) => Promise<{ cancel: HTMLElement; cancelled: () => boolean }>;
};

const CANCEL_ROWS: CancelRow[] = [
  {
    name: "Cancel download, in the update dialog",
    async draw(work, user) {
      let cancels = 0;
      bridgeOn(work, { updates: UPDATE_INFO, "updates/cancel": () => ((cancels += 1), { ok: true }) }, "updates/install");
      render(<UpdatesPage />);
      fireEvent.click(await screen.findByRole("button", { name: "Download and install" }));
      const dialog = await screen.findByRole("dialog", { name: "App updates" });
      within(dialog).getByRole("button", { name: "Download and install" }).focus();
      await user.keyboard("{Enter}");
      await waitFor(() => expect(focusedNow()).toBe(dialog));
      return { cancel: within(dialog).getByRole("button", { name: "Cancel download" }), cancelled: () => cancels === 1 };
    },
  },
  {
    name: "Cancel Google sign-in, given the focus by the program",
    async draw(work, user) {
      bridgeOn(work, { "auth/device-status": UNOWNED }, "google/start");
      render(<SignInScreen themeSwitch={null} onLogin={() => undefined} />);
      // The button stands disabled until the device's status is answered.
      const google = await screen.findByRole("button", { name: "Continue with Google" });
      await waitFor(() => expect(google.matches(":disabled")).toBe(false));
      google.focus();
      await user.keyboard("{Enter}");
      const cancel = await screen.findByRole("button", { name: "Cancel Google sign-in" });
      await waitFor(() => expect(focusedNow()).toBe(cancel));
      return { cancel, cancelled: () => screen.queryByText("Google sign-in cancelled.") !== null };
    },
  },
];

describe("a Cancel the screen offers while its work runs", () => {
  it.each(CANCEL_ROWS.flatMap((row) => ["{Enter}", " "].map((key) => ({ ...row, key, label: `${row.name}, by ${key === " " ? "Space" : "Enter"}` }))))(
    "$label: the press reaches it",
    async ({ draw, key }) => {
      const user = userEvent.setup();
      const work = gate();
      const { cancel, cancelled } = await draw(work, user);
      cancel.focus();
      await user.keyboard(key);
      await waitFor(() => expect(cancelled()).toBe(true));
    },
  );
});

/** Three entries, one page each where the pager shows one at a time. */
const THREE = ["Split AC", "Chiller", "VRF"];

function NumberedPager() {
  const [page, setPage] = useState(1);
  return <Pagination count={25} page={page} pages={3} change={setPage} />;
}

function CalendarList() {
  const [page, setPage] = useState(1);
  return <CalendarPager shown={pageOf(THREE, page, 1)} listName="Unscheduled" text={(key) => key} change={setPage} />;
}

function Checklist() {
  const [form, setForm] = useState({ checklist: THREE.map((text) => ({ text, done: false })) } as unknown as WorkOrderForm);
  const [shown, setShown] = useState(0);
  return <ChecklistCard form={form} change={setForm} shown={shown} show={setShown} />;
}

function Materials() {
  const [draft, setDraft] = useState<Record<string, unknown>>({ materialDraft: THREE.map((name) => ({ name, quantity: "1", unitPrice: "10.00" })) });
  const [shown, show] = useState(0);
  return <MaterialRows state={{}} draft={draft} change={setDraft} paged={{ shown, show }} />;
}

function TextSize() {
  const [draft, setDraft] = useState<Record<string, unknown>>({ zoom: 100 });
  const change = (key: string, value: unknown) => setDraft((held) => ({ ...held, [key]: value }));
  return <TextSizeSection kit={{ draft, t: (label) => label, language: "en", issues: [], disabled: false, change }} />;
}

const PAGERS = [
  { name: "the numbered pager", draw: () => render(<NumberedPager />), previous: "Previous", next: "Next", first: "1", last: "3" },
  {
    name: "a directory's pager",
    draw: () => render(<DirectoryTable rows={Array.from({ length: 25 }, (_, index) => ({ id: `r${index}` }))} columns={[{ label: "Id", value: (row) => row.id }]} />),
    previous: "Previous",
    next: "Next",
    first: "Next",
    last: "Previous",
  },
  { name: "a calendar list's pager", draw: () => render(<CalendarList />), previous: "Previous Visits · Unscheduled", next: "Next Visits · Unscheduled", first: "Next Visits · Unscheduled", last: "Previous Visits · Unscheduled" },
  { name: "the checklist's pager", draw: () => render(<Checklist />), previous: "Previous item", next: "Next item", first: "Next item", last: "Previous item" },
  { name: "the materials' pager", draw: () => render(<Materials />), previous: "Previous product", next: "Next product", first: "Next product", last: "Previous product" },
  { name: "text size's buttons", draw: () => render(<TextSize />), previous: "Make text smaller", next: "Make text larger", first: "Make text larger", last: "Make text smaller" },
];

describe("a pager's or a limit's button pressed to an end, where it disables itself", () => {
  it.each(PAGERS)("$name hands the focus to the nearest control that stays, at either end", async ({ draw, previous, next, first, last }) => {
    const user = userEvent.setup();
    draw();
    for (const [pressed, landed] of [
      [next, last],
      [previous, first],
    ]) {
      screen.getByRole("button", { name: pressed }).focus();
      while (!screen.getByRole("button", { name: pressed }).matches(":disabled")) {
        expect(focusedNow()).toBe(screen.getByRole("button", { name: pressed }));
        await user.keyboard("{Enter}");
      }
      expect(focusedNow()).toBe(screen.getByRole("button", { name: landed }));
    }
  });
});
