// Loads the interface's TypeScript modules into a benchmark through Vite,
// without a browser: `load("/web/...ts")` gives a module's exports.
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { createServer } from "vite";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "..");

/** A module loader and the `close` that ends it. */
export async function interfaceModules() {
  const server = await createServer({
    root,
    configFile: false,
    logLevel: "error",
    server: { middlewareMode: true, hmr: false, watch: null },
    appType: "custom",
    resolve: { alias: { "@cities": resolve(root, "../shared/data/sri-lanka-cities.json") } },
  });
  return { load: (path) => server.ssrLoadModule(path), close: () => server.close() };
}
