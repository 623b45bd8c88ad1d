// Benchmark of the service report renderer in Debian's chromium: a 30-page
// report with 4 large photos against a one-page report drawn in the same run.
// Prints the time per page of each and their ratio (near 1 means the cost
// grows with the pages and nothing else), the peak JavaScript heap while the
// long report is drawn, and the longest pause of a 16 ms timer during it: the
// pages are drawn with a pause between them, so the window keeps answering.
// Run: node bench/service_report.mjs
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { createServer } from "vite";
import { launchBrowser } from "../e2e/harness/browser.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "..");
const RUNS = 3;
const LONG_REPORT_LINES = 1_150;
const PHOTOS = 4;
const PHOTO_SIZE = { width: 4000, height: 3000 };

const blankPage = {
  name: "bench-page",
  configureServer(server) {
    server.middlewares.use("/bench.html", (_request, response) => {
      response.setHeader("Content-Type", "text/html; charset=utf-8");
      response.end("<!doctype html><meta charset=utf-8><title>Report bench</title>");
    });
  },
};

const server = await createServer({
  root,
  configFile: false,
  logLevel: "error",
  plugins: [blankPage],
  server: { host: "127.0.0.1", port: 0, hmr: false, watch: null },
});
await server.listen();
const address = server.httpServer.address();
const browser = await launchBrowser();

try {
  const page = await browser.context.newPage();
  await page.goto(`http://127.0.0.1:${address.port}/bench.html`);
  const result = await page.evaluate(
    async ({ runs, lines, photos, photoSize }) => {
      const { renderServiceReportPages } = await import("/web/requests/report/renderServiceReport.ts");
      const state = { settings: { name: "Cool Air", currency: "LKR", address: "5 Beach Rd, Galle" }, clients: [], sites: [], assets: [], employees: [], services: [], equipment: [] };
      const photo = (hue) => {
        const canvas = document.createElement("canvas");
        canvas.width = photoSize.width;
        canvas.height = photoSize.height;
        const context = canvas.getContext("2d");
        const gradient = context.createLinearGradient(0, 0, photoSize.width, photoSize.height);
        gradient.addColorStop(0, `hsl(${hue} 60% 40%)`);
        gradient.addColorStop(1, `hsl(${hue + 90} 60% 70%)`);
        context.fillStyle = gradient;
        context.fillRect(0, 0, photoSize.width, photoSize.height);
        return canvas.toDataURL("image/jpeg", 0.9);
      };
      const order = (findings, attachments) => ({
        id: "o", number: "WO-0001", status: "Completed", date: "2026-01-05", time: "09:00", duration: 60, serviceName: "AC Repair",
        findings, checklist: [], parts: [], photos: [], attachments,
      });
      const shortOrder = order("Cleaned the filters.", []);
      const longFindings = Array.from({ length: lines }, (_, i) => `Line ${i + 1}: checked the unit, cleaned the coils and tested the pressure.`).join("\n");
      const longOrder = order(longFindings, Array.from({ length: photos }, (_, i) => ({ id: `p${i}`, name: `photo-${i + 1}.jpg`, mime: "image/jpeg", attachmentData: photo(i * 60) })));

      const timed = async (subject, watch) => {
        let longestPause = 0;
        let last = performance.now();
        let peakHeap = performance.memory?.usedJSHeapSize ?? 0;
        const ticker = watch
          ? setInterval(() => {
              const now = performance.now();
              longestPause = Math.max(longestPause, now - last);
              last = now;
              peakHeap = Math.max(peakHeap, performance.memory?.usedJSHeapSize ?? 0);
            }, 16)
          : null;
        const start = performance.now();
        const pages = await renderServiceReportPages(state, subject, "Owner", () => {
          peakHeap = Math.max(peakHeap, performance.memory?.usedJSHeapSize ?? 0);
        });
        const elapsed = performance.now() - start;
        if (ticker) clearInterval(ticker);
        return { pages: pages.length, msPerPage: elapsed / pages.length, longestPause, peakHeap };
      };
      await timed(shortOrder, false);
      const best = (list) => list.reduce((a, b) => (a.msPerPage <= b.msPerPage ? a : b));
      const short = [];
      const long = [];
      for (let run = 0; run < runs; run++) {
        short.push(await timed(shortOrder, false));
        long.push(await timed(longOrder, true));
      }
      return { short: best(short), long: best(long), longestPause: Math.max(...long.map((r) => r.longestPause)), peakHeap: Math.max(...long.map((r) => r.peakHeap)) };
    },
    { runs: RUNS, lines: LONG_REPORT_LINES, photos: PHOTOS, photoSize: PHOTO_SIZE },
  );
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`service report, ${result.short.pages} page (baseline): ${ms(result.short.msPerPage)} per page`);
  console.log(`service report, ${result.long.pages} pages with ${PHOTOS} photos of ${PHOTO_SIZE.width}x${PHOTO_SIZE.height}: ${ms(result.long.msPerPage)} per page`);
  console.log(`ratio of time per page (long / baseline): ${(result.long.msPerPage / result.short.msPerPage).toFixed(2)}`);
  console.log(`peak JavaScript heap while drawing: ${(result.peakHeap / 1_048_576).toFixed(1)} MiB`);
  console.log(`longest pause of a 16 ms timer while drawing: ${ms(result.longestPause)}`);
} finally {
  await browser.close();
  await server.close();
}
