// The interface's TypeScript modules for the node benchmarks, loaded through
// a Vite server without a page, with the city list the rules read.
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { createServer } from "vite";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "..");

/** A server whose `ssrLoadModule("/web/…")` gives a module of the interface; close it when done. */
export function startModuleServer() {
  return createServer({
    root,
    configFile: false,
    logLevel: "error",
    server: { middlewareMode: true, hmr: false, ws: false, watch: null },
    appType: "custom",
  });
}
