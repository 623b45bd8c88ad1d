// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import type { ComponentType } from "react";
import { bridgeDouble } from "../rules/transport/bridge.fixture";
import type { JsonRecord } from "../rules/values/json";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import type { ScreenProps } from "../screenContract/screenProps";
import { CatalogPage, interceptBridge, shownWorkspace } from "./catalogPage.fixture";
import { CATALOG_SAVE_TIMEOUT_MS, PRODUCT_SAVE_TIMEOUT, REGISTRY_SAVE_TIMEOUT, SERVICE_SAVE_TIMEOUT } from "./catalogSaves";
import { EquipmentScreen } from "./EquipmentScreen";
import { ProductsScreen } from "./ProductsScreen";
import { ServicesScreen } from "./ServicesScreen";
import { ServiceZonesScreen } from "./ZonesScreen";

let removeBridge: () => void = () => undefined;
afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

type Page = {
  Screen: ComponentType<ScreenProps>;
  command: string;
  collection: string;
  open: string;
  /** Fills the new record's form in the open editor. */
  fill: (editor: HTMLElement) => void;
  save: string;
  idLabel: string;
  timeout: string;
};

const type = (field: HTMLElement, value: string) => fireEvent.change(field, { target: { value } });

const PAGES: Record<string, Page> = {
  services: {
    Screen: ServicesScreen,
    command: "save_service_catalog",
    collection: "services",
    open: "New Service",
    fill: (editor) => type(within(editor).getByPlaceholderText("ex: Split AC Full Service"), "Duct Cleaning"),
    save: "Save Service",
    idLabel: "Service ID",
    timeout: SERVICE_SAVE_TIMEOUT,
  },
  products: {
    Screen: ProductsScreen,
    command: "save_product_catalog",
    collection: "products",
    open: "Add Product",
    fill: (editor) => {
      type(within(editor).getByLabelText("Product Name"), "Copper Pipe");
      type(within(editor).getByLabelText("Description"), "Quarter inch");
      fireEvent.click(within(editor).getByRole("tab", { name: "Pricing & Stock" }));
      type(within(editor).getByLabelText("Selling Price"), "1200");
      fireEvent.click(within(editor).getByRole("tab", { name: "Product Details" }));
    },
    save: "Save Product",
    idLabel: "Product ID",
    timeout: PRODUCT_SAVE_TIMEOUT,
  },
  equipment: {
    Screen: EquipmentScreen,
    command: "save_registry",
    collection: "equipment",
    open: "Add Equipment",
    fill: (editor) => type(within(editor).getByLabelText("Equipment Name"), "Rooftop Heat Pump"),
    save: "Save Equipment",
    idLabel: "Equipment ID",
    timeout: REGISTRY_SAVE_TIMEOUT,
  },
  zones: {
    Screen: ServiceZonesScreen,
    command: "save_registry",
    collection: "serviceZones",
    open: "New Service Zone",
    fill: (editor) => {
      type(within(editor).getByRole("combobox", { name: "Mapped Cities / Towns" }), "Kandy");
      fireEvent.click(within(editor).getByRole("button", { name: "Add" }));
    },
    save: "Save Zone",
    idLabel: "Zone ID",
    timeout: REGISTRY_SAVE_TIMEOUT,
  },
};

/**
 * A page whose first save of the given command waits until the test answers
 * it, with the double that stores and the stored collection.
 */
async function pageWithHeldSave(page: Page) {
  const double = bridgeDouble(fixtureWorkspace());
  let answer: () => void = () => undefined;
  let first = true;
  removeBridge = interceptBridge(double, async (command, _args, pass) => {
    if (command === page.command && first) {
      first = false;
      await new Promise<void>((resolve) => (answer = resolve));
    }
    return pass();
  });
  const initial = await shownWorkspace(double);
  vi.useFakeTimers();
  render(<CatalogPage initial={initial} Screen={page.Screen} />);
  const stored = () => JSON.parse(double.storedText()) as Record<string, JsonRecord[]>;
  const settle = () => act(() => vi.advanceTimersByTimeAsync(10));
  return { double, answer: () => answer(), stored, settle };
}

describe("a catalog editor whose new record's save timed out and was stored late", () => {
  it.each(Object.keys(PAGES))("%s: shows the stored record's number and its next Save edits that record", async (name) => {
    const page = PAGES[name];
    const { double, answer, stored, settle } = await pageWithHeldSave(page);
    const before = stored()[page.collection]?.length ?? 0;
    fireEvent.click(screen.getAllByRole("button", { name: page.open })[0]);
    const editor = screen.getByRole("dialog");
    page.fill(editor);
    fireEvent.click(within(editor).getByRole("button", { name: page.save }));
    await act(() => vi.advanceTimersByTimeAsync(CATALOG_SAVE_TIMEOUT_MS));
    expect(screen.getAllByText(page.timeout).length).toBeGreaterThan(0);

    await act(async () => answer());
    await settle();
    const late = stored()[page.collection].at(-1) as JsonRecord;
    expect(stored()[page.collection]).toHaveLength(before + 1);
    expect((within(editor).getByLabelText(page.idLabel) as HTMLInputElement).value).toBe(late.number);

    fireEvent.click(within(editor).getByRole("button", { name: page.save }));
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(double.calls.filter((call) => call.command === page.command)).toHaveLength(2);
    expect(stored()[page.collection].map((record) => record.number)).toEqual([...(fixtureWorkspace()[page.collection as "services"] ?? []).map((record) => record.number), late.number]);
  });

  it("zones: stores the records' zones once the late answer has stored the zone, and a renamed zone saves", async () => {
    const { answer, stored, settle } = await pageWithHeldSave(PAGES.zones);
    fireEvent.click(screen.getAllByRole("button", { name: "New Service Zone" })[0]);
    const editor = screen.getByRole("dialog");
    PAGES.zones.fill(editor);
    fireEvent.click(within(editor).getByRole("button", { name: "Save Zone" }));
    await act(() => vi.advanceTimersByTimeAsync(CATALOG_SAVE_TIMEOUT_MS));
    await act(async () => answer());
    await settle();
    const zone = stored().serviceZones[0];
    expect(stored().clients[0]).toMatchObject({ zoneId: zone.id, zoneName: zone.name });

    type(within(editor).getByLabelText("Zone Name"), "Hill Country");
    fireEvent.click(within(editor).getByRole("button", { name: "Save Zone" }));
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(stored().serviceZones.map((entry) => [entry.id, entry.name])).toEqual([[zone.id, "Hill Country"]]);
    expect(stored().clients[0]).toMatchObject({ zoneId: zone.id, zoneName: "Hill Country" });
  });
});
