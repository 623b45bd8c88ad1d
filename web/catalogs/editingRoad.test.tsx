// @vitest-environment jsdom
// Two windows on one store: the page's editor saves while another window has
// stored the same record. Each catalog editor takes the same road.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import type { ComponentType } from "react";
import { bridgeDouble } from "../rules/transport/bridge.fixture";
import type { JsonRecord } from "../rules/values/json";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import type { WorkspaceState } from "../rules/state/workspaceState";
import type { ScreenProps } from "../screenContract/screenProps";
import { CatalogPage, interceptBridge, shownWorkspace } from "./catalogPage.fixture";
import { EquipmentScreen } from "./EquipmentScreen";
import { ProductsScreen } from "./ProductsScreen";
import { ServicesScreen } from "./ServicesScreen";
import { ServiceZonesScreen } from "./ZonesScreen";

let removeBridge: () => void = () => undefined;
afterEach(() => removeBridge());

type Editor = {
  Screen: ComponentType<ScreenProps>;
  collection: "equipment" | "services" | "products" | "serviceZones";
  save: string;
  /** The field the owner edits, by its label, its key and the caption the refusal names it by. */
  label: string;
  field: string;
  named: string;
  /** Another field, which only the other window changes. */
  other: string;
};

const EDITORS: Record<string, Editor> = {
  equipment: { Screen: EquipmentScreen, collection: "equipment", save: "Save Equipment", label: "Equipment Name", field: "name", named: "Equipment Name", other: "manufacturer" },
  services: { Screen: ServicesScreen, collection: "services", save: "Save Service", label: "Service Name", field: "name", named: "Service Name", other: "notes" },
  products: { Screen: ProductsScreen, collection: "products", save: "Save Product", label: "Product Name", field: "name", named: "Product Name", other: "description" },
  zones: { Screen: ServiceZonesScreen, collection: "serviceZones", save: "Save Zone", label: "Zone Name", field: "name", named: "Zone Name", other: "notes" },
};

function opened(): WorkspaceState {
  const state = fixtureWorkspace();
  state.serviceZones = [buildServiceZone({ name: "Southern Coast", cities: ["Galle"] }, null, [])];
  state.products = state.products.map((product) => ({ ...product, description: "Stock item" }));
  return state;
}

// The page with the first record's editor open; `theirs` is what the other window then stores of that record.
async function editorWithOtherSave(editor: Editor, theirs: JsonRecord | null) {
  const double = bridgeDouble(opened());
  removeBridge = interceptBridge(double, (_command, _args, pass) => pass());
  render(<CatalogPage initial={await shownWorkspace(double)} Screen={editor.Screen} />);
  fireEvent.click(screen.getAllByRole("button", { name: "Edit" })[0]);
  const dialog = await screen.findByRole("dialog");
  const stored = () => JSON.parse(double.storedText()) as Record<string, JsonRecord[]>;
  const id = stored()[editor.collection][0].id;
  const list = stored()[editor.collection];
  double.storeElsewhere({
    ...stored(),
    [editor.collection]: theirs === null ? list.slice(1) : list.map((record) => (record.id === id ? { ...record, ...theirs } : record)),
  });
  const record = () => stored()[editor.collection].find((entry) => entry.id === id);
  const type = (value: string) => fireEvent.change(within(dialog).getByLabelText(editor.label), { target: { value } });
  const save = () => fireEvent.click(within(dialog).getByRole("button", { name: editor.save }));
  return { dialog, record, type, save };
}

describe.each(Object.keys(EDITORS))("the %s editor beside another window", (name) => {
  const editor = EDITORS[name];

  it("keeps both windows' changes of different fields", async () => {
    const page = await editorWithOtherSave(editor, { [editor.other]: "Stored elsewhere" });
    page.type("Mine");
    page.save();
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(page.record()).toMatchObject({ [editor.field]: "Mine", [editor.other]: "Stored elsewhere" });
  });

  it("refuses a field both changed, naming it; the second press stores the owner's choice and keeps the rest of the other save", async () => {
    const page = await editorWithOtherSave(editor, { [editor.field]: "Theirs", [editor.other]: "Stored elsewhere" });
    page.type("Mine");
    page.save();
    const refusal = await within(page.dialog).findByText(new RegExp(`^Another window changed ${editor.named} while you edited it`));
    expect(refusal.getAttribute("role")).toBe("alert");
    expect(within(page.dialog).getByRole("group", { name: "Changed in another window" }).textContent).toContain("Stored now: Theirs");
    const field = within(page.dialog).getByLabelText(editor.label) as HTMLInputElement;
    expect(field.value).toBe("Mine");
    await waitFor(() => expect(document.activeElement).toBe(field));
    expect(field.getAttribute("aria-describedby")).toBe(refusal.id);
    expect(page.record()).toMatchObject({ [editor.field]: "Theirs", [editor.other]: "Stored elsewhere" });

    page.save();
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(page.record()).toMatchObject({ [editor.field]: "Mine", [editor.other]: "Stored elsewhere" });
  });

  it("stores nothing for a record the other window deleted", async () => {
    const page = await editorWithOtherSave(editor, null);
    page.type("Mine");
    page.save();
    await within(page.dialog).findByText("Another window deleted this record while you edited it. Nothing was saved.");
    expect(page.record()).toBeUndefined();
  });

  it("saves 50 times in a row from one window with no refusal", async () => {
    const page = await editorWithOtherSave(editor, {});
    for (let time = 1; time <= 50; time += 1) {
      if (time > 1) fireEvent.click(screen.getAllByRole("button", { name: "Edit" })[0]);
      const dialog = await screen.findByRole("dialog");
      fireEvent.change(within(dialog).getByLabelText(editor.label), { target: { value: `Name ${time}` } });
      fireEvent.click(within(dialog).getByRole("button", { name: editor.save }));
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    }
    expect(page.record()).toMatchObject({ [editor.field]: "Name 50" });
  }, 180_000);
});
