// Zones stored while the records' zones could not be: the page says the zones
// were saved, and trying again stores only the records' zones. Looked at in
// light, dark and right to left, narrow and wide.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo, shooter, useTheme } from "./catalogSteps.mjs";

const NOT_STORED = "Service Zones Saved, But The Zones Of Clients, Sites, Employees, Requests And Work Orders Could Not Be Updated.";
const SIZES = { wide: { width: 1440, height: 960 }, narrow: { width: 900, height: 650 } };

function seedFor(language) {
  const zoneId = randomUUID();
  return (state) => {
    state.settings = { ...state.settings, language };
    state.serviceZones = [{ id: zoneId, number: "ZON-0001", name: "Hill Country", cities: ["Kandy"], notes: "", active: true, registryVersion: 1 }];
    state.clients = [{ id: randomUUID(), number: "CLT-0001", name: "Kamal Silva", city: "Kandy", phone: "+94771234567", zoneId, zoneName: "Hill Country" }];
    return state;
  };
}

// The host, with its next commit of changes refused as a locked store would refuse it.
function failingOnce(host) {
  let refuse = true;
  return {
    invoke(cmd, args, dialog) {
      if (refuse && cmd === "api_call" && args?.path === "db/commit-changes") {
        refuse = false;
        return Promise.resolve({ ok: false, error: "database is locked" });
      }
      return host.invoke(cmd, args, dialog);
    },
  };
}

export function register(test) {
  test("catalogs: zones stored without the records' zones say so, and only the records' zones are stored again", async ({ browser, urls, screenshotDir }) => {
    for (const language of ["en", "ar"]) {
      const session = await startSignedInHost({ seed: seedFor(language) });
      try {
        const { page, problems } = await openWorkspace(browser, urls, { host: failingOnce(session.host) });
        await page.setViewportSize(SIZES.wide);
        const shot = await shooter(page, screenshotDir);
        await goTo(page, "Service Zones");
        await page.getByRole("button", { name: /^ZON-0001 .*: / }).click();
        await page.getByRole("menuitemradio").nth(1).click();
        const alert = page.getByRole("alert").filter({ hasText: NOT_STORED });
        await alert.waitFor();
        let { state } = await session.host.workspace();
        assert.equal(state.serviceZones[0].active, false, "the zones are stored");
        assert.equal(state.clients[0].zoneName, "Hill Country", "the records' zones are not");
        const variants = language === "ar" ? ["rtl"] : ["light", "dark"];
        for (const variant of variants) {
          if (variant === "dark") await useTheme(page, "dark");
          for (const [size, viewport] of Object.entries(SIZES)) {
            await page.setViewportSize(viewport);
            await shot(`zones-records-not-zoned-${variant}-${size}`);
          }
        }
        const saves = session.host.calls.length;
        // The alert holds the message alone; "Try Again" stands beside it, so that it keeps the focus when the message is said anew.
        await alert.locator("xpath=..").getByRole("button").click();
        await alert.waitFor({ state: "detached" });
        assert.deepEqual(session.host.calls.slice(saves).map((call) => call.args?.path ?? call.cmd), ["db/commit-changes"]);
        ({ state } = await session.host.workspace());
        assert.ok(!state.clients[0].zoneName, "the client leaves the inactive zone");
        assert.deepEqual(problems(), []);
        await page.close();
      } finally {
        await session.close();
      }
    }
  });
}
