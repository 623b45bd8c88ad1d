// The frameless window's title bar and buttons, in the desktop shell and outside it.
import assert from "node:assert/strict";
import { openPage } from "../harness/pages.mjs";
import { createFakeBackend } from "../harness/fakeBackend.mjs";

async function openGallery({ browser, urls }, backend) {
  const opened = await openPage(browser.context, `${urls.gallery}/`, { backend });
  await opened.page.getByTestId("title-bar").waitFor();
  return opened;
}

/** Waits until the backend has seen `count` window commands: the bridge carries them asynchronously. */
async function settled(page, backend, count) {
  for (let tries = 0; tries < 50 && backend.windowCommands().length < count; tries += 1) await page.waitForTimeout(20);
}

export function register(test) {
  test("the window buttons send minimize, maximize and close", async (context) => {
    const backend = createFakeBackend();
    const { page, problems } = await openGallery(context, backend);
    try {
      const controls = page.getByRole("group", { name: "Window controls" });
      await controls.getByRole("button", { name: "Minimize" }).click();
      await controls.getByRole("button", { name: "Maximize" }).click();
      await controls.getByRole("button", { name: "Close" }).click();
      await settled(page, backend, 3);
      assert.deepEqual(backend.windowCommands(), ["window_minimize", "window_toggle_maximize", "window_close"]);
      assert.deepEqual(problems(), []);
    } finally {
      await page.close();
    }
  });

  test("a left press on the breadcrumb drags; right presses and presses on controls do not", async (context) => {
    const backend = createFakeBackend();
    const { page } = await openGallery(context, backend);
    try {
      const crumb = page.locator(".topbar .crumb");
      await crumb.click({ button: "right" });
      await page.getByRole("button", { name: "Guide" }).click();
      await page.getByRole("textbox", { name: "Title search" }).click();
      const box = await crumb.boundingBox();
      await page.mouse.move(box.x + 10, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.up();
      await settled(page, backend, 1);
      assert.deepEqual(backend.windowCommands(), ["window_start_drag"]);
    } finally {
      await page.close();
    }
  });

  test("a double click on the title bar toggles maximize, and not on its controls", async (context) => {
    const backend = createFakeBackend();
    const { page } = await openGallery(context, backend);
    try {
      await page.getByRole("button", { name: "Guide" }).dblclick();
      await page.locator(".topbar .crumb").dblclick();
      await settled(page, backend, 3);
      assert.deepEqual(backend.windowCommands(), ["window_start_drag", "window_start_drag", "window_toggle_maximize"]);
    } finally {
      await page.close();
    }
  });

  test("the bridge resolves answers and rejects with the command's own message", async (context) => {
    const backend = createFakeBackend();
    const { page } = await openGallery(context, backend);
    try {
      const answers = await page.evaluate(async () => {
        const ipc = window.__QUORIN_IPC__;
        const first = await ipc.invoke("window_toggle_maximize", {});
        const second = await ipc.invoke("window_toggle_maximize", {});
        const failure = await ipc.invoke("no_such_command", {}).then(
          () => "resolved",
          (error) => `${error instanceof Error}: ${error.message}`,
        );
        return [first, second, failure];
      });
      assert.deepEqual(answers, [true, false, "true: Unknown command: no_such_command"]);
    } finally {
      await page.close();
    }
  });

  test("outside the desktop shell no window buttons are drawn and the title bar sends nothing", async (context) => {
    const { page, problems } = await openGallery(context, null);
    try {
      assert.equal(await page.locator(".window-controls").count(), 0);
      assert.equal(await page.evaluate(() => "__QUORIN_IPC__" in window), false);
      await page.locator(".topbar .crumb").dblclick();
      assert.deepEqual(problems(), []);
    } finally {
      await page.close();
    }
  });
}
