// End-to-end tests of the interface in Debian's chromium. Builds the test-only
// widget gallery, serves it and the built interface on 127.0.0.1 with the
// production content-security policy, runs every suite and prints "N passed, N failed".
// E2E_ONLY=<part of a test name> runs only the matching tests.
import { mkdir, readdir, rm } from "node:fs/promises";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { build } from "vite";
import { launchBrowser } from "./harness/browser.mjs";
import { createRunner } from "./harness/runner.mjs";
import { startStaticServer } from "./harness/server.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const testsDir = resolve(repository, "e2e/tests");

/** Every suite under e2e/tests (any file ending .test.mjs, in sub-folders too), in path order. */
async function loadSuites() {
  const files = (await readdir(testsDir, { recursive: true })).filter((file) => file.endsWith(".test.mjs")).sort();
  return Promise.all(files.map((file) => import(pathToFileURL(join(testsDir, file)).href)));
}

const distDir = resolve(repository, "dist");
const galleryDir = resolve(repository, "build-e2e/gallery");
const screenshotDir = resolve(repository, "test-output/screenshots");

async function main() {
  await rm(screenshotDir, { recursive: true, force: true });
  await mkdir(screenshotDir, { recursive: true });
  await build({ configFile: resolve(repository, "e2e/gallery/vite.config.ts") });

  const interfaceServer = await startStaticServer({ "/": distDir });
  const galleryServer = await startStaticServer({ "/": galleryDir, "/branding/": resolve(repository, "web/branding") });
  const browser = await launchBrowser();
  try {
    const runner = createRunner({ only: process.env.E2E_ONLY ?? "" });
    for (const suite of await loadSuites()) suite.register(runner.test);
    return await runner.run({
      browser,
      distDir,
      screenshotDir,
      urls: { interface: interfaceServer.url, gallery: galleryServer.url },
    });
  } finally {
    await browser.close();
    await interfaceServer.close();
    await galleryServer.close();
  }
}

let outcome;
try {
  outcome = await main();
} catch (error) {
  console.log(`FAIL end-to-end setup\n     ${error?.stack ?? error}`);
  outcome = { passed: 0, failed: 1 };
}
console.log(`Screenshots: ${screenshotDir}`);
console.log(`${outcome.passed} passed, ${outcome.failed} failed`);
process.exit(outcome.failed === 0 ? 0 : 1);
