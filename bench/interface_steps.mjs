// Benchmark of the processor time the built interface takes in Debian's
// chromium for the steps whose cost once grew with the workspace: the switch
// to the Billing page (its quotations), opening a work order from the Work
// Orders page, and a keystroke in the Clients and in the Reports search, at
// 100 and at 10,000 work orders against the real test host, beside a
// keystroke into a bare text field (the floor under any keystroke). Each step
// is traced from its input event to the frame painted once it shows, and
// timed by the page's main thread's own processor time (what the thread ran,
// not how long it waited for a processor on a busy machine), split into
// script (garbage collection included), style, layout, painting and the rest.
// The two workspaces are open side by side, each in a browser of its own, and
// each step is taken in one then the other in turn, so that a change of load
// weighs on both alike. Prints the median of each at both sizes and the
// 10,000/100 ratio of its total against the goal of 1.3, and of its script.
// Run: node bench/interface_steps.mjs (after `npm run build` and the native build)
import { access, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser } from "../e2e/harness/browser.mjs";
import { openPage } from "../e2e/harness/pages.mjs";
import { startStaticServer } from "../e2e/harness/server.mjs";
import { OWNER, startHostOn, startSignedInHost } from "../e2e/tests/fixtures/signedInHost.mjs";
import { median } from "./median.mjs";
import { syntheticWorkspaceMaker } from "./synthetic_workspace.mjs";
import { startModuleServer } from "./web_modules.mjs";

const ORDER_COUNTS = [100, 10_000];
const GROWTH_GOAL = 1.3;
const OPENINGS = 11;
// What a person types into a search, then takes back, key by key.
const TYPED = [..."colombo service", ...Array(15).fill("Backspace")];
const LONG_WAIT_MS = 120_000;
// The workspace's own work after the unlock (sharing its texts, checking it) is done well before this.
const SETTLE_MS = 10_000;

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "..");
// Times an armed event until the frame painted once the step shows (the real program's interaction bench's).
const HARNESS = await readFile(join(root, "bench/real_interaction.js"), "utf8");
const NAVIGATION = "[aria-label='Main Navigation']";
const groupButton = (group) => `${NAVIGATION} [data-guide='${group}']`;
const TRACED = ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel", "v8", "blink", "blink.user_timing"];
// The marks the page makes in the trace at the step's input event and once the step has shown.
const STEP_BEGUN = "quorin-bench-step-begun";
const STEP_SHOWN = "quorin-bench-step-shown";

// The kind of work of a traced event by its name; an event of no kind here is
// of its enclosing event's kind, or of the rest at the top.
const KINDS = new Map([
  ...["FunctionCall", "EventDispatch", "TimerFire", "FireAnimationFrame", "FireIdleCallback", "RunMicrotasks", "EvaluateScript",
    "v8.compile", "v8.compileModule", "v8.evaluateModule", "v8.execute", "V8.Execute", "v8.callFunction", "MinorGC", "MajorGC",
    "BlinkGC.AtomicPauseMarkEpilogue"].map((name) => [name, "script"]),
  ...["UpdateLayoutTree", "RecalculateStyles", "ParseAuthorStyleSheet"].map((name) => [name, "style"]),
  ...["Layout", "LocalFrameView::performLayout", "Blink.Layout.UpdateTime", "InlineNode::ShapeTextIncludingFirstLine"].map((name) => [name, "layout"]),
  ...["PrePaint", "Paint", "Layerize", "Commit", "UpdateLayer", "UpdateLayerTree", "PaintImage", "Decode Image", "Blink.Paint.UpdateTime",
    "Blink.PrePaint.UpdateTime", "PaintArtifactCompositor::Update", "Blink.CompositingInputs.UpdateTime"].map((name) => [name, "paint"]),
]);
const KIND_NAMES = ["script", "style", "layout", "paint", "rest"];

function kindOf(name, enclosing) {
  if (KINDS.has(name)) return KINDS.get(name);
  if (/^(V8\.GC|BlinkGC|CppGC)/.test(name)) return "script";
  return enclosing ?? "rest";
}

/**
 * The renderer main thread's processor time by kind of work, in milliseconds,
 * from the events of a trace: the tasks that ran from the step's input event
 * until it had shown, and nothing the trace holds before or after.
 */
