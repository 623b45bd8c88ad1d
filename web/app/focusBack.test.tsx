// @vitest-environment jsdom
// Every control disabled while the work it started runs, pressed by keyboard:
// while the work runs the focus waits on what holds the control, never on the
// page body or a disabled control, a second press lands there and starts
// nothing, and once the work is over, whatever its answer, the control has the
// focus back.
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Workspace } from "../rules/workspace";
import { AutomaticBackupsPanel } from "../settings/AutomaticBackupsPanel";
import { BillingScreen } from "../documents/BillingScreen";
import { drawUnlessHidden } from "../widgets/drawn.fixture";
import { PdfDownload } from "../widgets/PdfDownload";
import { ServiceEditor } from "../catalogs/ServiceEditor";
import { StockUpdateDialog } from "../catalogs/StockUpdateDialog";
import { ServiceZoneEditor } from "../catalogs/ZoneEditor";
import { newZoneForm } from "../catalogs/zoneForm";
import type { Product } from "../rules/products";
import { calendarVisits } from "../schedule/calendarVisits";
import { ScheduleVisitDialog } from "../schedule/ScheduleVisitDialog";

beforeAll(drawUnlessHidden);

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

/** A bridge whose commands (the backend's paths through `api_call`) wait on the row's gate. */
function bridgeOn(work: Gate, answers: Record<string, unknown>, gated: string) {
  const target = window as { __QUORIN_IPC__?: unknown };
  target.__QUORIN_IPC__ = {
    async invoke(command: string, args: { path?: string } = {}) {
      const name = command === "api_call" ? args.path ?? "" : command;
      if (name === gated) return work.run();
      if (name in answers) return answers[name];
      throw new Error(`Unknown command: ${name}`);
    },
  };
  removers.push(() => delete target.__QUORIN_IPC__);
}

const focusedNow = () => document.activeElement as HTMLElement | null;

type Row = {
  name: string;
  /** Draws the caller with its work waiting on `work`; gives the control to press. */
  draw: (work: Gate) => Promise<HTMLElement>;
  answers: Array<{ name: string; answer: () => unknown }>;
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
];

describe("a control disabled while its work runs", () => {
  it.each(ROWS.flatMap((row) => row.answers.map((answer) => ({ ...row, answer: answer.answer, label: `${row.name}, ${answer.name}` }))))(
    "$label: the focus waits beside it, a second press starts nothing, and it has the focus back",
    async ({ draw, answer }) => {
      const user = userEvent.setup();
      const work = gate();
      const control = await draw(work);
      control.focus();
      await user.keyboard("{Enter}");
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
      await waitFor(() => expect(focusedNow()).toBe(control));
      expect(control.matches(":disabled")).toBe(false);
      expect(waiting?.hasAttribute("aria-busy")).toBe(false);
    },
  );
});
