// Benchmark of the JavaScript heap the built interface keeps in Debian's
// chromium with a workspace of 10,000 work orders, against the real test host:
// on the unlock screen; once the master password has opened the workspace (the
// overview); after one service saved through the service editor; and after one
// work order saved through its editor, the first action after that catalog
// save: at once, and once the notice of the save has gone (the root's next
// render). The baseline, measured first
// in the same page, is the heap the same state text takes once parsed with
// JSON.parse and held. Every figure is the heap in use after a full garbage
// collection; each stage prints what it keeps beyond the unlock screen and its
// ratio to the baseline (1.0 means one parsed copy and nothing else). The
// page's bridge hands every answer over as JSON text that the page parses, as
// the desktop shell's does.
// HEAP_SNAPSHOTS=<folder> also writes a heap snapshot of each stage there.
// Run: node bench/interface_memory.mjs (after `npm run build` and the native build)
import { access, mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser } from "../e2e/harness/browser.mjs";
import { startStaticServer } from "../e2e/harness/server.mjs";
import { OWNER, startHostOn, startSignedInHost } from "../e2e/tests/fixtures/signedInHost.mjs";
import { syntheticWorkspaceMaker } from "./synthetic_workspace.mjs";
import { startModuleServer } from "./web_modules.mjs";

const ORDER_COUNT = 10_000;
const BENCH_SERVICE = { name: "Memory Bench Service", fee: "1000", minutes: "30" };
const BENCH_FINDINGS = "Cleaned the filters for the memory bench.";
const LONG_WAIT_MS = 120_000;

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "..");
const snapshotFolder = process.env.HEAP_SNAPSHOTS ?? "";

async function stateText() {
  const server = await startModuleServer();
  try {
    const syntheticWorkspace = await syntheticWorkspaceMaker((path) => server.ssrLoadModule(path));
    return JSON.stringify(syntheticWorkspace(ORDER_COUNT));
  } finally {
    await server.close();
  }
}

/** The heap in use after a full collection, in bytes; with HEAP_SNAPSHOTS, a snapshot of it too. */
async function retainedHeap(cdp, stage) {
  for (let pass = 0; pass < 3; pass += 1) await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = await cdp.send("Runtime.getHeapUsage");
  if (snapshotFolder) await writeSnapshot(cdp, join(snapshotFolder, `${stage}.heapsnapshot`));
  return usedSize;
}

async function writeSnapshot(cdp, path) {
  const chunks = [];
  const collect = ({ chunk }) => chunks.push(chunk);
  cdp.on("HeapProfiler.addHeapSnapshotChunk", collect);
  await cdp.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
  cdp.off("HeapProfiler.addHeapSnapshotChunk", collect);
  await writeFile(path, chunks.join(""));
}

/** Opens the interface with the desktop shell's bridge to `host`; `problems()` lists the page's errors. */
async function openAsTheProgram(context, url, host) {
  const page = await context.newPage();
  const seen = [];
  page.on("pageerror", (error) => seen.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") seen.push(`console error: ${message.text()}`);
  });
  await page.exposeBinding("__quorinBenchHost", async (_source, command, args) => {
    const answer = await host.invoke(command, args);
    return answer.ok ? { ok: true, text: JSON.stringify(answer.value) } : answer;
  });
  await page.addInitScript(() => {
    const invoke = (command, args) =>
      window.__quorinBenchHost(command, args ?? null).then((answer) => (answer.ok ? JSON.parse(answer.text) : Promise.reject(new Error(answer.error))));
    Object.defineProperty(window, "__QUORIN_IPC__", { value: Object.freeze({ invoke }), enumerable: false });
  });
  await page.emulateMedia({ reducedMotion: "reduce" });
  await page.goto(url, { waitUntil: "load" });
  return { page, problems: () => [...seen] };
}

async function unlock(page) {
  await page.getByLabel("Master password", { exact: true }).fill(OWNER.master);
  await page.getByRole("button", { name: "Unlock workspace" }).click();
  await page.getByRole("heading", { name: "Daily overview" }).waitFor({ timeout: LONG_WAIT_MS });
}

