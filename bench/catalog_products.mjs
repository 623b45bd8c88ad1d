// Benchmark of the products screen's search: a search typed one keystroke at a
// time over 5,000 products. First the directory's filter alone, against a
// baseline measured in the same run (a bare name filter over the same
// products); then the whole screen drawn in jsdom, each keystroke flushed
// through React until the table shows its rows, against the same screen with
// 50 products. Target: under 50 ms a keystroke at 5,000 products.
// Run: node bench/catalog_products.mjs
import { JSDOM } from "jsdom";
import { startModuleServer } from "./web_modules.mjs";

const TARGET_MS = 50;
const LARGE = 5_000;
const SMALL = 50;
const TYPED = "prd-4 camera 12";

const dom = new JSDOM("<!doctype html><html><body></body></html>", { pretendToBeVisual: true });
for (const key of ["window", "document", "navigator", "HTMLElement", "HTMLInputElement", "Node", "getComputedStyle", "requestAnimationFrame", "cancelAnimationFrame", "CSS"]) {
  if (dom.window[key] !== undefined) globalThis[key] = dom.window[key];
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const server = await startModuleServer();

try {
  const load = (path) => server.ssrLoadModule(path);
  const React = await import("react");
  const { createRoot } = await import("react-dom/client");
  const { ProductsScreen } = await load("/web/catalogs/ProductsScreen.tsx");
  const { buildProduct } = await load("/web/rules/catalogs/products.ts");
  const { productRows, NO_PRODUCT_FILTERS } = await load("/web/catalogs/productRows.ts");
  const { defaultWorkspaceState } = await load("/web/rules/state/workspaceState.ts");

  const template = buildProduct({ name: "Camera", description: "Part", sellingPrice: "8000", availableStock: "3", lowStockAlert: "5" }, null, []);
  function workspaceOf(count) {
    const state = defaultWorkspaceState({ businessName: "Bench", businessType: "CCTV", email: "b@b.lk", phone: "", ownerName: "Owner" }, "owner");
    state.products = Array.from({ length: count }, (_, i) => ({ ...template, id: `p-${i}`, number: `PRD-${String(i + 1).padStart(4, "0")}`, name: `Camera ${i}` }));
    return { id: "bench", email: "b@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false };
  }

  const valueSetter = Object.getOwnPropertyDescriptor(dom.window.HTMLInputElement.prototype, "value").set;
  async function perKeystroke(count) {
    const host = document.createElement("div");
    document.body.append(host);
    const screenRoot = createRoot(host);
    const props = { workspace: workspaceOf(count), apply: () => undefined, notify: () => undefined, initialFilter: "", openOrder: () => undefined };
    await React.act(async () => screenRoot.render(React.createElement(ProductsScreen, props)));
    const search = host.querySelector('input[type="search"]');
    const times = [];
    for (let round = 0; round < 3; round += 1) {
      for (let length = 0; length <= TYPED.length; length += 1) {
        const started = performance.now();
        await React.act(async () => {
          valueSetter.call(search, TYPED.slice(0, length));
          search.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
        });
        if (round > 0) times.push(performance.now() - started);
      }
    }
    await React.act(async () => screenRoot.unmount());
    host.remove();
    times.sort((a, b) => a - b);
    return { median: times[Math.floor(times.length / 2)], p90: times[Math.floor(times.length * 0.9)] };
  }

  const prefixes = Array.from({ length: TYPED.length + 1 }, (_, length) => TYPED.slice(0, length));
  function filterTime(filter) {
    const times = [];
    for (let round = 0; round < 5; round += 1) {
      for (const prefix of prefixes) {
        const started = performance.now();
        filter(prefix);
        if (round > 0) times.push(performance.now() - started);
      }
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  }
  const products = workspaceOf(LARGE).state.products;
  const baseline = filterTime((text) => products.filter((product) => product.name.toLowerCase().includes(text)));
  const directory = filterTime((text) => productRows(products, { ...NO_PRODUCT_FILTERS, search: text }, "Products"));
  console.log(`directory filter, one keystroke over ${LARGE} products: ${directory.toFixed(3)} ms; bare name filter ${baseline.toFixed(3)} ms; ratio ${(directory / baseline).toFixed(1)}`);

  const small = await perKeystroke(SMALL);
  const large = await perKeystroke(LARGE);
  console.log(`products screen, one keystroke of the search: ${SMALL} products ${small.median.toFixed(2)} ms, ${LARGE} products ${large.median.toFixed(2)} ms (90th percentile ${large.p90.toFixed(2)} ms)`);
  console.log(`ratio ${LARGE}/${SMALL}: ${(large.median / small.median).toFixed(1)}`);
  console.log(`a keystroke at ${LARGE} products: ${large.median.toFixed(1)} ms (target ${TARGET_MS} ms) ${large.median < TARGET_MS ? "met" : "NOT MET"}`);
} finally {
  await server.close();
}
