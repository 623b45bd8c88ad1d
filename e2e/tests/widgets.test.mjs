// The shared widgets driven by keyboard and mouse in the gallery.
import assert from "node:assert/strict";
import { openPage } from "../harness/pages.mjs";

async function openGallery({ browser, urls }, query = "", options = {}) {
  const opened = await openPage(browser.context, `${urls.gallery}/${query}`, options);
  await opened.page.getByTestId("dialogs").waitFor();
  return opened;
}

/** The accessible name of the focused element, or its tag when it has none. */
const focusedName = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    const label = active?.labels?.[0]?.firstChild?.textContent?.trim();
    return active?.getAttribute("aria-label") || label || active?.textContent?.trim() || active?.tagName.toLowerCase() || "";
  });

async function withPage(opened, run) {
  try {
    await run(opened.page);
    assert.deepEqual(opened.problems(), []);
  } finally {
    await opened.page.close();
  }
}

export function register(test) {
  test("a dialog traps Tab, closes on Escape and gives the focus back to its opener", async (context) => {
    await withPage(await openGallery(context), async (page) => {
      const opener = page.getByRole("button", { name: "Open work order" });
      await opener.click();
      const dialog = page.getByRole("dialog", { name: "Work Order WO-0007" });
      await dialog.waitFor();
      assert.equal(await page.evaluate(() => document.body.style.overflow), "hidden");
      assert.equal(await focusedName(page), "Work Order WO-0007");

      const order = [];
      for (let step = 0; step < 9; step += 1) {
        await page.keyboard.press("Tab");
        order.push(await focusedName(page));
      }
      assert.deepEqual(order, [
        "Close dialog",
        "Contact person",
        "Technician",
        "Show technician suggestions",
        "Duration (minutes)",
        "Findings",
        "Client details",
        "Save changes",
        "Close dialog",
      ], `Tab order: ${order.join(" → ")}`);
      await page.getByRole("button", { name: "Close dialog" }).focus();
      await page.keyboard.press("Shift+Tab");
      assert.equal(await focusedName(page), "Save changes");

      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached" });
      assert.equal(await page.evaluate(() => document.body.style.overflow), "");
      assert.equal(await focusedName(page), "Open work order");
      assert.equal(await page.getByTestId("dialog-closed-by").textContent(), "closed");
    });
  });

  test("nested dialogs close one at a time, innermost first", async (context) => {
    await withPage(await openGallery(context), async (page) => {
      await page.getByRole("button", { name: "Open work order" }).click();
      await page.getByRole("button", { name: "Client details" }).click();
      const card = page.getByRole("dialog", { name: "Client Details" });
      await card.waitFor();
      const terms = await card.locator("dt").allTextContents();
      assert.deepEqual(terms, ["Client", "Phone", "City", "Open visits"]);

      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      assert.equal(await focusedName(page), "Close", "Tab stays in the inner dialog");
      await page.keyboard.press("Escape");
      await card.waitFor({ state: "detached" });
      assert.equal(await page.getByRole("dialog").count(), 1);
      assert.equal(await focusedName(page), "Client details");
      await page.keyboard.press("Escape");
      await page.getByRole("dialog").waitFor({ state: "detached" });
    });
  });

  test("a search-select inside a dialog chooses with Enter and Escape closes only its list", async (context) => {
    await withPage(await openGallery(context), async (page) => {
      await page.getByRole("button", { name: "Open work order" }).click();
      const technician = page.getByRole("combobox", { name: "Technician" });
      await technician.click();
      await page.getByRole("listbox", { name: "Technician" }).waitFor();
      await page.keyboard.press("Escape");
      await page.getByRole("listbox").waitFor({ state: "detached" });
      assert.equal(await page.getByRole("dialog").count(), 1);

      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      assert.equal(await technician.inputValue(), "Ruwan Jayasuriya");
      assert.equal(await page.getByRole("dialog").count(), 1, "Enter did not submit the dialog's form");
    });
  });

  test("the city search-select filters, caps at 30, wraps with arrows and chooses by mouse", async (context) => {
    await withPage(await openGallery(context), async (page) => {
      const city = page.getByRole("combobox", { name: "City" });
      await city.click();
      const options = page.getByRole("listbox", { name: "City" }).getByRole("option");
      assert.equal(await options.count(), 30);
      await city.fill("gal");
      const names = await options.allTextContents();
      assert.ok(names.length > 0 && names.every((name) => name.toLowerCase().includes("gal")), names.join(", "));
      await page.keyboard.press("ArrowUp");
      assert.equal(await page.locator(".search-select-popup .highlighted").textContent(), names[names.length - 1]);

      const popup = page.locator(".search-select-popup");
      for (const [block, direction] of [["end", "up"], ["start", "down"]]) {
        await city.evaluate((input, where) => input.scrollIntoView({ block: where, behavior: "instant" }), block);
        await page.waitForFunction((expected) => document.querySelector(".search-select-popup")?.dataset.direction === expected, direction);
        const [inputBox, popupBox] = [await city.boundingBox(), await popup.boundingBox()];
        const placed = direction === "down" ? popupBox.y >= inputBox.y + inputBox.height : popupBox.y + popupBox.height <= inputBox.y;
        assert.ok(placed, `the list opens ${direction} from the box: ${JSON.stringify([inputBox, popupBox])}`);
      }

      await city.fill("galle");
      await options.filter({ hasText: /^Galle$/ }).click();
      assert.equal(await page.getByTestId("chosen-city").textContent(), "Chosen: Galle");
      assert.equal(await page.getByRole("status", { name: "Detected Service Zone" }).textContent(), "Zone B - South Coast");
      assert.equal(await city.evaluate((input) => input === document.activeElement), true);
    });
  });

  test("the directory table pages by ten and returns to page 1 when its search changes", async (context) => {
    await withPage(await openGallery(context), async (page) => {
      const section = page.getByTestId("directory");
      const pager = section.locator(".pagination").first();
      const headers = await section.getByRole("table", { name: "Work Orders" }).locator("th").allTextContents();
      assert.deepEqual(headers, ["WORK ORDER", "CLIENT", "STATUS", "NOTE"]);
      assert.match(await pager.textContent(), /^1–10 of 23.*1 \/ 3/);
      await pager.getByRole("button", { name: "Next" }).click();
      await pager.getByRole("button", { name: "Next" }).click();
      assert.match(await pager.textContent(), /^21–23 of 23.*3 \/ 3/);
      assert.equal(await pager.getByRole("button", { name: "Next" }).isDisabled(), true);
      await section.getByRole("textbox", { name: "Search orders" }).fill("Perera");
      assert.match(await pager.textContent(), /^1–5 of 5.*1 \/ 1/);

      const ownPager = section.locator(".pagination").nth(1);
      await ownPager.getByRole("button", { name: "3" }).click();
      assert.equal(await ownPager.getByRole("button", { name: "3" }).getAttribute("aria-current"), "page");
      assert.equal(await section.getByTestId("pager-rows").textContent(), "WO-0021, WO-0022, WO-0023");
    });
  });

  test("section tabs follow clicks, arrows, Home and End", async (context) => {
    await withPage(await openGallery(context), async (page) => {
      const chosen = page.getByTestId("chosen-section");
      await page.getByRole("tab", { name: "Sites" }).click();
      assert.equal(await chosen.textContent(), "Section: Sites");
      for (const [key, section] of [
        ["ArrowRight", "History"],
        ["ArrowRight", "Profile"],
        ["ArrowLeft", "History"],
        ["Home", "Profile"],
        ["End", "History"],
      ]) {
        await page.keyboard.press(key);
        assert.equal(await chosen.textContent(), `Section: ${section}`, `after ${key}`);
      }
    });
  });

  test("the theme switch changes every token at once, and the text scale sizes the body", async (context) => {
    await withPage(await openGallery(context, "?zoom=140"), async (page) => {
      const read = () =>
        page.evaluate(() => {
          const root = getComputedStyle(document.documentElement);
          return {
            bg: root.getPropertyValue("--bg").trim(),
            accent: root.getPropertyValue("--accent").trim(),
            scheme: root.colorScheme,
          };
        });
      assert.deepEqual(await read(), { bg: "#eaf0f7", accent: "#24578e", scheme: "light" });
      await page.getByRole("button", { name: "Dark" }).click();
      assert.deepEqual(await read(), { bg: "#1e232d", accent: "#a9d0ff", scheme: "dark" });
      const sizes = await page.evaluate(() => [
        getComputedStyle(document.body).fontSize,
        getComputedStyle(document.querySelector("h2")).fontSize,
      ]);
      assert.deepEqual(sizes, ["18.2px", "30.8px"]);
    });
  });

  test("with reduced motion asked for, dialogs appear without animation", async (context) => {
    await withPage(await openGallery(context, "", { reducedMotion: "reduce" }), async (page) => {
      await page.getByRole("button", { name: "Open work order" }).click();
      const animation = await page.getByRole("dialog").evaluate((dialog) => getComputedStyle(dialog).animationName);
      assert.equal(animation, "none");
    });
  });

  test("right-to-left languages lay out right to left", async (context) => {
    await withPage(await openGallery(context), async (page) => {
      const directions = await page.locator("tr[data-language]").evaluateAll((rows) =>
        rows.filter((row) => row.dir === "rtl").map((row) => row.dataset.language),
      );
      assert.deepEqual(directions, ["ar", "ur", "fa"]);
      assert.equal(await page.locator('tr[data-language="es"] td').nth(1).textContent(), "Perfil del negocio");
    });
  });
}
