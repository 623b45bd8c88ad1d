// A new service zone whose save outlasts the five-second wait, then stores:
// the open editor shows the stored zone's number, its next Save edits that
// zone (a rename included) instead of refusing its own name and cities, and
// the client in the zone's city carries the zone in the store.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo, shooter } from "./catalogSteps.mjs";

const TIMEOUT = "The Local Save Could Not Finish. Try Again.";

function seed(state) {
  state.clients = [{ id: randomUUID(), number: "CLT-0001", name: "Lighthouse Hotel", city: "Galle", phone: "+94771234567" }];
  return state;
}

/** The host, with the first registry save held until `answer` is called. */
function holdingFirstRegistrySave(host) {
  let answer = () => undefined;
  const held = new Promise((resolve) => (answer = resolve));
  let first = true;
  return {
    answer: () => answer(),
    backend: {
      async invoke(cmd, args, dialog) {
        if (cmd === "save_registry" && first) {
          first = false;
          await held;
        }
        return host.invoke(cmd, args, dialog);
      },
    },
  };
}

/** Waits until `condition` holds, asking again every 100 ms, for at most 30 seconds. */
async function until(condition, description) {
  const deadline = Date.now() + 30_000;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`never: ${description}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export function register(test) {
  test("catalogs: a zone stored after its save's wait ran out is edited, not refused, and zones its client", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const holding = holdingFirstRegistrySave(session.host);
      const { page, problems } = await openWorkspace(browser, urls, { host: holding.backend });
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      await goTo(page, "Service Zones");
      await page.getByRole("button", { name: "New Service Zone" }).first().click();
      const editor = page.getByRole("dialog", { name: "New Service Zone" });
      await editor.getByRole("combobox", { name: "Mapped Cities / Towns" }).fill("Galle");
      await editor.getByRole("button", { name: "Add", exact: true }).click();
      await editor.getByRole("button", { name: "Remove Galle" }).waitFor();
      await editor.getByRole("button", { name: "Save Zone" }).click();
      await editor.getByRole("alert").filter({ hasText: TIMEOUT }).waitFor();

      holding.answer();
      const zoneId = editor.getByLabel("Zone ID");
      await page.waitForFunction((input) => input.value === "ZON-0001", await zoneId.elementHandle());
      const stored = async () => (await session.host.workspace()).state;
      const [late] = (await stored()).serviceZones;
      assert.equal(late.number, "ZON-0001");
      await until(async () => (await stored()).clients[0].zoneId === late.id, "the late store zones the client in its city");
      await shot("zones-late-store-editor");

      await editor.getByLabel("Zone Name").fill("Southern Coast");
      await editor.getByRole("button", { name: "Save Zone" }).click();
      await editor.waitFor({ state: "detached" });
      const after = await stored();
      assert.deepEqual(after.serviceZones.map((zone) => [zone.id, zone.number, zone.name]), [[late.id, "ZON-0001", "Southern Coast"]]);
      assert.equal(after.clients[0].zoneName, "Southern Coast");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });
}
