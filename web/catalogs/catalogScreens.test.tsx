// @vitest-environment jsdom
import { fireEvent, render, screen, within } from "@testing-library/react";
import type { Workspace } from "../rules/state/workspace";
import { buildEquipment } from "../rules/catalogs/equipment";
import { buildProduct } from "../rules/catalogs/products";
import { buildService } from "../rules/catalogs/services";
import { defaultWorkspaceState } from "../rules/state/workspaceState";
import type { ScreenProps } from "../screenContract/screenProps";
import { EquipmentScreen } from "./EquipmentScreen";
import { ProductsScreen } from "./ProductsScreen";
import { ServicesScreen } from "./ServicesScreen";

// A business currency that is not a three-letter code must not break the pages:
// their money always carries LKR.
function props(initialFilter = ""): ScreenProps {
  const state = defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "a@b.lk", phone: "", ownerName: "Owner" }, "owner");
  state.settings = { ...state.settings, currency: "Sri Lankan rupees" };
  state.products = [
    { ...buildProduct({ name: "Camera", description: "Part", sellingPrice: "8000", availableStock: "3", lowStockAlert: "5" }, null, []), number: "PRD-0001" },
    { ...buildProduct({ name: "Cable", description: "Part", sellingPrice: "120", availableStock: "40" }, null, []), number: "PRD-0002" },
  ];
  state.services = [{ ...buildService({ name: "AC Service", standardFee: "4500", estimatedDuration: "90" }, null, []), number: "SRV-0001" }];
  const workspace = { id: "biz", email: "a@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false } as Workspace;
  return { workspace, apply: () => undefined, storedNow: async () => workspace, notify: () => undefined, initialFilter, openOrder: () => undefined } as unknown as ScreenProps;
}

describe("catalog pages", () => {
  it("open on the Stock tab filtered to Low Stock for the navigation filter low, and count one product in the singular", () => {
    render(<ProductsScreen {...props("low")} />);
    expect(screen.getByRole("tab", { name: "Stock" }).getAttribute("aria-selected")).toBe("true");
    expect((screen.getByLabelText("Stock") as HTMLSelectElement).value).toBe("Low Stock");
    expect(screen.getByText("1 Matching Product")).toBeTruthy();
    expect(screen.getByLabelText("PRD-0001 Stock Status: Low Stock")).toBeTruthy();
  });

  it("show money in LKR whatever the business currency", () => {
    render(<ProductsScreen {...props()} />);
    expect(screen.getByText("LKR 8,000.00")).toBeTruthy();
    render(<ServicesScreen {...props()} />);
    expect(screen.getByText("LKR 4,500.00")).toBeTruthy();
  });

  it("show equipment whose stored status is not text as Unknown, and one with none as Active", () => {
    const page = props();
    const item = (number: string, status: unknown) => ({ ...buildEquipment({ name: `Unit ${number}` }, null, []), number, status }) as never;
    page.workspace.state.equipment = [item("EQP-0001", 5), item("EQP-0002", { code: 1 }), item("EQP-0003", null), item("EQP-0004", "Retired")];
    render(<EquipmentScreen {...page} />);
    expect(["EQP-0001", "EQP-0002", "EQP-0003", "EQP-0004"].map((number) => screen.getByRole("button", { name: new RegExp(`^${number} .*: `) }).getAttribute("aria-label")?.split(": ")[1])).toEqual([
      "Unknown",
      "Unknown",
      "Active",
      "Retired",
    ]);
  });

  // Another tool may have written any number into the store: the pages show
  // such an amount empty, as the reports do, instead of falling over.
  it.each([
    ["a fraction of a cent", 1.5],
    ["a negative amount", -300],
    ["an amount past the limit", Number.MAX_SAFE_INTEGER + 2],
    ["an amount that is not a number", "8000"],
    ["a decimal text", "1.5"],
    ["the empty text", ""],
    ["not a number", Number.NaN],
    ["an object", { cents: 800000 }],
  ])("show a stored price, fee or stock that is %s empty", async (_name, amount) => {
    const page = props();
    const [camera, cable] = page.workspace.state.products;
    page.workspace.state.products = [
      { ...camera, unitPriceCents: amount, purchaseCostCents: amount, availableStockMillis: amount, lowStockAlertMillis: amount },
      cable,
    ] as never;
    page.workspace.state.services = [{ ...page.workspace.state.services[0], standardFeeCents: amount }] as never;
    render(<ProductsScreen {...page} />);
    const row = (number: string) => screen.getByRole("button", { name: number }).closest("tr") as HTMLElement;
    expect(within(row("PRD-0001")).queryByText(/LKR/)).toBeNull();
    expect(within(row("PRD-0002")).getByText("LKR 120.00")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "PRD-0001" }));
    const details = screen.getByRole("dialog", { name: "Product Details" });
    expect(within(details).queryByText("Selling Price")).toBeNull();
    expect(within(details).queryByText("Available Stock")).toBeNull();
    fireEvent.click(within(details).getByRole("button", { name: "Close" }));
    fireEvent.click(screen.getByRole("tab", { name: "Stock" }));
    expect(row("PRD-0002").textContent).toContain("Cable40");
    expect(row("PRD-0001").textContent?.replace("PRD-0001", "")).not.toMatch(/\d/);
    fireEvent.click(within(row("PRD-0001")).getByRole("button", { name: "Update Stock" }));
    expect((within(screen.getByRole("dialog", { name: "Update Stock" })).getByLabelText("Available Stock") as HTMLInputElement).value).toBe("");
    render(<ServicesScreen {...page} />);
    fireEvent.click(within(row("SRV-0001")).getByRole("button", { name: "Edit" }));
    expect((within(await screen.findByRole("dialog", { name: /Service/ })).getByLabelText(/^Standard Fee/) as HTMLInputElement).value).toBe("");
  });
});
