import { defineConfig } from "vitest/config";
import type { Plugin } from "vite";
import react from "@vitejs/plugin-react";
import { readdirSync, readFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { join, resolve } from "node:path";

const here = fileURLToPath(new URL(".", import.meta.url));
const web = resolve(here, "web");

// Files served beside the interface bundle under fixed names, the licences of
// the city list and of the JSON library compiled into the program among them.
const staticFiles: Record<string, string> = {
  "splash.html": resolve(web, "splash/splash.html"),
  "branding/splash.css": resolve(web, "splash/splash.css"),
  "branding/quorin-kvt.png": resolve(web, "branding/quorin-kvt.png"),
  "branding/quorin-wordmark.svg": resolve(web, "branding/quorin-wordmark.svg"),
  "branding/quorin-wordmark-source.png": resolve(web, "branding/quorin-wordmark-source.png"),
  "licenses/sri-lanka-cities.txt": resolve(web, "rules/values/cityList/sri-lanka-cities.LICENSE.txt"),
  "licenses/nlohmann-json.txt": resolve(here, "desktop/notices/nlohmann-json.txt"),
};

function embeddedStaticFiles(): Plugin {
  return {
    name: "quorin-static-files",
    // Added after Vite's own processing so the links keep their fixed names.
    transformIndexHtml: {
      order: "post",
      handler: () => [
        { tag: "link", attrs: { rel: "icon", type: "image/png", href: "/branding/quorin-kvt.png" }, injectTo: "head-prepend" },
        { tag: "link", attrs: { rel: "stylesheet", href: "/branding/splash.css" }, injectTo: "head-prepend" },
      ],
    },
    generateBundle() {
      for (const [fileName, source] of Object.entries(staticFiles)) {
        this.emitFile({ type: "asset", fileName, source: readFileSync(source) });
      }
    },
  };
}

const PACKAGE_ROOT = /^.*[\\/]node_modules[\\/](?:@[^\\/]+[\\/])?[^\\/]+/;
const LICENCE_FILE = /^(licen[cs]e|copying|notice)/i;

// Each package whose code is in the bundle ships its licence files (all of
// them: a package can carry more than one, as for data under another licence)
// as licenses/<package>.txt.
function bundledNotices(): Plugin {
  return {
    name: "quorin-bundled-notices",
    apply: "build",
    generateBundle(_, bundle) {
      const roots = new Set<string>();
      for (const chunk of Object.values(bundle)) {
        if (chunk.type !== "chunk") continue;
        for (const id of chunk.moduleIds) {
          const root = PACKAGE_ROOT.exec(id);
          if (root && !id.startsWith("\0")) roots.add(root[0]);
        }
      }
      for (const root of roots) {
        const { name, version } = JSON.parse(readFileSync(join(root, "package.json"), "utf8"));
        const licences = readdirSync(root).filter((file) => LICENCE_FILE.test(file)).sort();
        if (licences.length === 0) this.error(`${name} carries no licence file to ship`);
        const texts = licences.map((file) => readFileSync(join(root, file), "utf8").trim());
        this.emitFile({
          type: "asset",
          fileName: `licenses/${name}.txt`,
          source: `${name} ${version}\n\n${texts.join("\n\n")}\n`,
        });
      }
    },
  };
}

export default defineConfig({
  root: web,
  publicDir: false,
  base: "/",
  plugins: [react(), embeddedStaticFiles(), bundledNotices()],
  build: {
    outDir: resolve(here, "dist"),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
    cssCodeSplit: false,
    rollupOptions: {
      output: {
        entryFileNames: "assets/index-[hash].js",
        assetFileNames: "assets/index-[hash][extname]",
      },
    },
  },
  test: {
    root: here,
    include: ["web/**/*.test.{ts,tsx}"],
    environment: "node",
    globals: true,
    // Component tests render whole screens in jsdom; a two-core machine busy
    // with the native build needs more than the default five seconds.
    testTimeout: 20_000,
    setupFiles: ["web/testSetup.ts"],
    // Half the cores, so that a machine already busy (a native build, other
    // test runs) still answers each worker as it starts: with one worker a
    // core, files there never start.
    maxWorkers: Math.max(1, Math.floor(availableParallelism() / 2)),
  },
});
