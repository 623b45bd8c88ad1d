// Opens pages for the tests, with or without the desktop bridge, and collects what
// went wrong in them: script errors, console errors and content-security-policy violations.
import { installBridge } from "./bridge.mjs";

/**
 * Opens `url` in a new page. With `backend`, the page runs as in the desktop shell.
 * `problems()` lists every error seen so far.
 */
export async function openPage(context, url, { backend = null, colorScheme = "light", reducedMotion = "no-preference" } = {}) {
  const page = await context.newPage();
  const seen = [];
  page.on("pageerror", (error) => seen.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") seen.push(`console error: ${message.text()}`);
  });
  await page.addInitScript(() => {
    document.addEventListener("securitypolicyviolation", (event) => {
      console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  if (backend) await installBridge(page, backend);
  await page.emulateMedia({ colorScheme, reducedMotion });
  const response = await page.goto(url, { waitUntil: "load" });
  return { page, response, problems: () => [...seen] };
}
