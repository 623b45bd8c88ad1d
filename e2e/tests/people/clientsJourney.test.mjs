// The client screens against the real test host: a client with a contact and a
// picture is created, found again after the host restarts on the same data,
// and an invalid third contact's phone sends the editor to that field.
import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { TINY_PNG, arabic, darkTheme, goTo, shooter } from "./peopleSteps.mjs";

const ZONE = { id: "zone-hill", number: "ZON-0001", name: "Hill Country", cities: ["Kandy"], active: true, registryVersion: 1 };
const KNOWN = { id: "client-known", number: "CLT-0001", profileVersion: 1, clientType: "Commercial / Business", name: "Saman Kumara", companyName: "Lake Stores", nic: "199012345678", phone: "+94771112223", mobile: "+94771112223", email: "saman@lakestores.lk", addressLine1: "4 Temple Rd", addressLine2: "", city: "Kandy", contacts: [] };
const ORDER = { id: "order-1", number: "WO-0001", clientId: "client-known", date: "2026-03-02", serviceName: "AC Servicing", status: "Completed" };

function seed(state) {
  return { ...state, serviceZones: [ZONE], clients: [KNOWN], orders: [ORDER] };
}

// A 6 MB "photo" on disk: a path is handed to the browser directly, without copying the bytes over.
async function largeJpeg() {
  const folder = await mkdtemp(join(tmpdir(), "quorin-people-picture-"));
  const path = join(folder, "face.jpg");
  await writeFile(path, Buffer.alloc(6_000_000));
  return { path, remove: () => rm(folder, { recursive: true, force: true }) };
}

async function fillProfile(dialog) {
  const large = await largeJpeg();
  await dialog.getByLabel("Client Type").selectOption("Individual / Residential");
  await dialog.getByLabel("Full Name").fill("Nadeesha Fernando");
  await dialog.getByLabel("NIC Number").fill("951234567v");
  await dialog.getByLabel("Primary Number").fill("077 555 6666");
  await dialog.getByLabel("Client Picture File").setInputFiles(large.path);
  await dialog.getByText("Choose A PNG, JPG Or WebP Picture Up To 5 MB.").waitFor();
  await large.remove();
  await dialog.getByLabel("Client Picture File").setInputFiles({ name: "face.png", mimeType: "image/png", buffer: TINY_PNG });
  await dialog.getByRole("img", { name: "Client Picture Preview" }).waitFor();
}

async function fillAddressAndContacts(dialog) {
  await dialog.getByRole("button", { name: "Next Section" }).click();
  await dialog.getByLabel("Address Line 01", { exact: true }).fill("42 Galle Road");
  await dialog.getByLabel("City", { exact: true }).fill("Kandy");
  await dialog.getByText("Hill Country").first().waitFor();
  await dialog.getByRole("button", { name: "Next Section" }).click();
  const people = [["Ruwan Jayasinghe", "0712223334"], ["Kumari Silva", "0713334445"], ["Asanka Dias", "071 234 5"]];
  for (const [name, phone] of people) {
    await dialog.getByRole("button", { name: "Add Contact" }).click();
    await dialog.getByLabel("Contact Name").fill(name);
    await dialog.getByLabel("Mobile Phone").fill(phone);
  }
}

export function register(test) {
  test("people: clients created with a contact and a picture, found after a restart, an invalid contact phone focused", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await shooter(page, screenshotDir);
      await goTo(page, "clients");
      await page.getByRole("heading", { name: "Client Management" }).waitFor();
      const directory = page.getByRole("region", { name: "Client Directory" });
      assert.match(await directory.textContent(), /Hill Country/);
      await shot("clients-directory");

      await page.getByRole("button", { name: "New Client" }).click();
      const dialog = page.getByRole("dialog", { name: "New Client" });
      assert.equal(await dialog.getByLabel("Client ID").inputValue(), "CLT-0002");
      await fillProfile(dialog);
      await shot("clients-editor");
      await fillAddressAndContacts(dialog);
      // Seven digits pass the page's text check but are not a Sri Lankan number.
      await dialog.getByRole("tab", { name: "Profile" }).click();
      await dialog.getByRole("button", { name: "Save Client ✓" }).click();
      await dialog.getByRole("alert").filter({ hasText: "Enter A Valid Mobile Phone." }).waitFor();
      assert.equal(await page.evaluate(() => document.activeElement?.id), "person-contacts.2.phone");
      assert.match(await dialog.textContent(), /Contact 3 Of 3/);
      await shot("clients-editor-contact-issue", "narrow");
      await dialog.getByLabel("Mobile Phone").fill("0714445556");
      await dialog.getByRole("button", { name: "Save Client ✓" }).click();
      await dialog.waitFor({ state: "detached" });
      await page.getByText("Client Saved").first().waitFor();

      const stored = (await session.host.workspace()).state.clients.find((client) => client.name === "Nadeesha Fernando");
      assert.equal(stored.number, "CLT-0002");
      assert.equal(stored.nic, "951234567V");
      assert.equal(stored.phone, "+94775556666");
      assert.deepEqual(stored.contacts.map((contact) => contact.phone), ["+94712223334", "+94713334445", "+94714445556"]);
      assert.ok(stored.profilePhoto.startsWith("data:image/png;base64,"));
      assert.equal(stored.zoneName, "Hill Country");
      assert.deepEqual(problems(), []);
      await page.close();

      await session.restart();
      const reopened = await openWorkspace(browser, urls, session);
      const again = reopened.page;
      await darkTheme(again);
      const shotDark = await shooter(again, screenshotDir);
      await goTo(again, "clients");
      await again.getByLabel("Search Clients").fill("071 444 5556");
      const rows = again.getByRole("table", { name: "Clients" }).locator("tbody tr");
      assert.equal(await rows.count(), 1);
      assert.match(await rows.first().textContent(), /Nadeesha Fernando/);
      await shotDark("clients-directory-dark", "narrow");
      await shotDark("clients-directory-dark");
      await rows.first().getByRole("button", { name: "Edit" }).click();
      const editor = again.getByRole("dialog", { name: "Edit Client" });
      await editor.getByRole("tab", { name: "Contacts" }).click();
      await shotDark("clients-editor-dark");
      await editor.getByRole("button", { name: "Cancel" }).click();
      await again.getByLabel("Search Clients").fill("");
      await again.getByRole("button", { name: "CLT-0001" }).click();
      const details = again.getByRole("dialog", { name: "Client Details" });
      assert.match(await details.textContent(), /Lake Stores/);
      await shotDark("clients-details-dark");
      await details.getByRole("button", { name: "View Work Order History" }).click();
      const history = again.getByRole("table", { name: "Client Work Orders" });
      assert.match(await history.textContent(), /WO-0001/);
      await shotDark("clients-history-dark");
      assert.deepEqual(reopened.problems(), []);
      await again.close();
    } finally {
      await session.close();
    }
  });

  test("people: clients right to left", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed: (state) => arabic(seed(state)) });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await shooter(page, screenshotDir);
      assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl");
      await goTo(page, "clients");
      await page.getByRole("region", { name: "Client Directory" }).waitFor();
      await shot("clients-directory-rtl", "narrow");
      await shot("clients-directory-rtl");
      await page.getByRole("button", { name: "Edit" }).first().click();
      await page.getByRole("dialog", { name: "Edit Client" }).getByRole("tab", { name: "Address" }).click();
      await shot("clients-editor-rtl", "narrow");
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
