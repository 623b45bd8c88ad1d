// The built interface as the desktop program embeds it.
import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { CONTENT_SECURITY_POLICY } from "../harness/server.mjs";
import { openPage } from "../harness/pages.mjs";
import { createFakeBackend } from "../harness/fakeBackend.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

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
  /^licenses\/nlohmann-json\.txt$/,
];
const LICENCE_FILE = /^(licen[cs]e|copying|notice)/i;

async function packageJson(folder) {
  return JSON.parse(await readFile(join(folder, "package.json"), "utf8"));
}

/** The packages the interface's code can bundle: its dependencies and theirs, not the build's tools. */
async function runtimePackages() {
  const found = new Set();
  const pending = Object.keys((await packageJson(repository)).dependencies);
  while (pending.length > 0) {
    const name = pending.pop();
    if (found.has(name)) continue;
    found.add(name);
    pending.push(...Object.keys((await packageJson(join(repository, "node_modules", name))).dependencies ?? {}));
  }
  return [...found].sort();
}

async function filesUnder(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries.filter((entry) => entry.isFile()).map((entry) => relative(folder, join(entry.parentPath, entry.name)));
}

export function register(test) {
  test("the built interface is exactly the embedded files and a licence for each bundled package", async ({ distDir }) => {
    const files = await filesUnder(distDir);
    const notices = (await runtimePackages()).map((name) => `licenses/${name}.txt`);
    assert.equal(files.length, EMBEDDED_FILES.length + notices.length, `dist holds: ${files.sort().join(", ")}`);
    for (const pattern of EMBEDDED_FILES) {
      assert.ok(files.some((file) => pattern.test(file)), `no file matches ${pattern}`);
    }
    for (const notice of notices) assert.ok(files.includes(notice), `no ${notice}`);
  });

  // A package can carry more than one licence (libphonenumber-js: its code under MIT, its metadata under Apache-2.0).
  test("each bundled package's notice holds every licence file it carries", async ({ distDir }) => {
    for (const name of await runtimePackages()) {
      const folder = join(repository, "node_modules", name);
      const notice = await readFile(join(distDir, `licenses/${name}.txt`), "utf8");
      const licences = (await readdir(folder)).filter((file) => LICENCE_FILE.test(file));
      assert.ok(licences.length > 0, `${name} carries no licence file`);
      for (const file of licences) {
        assert.ok(notice.includes((await readFile(join(folder, file), "utf8")).trim()), `${name}: ${file} is not shipped`);
      }
    }
    const json = await readFile(join(distDir, "licenses/nlohmann-json.txt"), "utf8");
    assert.match(json, /Copyright \(c\) 2013-2022 Niels Lohmann/);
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
