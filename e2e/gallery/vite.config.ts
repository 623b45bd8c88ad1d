import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { resolve } from "node:path";

// The widget gallery is a test-only page: built apart from the interface, never shipped.
const here = fileURLToPath(new URL(".", import.meta.url));
const repository = resolve(here, "../..");

export default defineConfig({
  root: here,
  publicDir: false,
  base: "/",
  plugins: [react()],
  build: {
    outDir: resolve(repository, "build-e2e/gallery"),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
  },
  logLevel: "warn",
});
