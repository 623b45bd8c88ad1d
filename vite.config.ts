import { defineConfig } from "vitest/config";
import type { Plugin } from "vite";
import react from "@vitejs/plugin-react";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { resolve } from "node:path";

const here = fileURLToPath(new URL(".", import.meta.url));
const web = resolve(here, "web");

// Files served beside the interface bundle under fixed names, the city list's
// licence among them.
const staticFiles: Record<string, string> = {
  "splash.html": resolve(web, "splash/splash.html"),
  "branding/splash.css": resolve(web, "splash/splash.css"),
  "branding/quorin-kvt.png": resolve(web, "branding/quorin-kvt.png"),
  "branding/quorin-wordmark.svg": resolve(web, "branding/quorin-wordmark.svg"),
  "branding/quorin-wordmark-source.png": resolve(web, "branding/quorin-wordmark-source.png"),
  "licenses/sri-lanka-cities.txt": resolve(web, "rules/cityList/sri-lanka-cities.LICENSE.txt"),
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

export default defineConfig({
  root: web,
  publicDir: false,
  base: "/",
  plugins: [react(), embeddedStaticFiles()],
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
  },
});
