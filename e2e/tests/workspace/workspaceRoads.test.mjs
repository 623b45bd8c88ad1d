// The two roads of a change against the real backend: the same random steps
// (workflow actions, preference changes, catalogs saved through the client or
// stored behind its back) sent as changes by the interface's own client to one
// host, and as whole states to another, starting from the same seeded
// workspace. Every step ends the same way on both, the stored workspace states
// are identical, and the client never holds, as of the host's revision, a
// state the host does not store.
import assert from "node:assert/strict";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { openPage } from "../../harness/pages.mjs";
import { startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const SEEDS = [1, 2, 3];
const STEPS = 60;
const PENDING_CHANGES = { QUORIN_HOST_PENDING_CHANGES_FROM_BYTES: "0", QUORIN_HOST_MAX_PENDING_CHANGES: "6" };

/** The page script: workspaceRoads.ts as one classic script that sets `window.roads`. */
async function pageScript() {
  const output = await build({
    configFile: false,
    logLevel: "silent",
    build: { write: false, minify: false, lib: { entry: resolve(repository, "e2e/tests/workspace/workspaceRoads.ts"), formats: ["iife"], name: "roads" } },
  });
  const [bundle] = Array.isArray(output) ? output : [output];
  return bundle.output.find((chunk) => chunk.type === "chunk").code;
}

/**
 * One bridge for the page, its calls sent to the host of the road last chosen
 * with `use_host`, which answers how many changes were sent since it was last called.
 */
function switchedBackend(hosts) {
  let road = "changes";
  let sent = 0;
  return {
    invoke(command, args) {
      if (command !== "use_host") {
        if (args?.path === "db/commit-changes") sent += 1;
        return hosts[road].invoke(command, args);
      }
      road = args.road;
      const value = sent;
      sent = 0;
      return Promise.resolve({ ok: true, value });
    },
  };
}

export function register(test) {
  test("workspace roads: random steps sent as changes and as whole states store identical workspaces", async ({ browser }) => {
    const { fixtureWorkspace } = await importTypeScript("web/rules/workspace/workspace.fixture.ts");
    const script = await pageScript();
    for (const seed of SEEDS) {
      const first = fixtureWorkspace();
      const seedState = () => structuredClone(first);
      // Every commit of changes is kept pending, up to six, whatever the state's size.
      const changes = await startSignedInHost({ seed: seedState, env: PENDING_CHANGES });
      const whole = await startSignedInHost({ seed: seedState });
      try {
        assert.deepEqual((await changes.host.workspace()).state, (await whole.host.workspace()).state);
        const { page, problems } = await openPage(browser.context, "about:blank", { backend: switchedBackend({ changes: changes.host, whole: whole.host }) });
        try {
          await page.clock.setFixedTime(new Date());
          await page.addScriptTag({ content: script });
          const { differences, stored } = await page.evaluate(([from, count]) => window.roads.runSequence(from, count), [seed, STEPS]);
          assert.deepEqual(differences, [], `seed ${seed}: ${differences.join("\n")}`);
          assert.deepEqual((await changes.host.workspace()).state, (await whole.host.workspace()).state, `seed ${seed}`);
          const sent = changes.host.calls.filter((call) => call.args?.path === "db/commit-changes").length;
          assert.ok(stored >= 10 && sent >= stored, `seed ${seed}: ${stored} steps stored, ${sent} changes sent`);
          const catalogChanges = changes.host.calls.filter((call) => call.cmd.startsWith("save_") && call.args?.changes !== undefined).length;
          assert.ok(catalogChanges > 0, `seed ${seed}: no catalog was saved as changes`);
          // Read again from the store alone, its pending changes applied.
          const restarted = await changes.restart();
          assert.deepEqual((await restarted.workspace()).state, (await whole.host.workspace()).state, `seed ${seed}, restarted`);
          assert.deepEqual(problems(), []);
        } finally {
          await page.close();
        }
      } finally {
        await changes.close();
        await whole.close();
      }
    }
  });
}
