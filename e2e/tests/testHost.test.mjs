// The link to a test-host process, checked against a stand-in that speaks the same JSON lines.
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";
import { startTestHost } from "../harness/testHost.mjs";
import { openPage } from "../harness/pages.mjs";

const STAND_IN = fileURLToPath(new URL("./fixtures/standInHost.mjs", import.meta.url));

export function register(test) {
  test("the test-host link matches answers to calls by id, in any order", async () => {
    const host = startTestHost(process.execPath, [STAND_IN]);
    try {
      const slow = host.invoke("slow", {});
      const echo = host.invoke("echo", { path: "workspace", body: null });
      assert.deepEqual(await echo, { ok: true, value: { path: "workspace", body: null } });
      assert.deepEqual(await slow, { ok: true, value: "slow" });
      assert.deepEqual(await host.invoke("nope", {}), { ok: false, error: "Unknown command: nope" });
    } finally {
      await host.close();
    }
  });

  test("a test host that stops fails the calls still waiting and every later call", async () => {
    const host = startTestHost(process.execPath, [STAND_IN]);
    const waiting = host.invoke("slow", {});
    const stopping = host.invoke("exit", {});
    assert.deepEqual(await waiting, { ok: false, error: "The test host stopped (exit code 3)" });
    assert.deepEqual(await stopping, { ok: false, error: "The test host stopped (exit code 3)" });
    assert.deepEqual(await host.invoke("echo", {}), { ok: false, error: "The test host stopped (exit code 3)" });
  });

  test("a page's bridge reaches the test host and gets its answers and messages", async ({ browser, urls }) => {
    const host = startTestHost(process.execPath, [STAND_IN]);
    const { page } = await openPage(browser.context, `${urls.gallery}/`, { backend: host });
    try {
      const answers = await page.evaluate(async () => {
        const ipc = window.__QUORIN_IPC__;
        const echoed = await ipc.invoke("echo", { path: "auth/device-status" });
        const failure = await ipc.invoke("missing", {}).catch((error) => error.message);
        return [echoed, failure];
      });
      assert.deepEqual(answers, [{ path: "auth/device-status" }, "Unknown command: missing"]);
    } finally {
      await page.close();
      await host.close();
    }
  });
}