// The steps of the real journey's service save: a new fixed-rate service
// through the editor, until the screen says it is saved.
async function saveAService(page) {
  await page.getByRole("navigation", { name: "Main Navigation" }).locator('[data-guide="services"]').click();
  await page.getByRole("navigation", { name: "Services Sections" }).getByRole("button").nth(0).click();
  await page.getByRole("button", { name: "New Service" }).first().click();
  const editor = page.getByRole("dialog", { name: "New Service" });
  await editor.getByLabel("Service Name").fill(BENCH_SERVICE.name);
  await editor.getByRole("button", { name: "Fixed Rate" }).click();
  await editor.getByLabel("Standard Fee (Optional)").fill(BENCH_SERVICE.fee);
  await editor.getByLabel("Estimated Duration (Optional)").fill(BENCH_SERVICE.minutes);
  await editor.getByRole("button", { name: "Save Service" }).click();
  await page.getByText("Service Saved").waitFor({ timeout: LONG_WAIT_MS });
  await editor.waitFor({ state: "detached" });
}

// One workflow action: the findings of the overview's first recent work
// order saved through the work order editor.
async function saveAWorkOrder(page) {
  await page.getByRole("navigation", { name: "Main Navigation" }).locator('[data-guide="overview"]').click();
  await page.getByRole("region", { name: "Recent work orders" }).locator("button.recent-order").first().click();
  const dialog = page.getByRole("dialog", { name: /^Work order · / });
  await dialog.getByRole("button", { name: "Edit Work Order" }).click();
  await dialog.getByRole("tab", { name: "Work & Documents" }).click();
  await dialog.getByLabel("Findings / work completed").fill(BENCH_FINDINGS);
  await dialog.getByRole("button", { name: "Save Work Order" }).click();
  await dialog.waitFor({ state: "detached", timeout: LONG_WAIT_MS });
}

async function noticeGone(page) {
  await page.locator(".toast").filter({ hasText: "Work Order Saved" }).waitFor({ state: "detached", timeout: LONG_WAIT_MS });
}

// The same text parsed alone and held, with the text itself let go; measured
// on the unlock screen, where nothing else comes or goes meanwhile.
async function parsedAloneHeap(page, cdp, text) {
  const before = await retainedHeap(cdp, "before-parsed-alone");
  await page.evaluate((source) => {
    window.__benchParsedAlone = JSON.parse(source);
  }, text);
  const after = await retainedHeap(cdp, "parsed-alone");
  await page.evaluate(() => delete window.__benchParsedAlone);
  return after - before;
}

const dist = join(root, "dist");
await access(join(dist, "index.html")).catch(() => {
  throw new Error("the built interface is missing: run `npm run build` first");
});
const folder = await mkdtemp(join(tmpdir(), "quorin-bench-memory-"));
if (snapshotFolder) await mkdir(snapshotFolder, { recursive: true });
const interfaceServer = await startStaticServer({ "/": dist });
const browser = await launchBrowser();
let session = null;
let host = null;
try {
  const text = await stateText();
  session = await startSignedInHost({ folder });
  await session.host.api("db/commit-state", { state: JSON.parse(text) });
  await session.host.close({ keepFolder: true });
  host = await startHostOn(session.portal, folder);

  const { page, problems } = await openAsTheProgram(browser.context, `${interfaceServer.url}/`, host);
  const cdp = await page.context().newCDPSession(page);
  await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
  const parsed = await parsedAloneHeap(page, cdp, text);
  const heaps = { locked: await retainedHeap(cdp, "locked") };
  await unlock(page);
  heaps.open = await retainedHeap(cdp, "open");
  await saveAService(page);
  heaps.serviceSaved = await retainedHeap(cdp, "service-saved");
  await saveAWorkOrder(page);
  heaps.orderSaved = await retainedHeap(cdp, "order-saved");
  await noticeGone(page);
  heaps.noticeGone = await retainedHeap(cdp, "notice-gone");
  if (problems().length > 0) throw new Error(`the page reported problems: ${problems().join("; ")}`);

  const mb = (bytes) => `${(bytes / 1e6).toFixed(1).padStart(6)} MB`;
  console.log(`state: ${ORDER_COUNT.toLocaleString("en")} work orders, ${(text.length / 1e6).toFixed(1)} MB of JSON text`);
  console.log(`baseline: the state parsed alone and held ${mb(parsed)}`);
  console.log(`heap on the unlock screen              ${mb(heaps.locked)}`);
  const row = (name, bytes) => {
    const kept = bytes - heaps.locked;
    console.log(`${name.padEnd(38)} ${mb(bytes)}; beyond the unlock screen ${mb(kept)} (x${(kept / parsed).toFixed(2)} of the baseline)`);
  };
  row("heap with the workspace open", heaps.open);
  row("heap after one service saved", heaps.serviceSaved);
  row("heap after one work order saved", heaps.orderSaved);
  row("  and once its notice has gone", heaps.noticeGone);
} finally {
  await host?.close();
  await session?.close();
  await browser.close();
  await interfaceServer.close();
  await rm(folder, { recursive: true, force: true });
}
