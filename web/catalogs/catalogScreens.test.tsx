// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import type { Workspace } from "../rules/workspace";
import { buildProduct } from "../rules/products";
import { buildService } from "../rules/services";
import { defaultWorkspaceState } from "../rules/workspaceState";
import type { ScreenProps } from "../screenContract/screenProps";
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
  return { workspace, apply: () => undefined, notify: () => undefined, initialFilter, openOrder: () => undefined } as unknown as ScreenProps;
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
});