function processorTimeByKind(events) {
  // The page's main thread is the busiest renderer main thread: a trace also names those of pages gone.
  const mains = new Set(
    events.filter((event) => event.ph === "M" && event.name === "thread_name" && event.args?.name === "CrRendererMain").map((event) => `${event.pid}:${event.tid}`),
  );
  const counts = new Map();
  for (const event of events) {
    const thread = `${event.pid}:${event.tid}`;
    if (mains.has(thread)) counts.set(thread, (counts.get(thread) ?? 0) + 1);
  }
  const main = [...counts].sort((a, b) => b[1] - a[1])[0]?.[0];
  const spans = [];
  const open = [];
  for (const event of events) {
    if (`${event.pid}:${event.tid}` !== main || event.tts === undefined) continue;
    if (event.ph === "X" && event.tdur !== undefined) spans.push({ name: event.name, start: event.ts, end: event.ts + event.dur, cpu: event.tdur });
    if (event.ph === "B") open.push(event);
    if (event.ph === "E" && open.length > 0) {
      const begun = open.pop();
      spans.push({ name: begun.name, start: begun.ts, end: event.ts, cpu: event.tts - begun.tts });
    }
  }
  const markedAt = (name) => events.find((event) => event.name === name && `${event.pid}:${event.tid}` === main)?.ts;
  const [begun, shown] = [markedAt(STEP_BEGUN), markedAt(STEP_SHOWN)];
  if (begun === undefined || shown === undefined) throw new Error("the trace lacks the step's marks");
  spans.sort((a, b) => a.start - b.start || b.end - a.end);
  const totals = Object.fromEntries(KIND_NAMES.map((kind) => [kind, 0]));
  const enclosing = [];
  let counted = false;
  for (const span of spans) {
    while (enclosing.length > 0 && enclosing.at(-1).end <= span.start) enclosing.pop();
    const parent = enclosing.at(-1);
    // A task counts whole when it ran during the step: the one of the input event began before its mark.
    if (!parent) counted = span.end >= begun && span.start <= shown;
    span.kind = kindOf(span.name, parent?.kind);
    if (counted) {
      totals[span.kind] += span.cpu / 1000;
      if (parent) totals[parent.kind] -= span.cpu / 1000;
    }
    enclosing.push(span);
  }
  return totals;
}

async function trace(cdp, work) {
  const events = [];
  const collect = ({ value }) => events.push(...value);
  cdp.on("Tracing.dataCollected", collect);
  await cdp.send("Tracing.start", { transferMode: "ReportEvents", traceConfig: { includedCategories: TRACED } });
  const result = await work();
  const complete = new Promise((done) => cdp.once("Tracing.tracingComplete", done));
  await cdp.send("Tracing.end");
  await complete;
  cdp.off("Tracing.dataCollected", collect);
  return { result, events };
}

/**
 * One step: the next `event` armed in the page, `act` done, and the page's
 * time until it showed; with the main thread's processor time by kind.
 */
async function timedStep({ page, cdp }, { event, kind, argument }, act) {
  // A collection due to the set-up or the step before is not this step's.
  await cdp.send("HeapProfiler.collectGarbage");
  await page.evaluate(
    ([armed, mark]) => {
      addEventListener(armed[0], () => performance.mark(mark), { capture: true, once: true });
      window.__quorinBench.arm(...armed);
    },
    [[event, kind, argument], STEP_BEGUN],
  );
  const { result, events } = await trace(cdp, async () => {
    await act();
    return page.evaluate(
      (mark) =>
        new Promise((done) => {
          const poll = () => {
            const taken = window.__quorinBench.take();
            if (taken.length === 0) {
              requestAnimationFrame(poll);
              return;
            }
            performance.mark(mark);
            done(taken[0]);
          };
          poll();
        }),
      STEP_SHOWN,
    );
  });
  if (result < 0) throw new Error(`the page never showed the step (${kind} ${argument ?? ""})`);
  return { shown: result, ...processorTimeByKind(events) };
}

