// Long names on the Maintenance page against the real test host, in every
// look: each plan's "Edit" and "Create Visit" stay drawn in view beside a long
// plan and client name, and the page never scrolls sideways.
import assert from "node:assert/strict";
import { rowActionsInReach } from "../fixtures/layoutChecks.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { addCatalog, addPlan, CLIENT, withRules } from "./scheduleSeed.mjs";
import { openSchedulePage } from "./scheduleSteps.mjs";

const LONG_CLIENT = "Ceylon Continental Hospitality Group Beachfront Resort And Conference Centre";
const LONG_PLAN = "Quarterly Rooftop Variable Refrigerant Flow Outdoor Condensing Unit And Chiller Plant Care";

export function register(test) {
  test("schedule: long plan and client names keep each plan's buttons in reach, in every look", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({
      seed: (state) =>
        withRules((rules) => {
          const service = addCatalog(state, rules);
          state.clients = state.clients.map((client) => (client.id === CLIENT.id ? { ...client, name: LONG_CLIENT } : client));
          addPlan(rules, state, service, { name: LONG_PLAN, nextDue: rules.colomboDate(Date.now()) });
          return state;
        }),
    });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "schedule");
      for (const look of LOOKS) {
        await showLook(page, session, look);
        await openSchedulePage(page, "Maintenance");
        await rowActionsInReach(page, page.locator(".maintenance-module table"), `Maintenance (${look.name})`);
        await shot("maintenance-long-names", look);
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
