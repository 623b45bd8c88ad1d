// The built interface as the desktop program embeds it.
import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";
import { join, relative } from "node:path";
import { CONTENT_SECURITY_POLICY } from "../harness/server.mjs";
import { openPage } from "../harness/pages.mjs";
import { createFakeBackend } from "../harness/fakeBackend.mjs";

const EMBEDDED_FILES = [
  /^index\.html$/,
  /^assets\/index-[\w-]+\.js$/,
  /^assets\/index-[\w-]+\.css$/,
  /^splash\.html$/,
  /^branding\/splash\.css$/,
  /^branding\/quorin-kvt\.png$/,
  /^branding\/quorin-wordmark\.svg$/,
  /^branding\/quorin-wordmark-source\.png$/,
  /^licenses\/sri-lanka-cities\.txt$/,
];

async function filesUnder(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries.filter((entry) => entry.isFile()).map((entry) => relative(folder, join(entry.parentPath, entry.name)));
}

export function register(test) {
  test("the built interface is exactly the nine embedded files", async ({ distDir }) => {
    const files = await filesUnder(distDir);
    assert.equal(files.length, EMBEDDED_FILES.length, `dist holds: ${files.sort().join(", ")}`);
    for (const pattern of EMBEDDED_FILES) {
      assert.ok(files.some((file) => pattern.test(file)), `no file matches ${pattern}`);
    }
  });

  // A browser decodes an embedded bitmap whole, whatever part of it the image shows.
  test("the wordmark embeds only the part of its bitmap that it shows", async ({ distDir }) => {
    const svg = await readFile(join(distDir, "branding/quorin-wordmark.svg"), "utf8");
    const [, shownWidth, shownHeight] = svg.match(/viewBox="[\d.]+ [\d.]+ ([\d.]+) ([\d.]+)"/);
    const images = [...svg.matchAll(/href="data:image\/png;base64,([^"]+)"/g)];
    assert.equal(images.length, 1);
    const png = Buffer.from(images[0][1], "base64");
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [Number(shownWidth), Number(shownHeight)]);
  });

  for (const shell of ["desktop shell", "plain browser"]) {
    test(`the interface page starts under the production security policy (${shell})`, async ({ browser, urls }) => {
      const backend = shell === "desktop shell" ? createFakeBackend() : null;
      const { page, response, problems } = await openPage(browser.context, `${urls.interface}/`, { backend });
      try {
        assert.equal(response.headers()["content-security-policy"], CONTENT_SECURITY_POLICY);
        // The splash shows until the first answer; without a signed-in workspace the sign-in page follows.
        await page.locator(".startup-splash, .kvt-login").first().waitFor();
        const styled = await page.evaluate(() => getComputedStyle(document.body).getPropertyValue("--family-radius").trim());
        assert.equal(styled, "26px", "the interface stylesheet is applied");
        assert.deepEqual(problems(), []);
      } finally {
        await page.close();
      }
    });
  }
}