/** A click at the middle of the element, as raw input: nothing of the driver's own runs in the page meanwhile. */
async function clickAt(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  return () => page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

async function openGroup(page, group) {
  await page.locator(groupButton(group)).click();
  await page.waitForFunction((selector) => document.querySelector(selector)?.getAttribute("aria-current") === "page", groupButton(group));
}

const keystroke = (side, index) => timedStep(side, { event: "keydown", kind: "frame" }, () => side.page.keyboard.press(TYPED[index]));

async function focusSearch(page, group, label) {
  await openGroup(page, group);
  await page.getByLabel(label, { exact: true }).focus();
}

const WORK_ORDER_TITLE = "Work order · ";

// Each step: how many times it is taken, what readies a page for it, one taking of it, and what puts the page back after.
const STEPS = [
  {
    name: "keystroke: a bare text field (the floor)",
    times: TYPED.length,
    ready: async (page) => (await page.evaluateHandle(() => window.__quorinBench.bare())).focus(),
    take: keystroke,
    after: (page) => page.evaluate(() => window.__quorinBench.restore()),
  },
  {
    name: "page switch: Billing (quotations)",
    times: OPENINGS,
    take: async (side) => {
      await openGroup(side.page, "equipment");
      const billing = groupButton("billing");
      return timedStep(side, { event: "click", kind: "current", argument: billing }, await clickAt(side.page, billing));
    },
  },
  {
    name: "open: work-order dialog",
    times: OPENINGS,
    ready: (page) => openGroup(page, "work"),
    take: async (side) => {
      const opener = await clickAt(side.page, "button:text-is('Open Work Order')");
      const sample = await timedStep(side, { event: "click", kind: "dialog", argument: WORK_ORDER_TITLE }, opener);
      const dialog = side.page.getByRole("dialog", { name: WORK_ORDER_TITLE });
      await dialog.getByRole("button", { name: "Close", exact: true }).click();
      await dialog.waitFor({ state: "detached" });
      return sample;
    },
  },
  { name: "keystroke: Search Clients", times: TYPED.length, ready: (page) => focusSearch(page, "clients", "Search Clients"), take: keystroke },
  { name: "keystroke: Search Report", times: TYPED.length, ready: (page) => focusSearch(page, "reports", "Search Report"), take: keystroke },
];

async function stateText(count) {
  const server = await startModuleServer();
  try {
    const syntheticWorkspace = await syntheticWorkspaceMaker((path) => server.ssrLoadModule(path));
    return JSON.stringify(syntheticWorkspace(count));
  } finally {
    await server.close();
  }
}

/** A browser showing the workspace of `count` work orders, unlocked and settled, with its page's trace session. */
async function openWorkspace(interfaceUrl, count) {
  const side = { count, folder: await mkdtemp(join(tmpdir(), "quorin-bench-steps-")) };
  try {
    side.session = await startSignedInHost({ folder: side.folder });
    await side.session.host.api("db/commit-state", { state: JSON.parse(await stateText(count)) });
    await side.session.host.close({ keepFolder: true });
    side.host = await startHostOn(side.session.portal, side.folder);
    side.browser = await launchBrowser();
    const { page, problems } = await openPage(side.browser.context, interfaceUrl, { backend: side.host, reducedMotion: "reduce" });
    Object.assign(side, { page, problems });
    await page.getByLabel("Master password", { exact: true }).fill(OWNER.master);
    await page.getByRole("button", { name: "Unlock workspace" }).click();
    await page.getByRole("heading", { name: "Daily overview" }).waitFor({ timeout: LONG_WAIT_MS });
    await page.evaluate(HARNESS);
    side.cdp = await page.context().newCDPSession(page);
    return side;
  } catch (error) {
    await closeWorkspace(side);
    throw error;
  }
}

async function closeWorkspace(side) {
  await side.browser?.close();
  await side.host?.close();
  await side.session?.close();
  await rm(side.folder, { recursive: true, force: true });
}

const total = (sample) => KIND_NAMES.reduce((sum, kind) => sum + sample[kind], 0);

function figures(samples) {
  const middle = (read) => median(samples.map(read));
  return { shown: middle((sample) => sample.shown), total: middle(total), ...Object.fromEntries(KIND_NAMES.map((kind) => [kind, middle((sample) => sample[kind])])) };
}

function report(name, samples) {
  const [small, large] = samples.map(figures);
  const cell = (count, f) =>
    `${count.toLocaleString("en")}: ${f.total.toFixed(1)} ms (${KIND_NAMES.map((kind) => `${kind} ${f[kind].toFixed(1)}`).join(", ")}), shown in ${f.shown.toFixed(0)} ms`;
  const ratio = large.total / small.total;
  console.log(`${name}\n  ${cell(ORDER_COUNTS[0], small)}\n  ${cell(ORDER_COUNTS[1], large)}`);
  const met = ratio <= GROWTH_GOAL ? "met" : "NOT met";
  console.log(`  10,000/100: ${ratio.toFixed(2)}x (goal ${GROWTH_GOAL}x) ${met}; its script ${(large.script / small.script).toFixed(2)}x`);
}

const dist = join(root, "dist");
await access(join(dist, "index.html")).catch(() => {
  throw new Error("the built interface is missing: run `npm run build` first");
});
const interfaceServer = await startStaticServer({ "/": dist });
const sides = [];
try {
  for (const count of ORDER_COUNTS) sides.push(await openWorkspace(`${interfaceServer.url}/`, count));
  // The workspace's own work after the unlock (sharing its texts, checking it) is done well before this.
  await sides[0].page.waitForTimeout(SETTLE_MS);
  console.log("the main thread's processor time of each step, median; and its time until shown (wall clock, disturbed by load)");
  for (const step of STEPS) {
    for (const side of sides) await step.ready?.(side.page);
    const samples = sides.map(() => []);
    for (let time = 0; time < step.times; time += 1) {
      for (const [index, side] of sides.entries()) samples[index].push(await step.take(side, time));
    }
    for (const side of sides) await step.after?.(side.page);
    report(step.name, samples);
  }
  for (const side of sides) if (side.problems().length > 0) throw new Error(`the page reported problems: ${side.problems().join("; ")}`);
} finally {
  for (const side of sides) await closeWorkspace(side);
  await interfaceServer.close();
}
