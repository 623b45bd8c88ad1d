// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { JsonRecord } from "../../rules/values/json";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { requestWorkspace } from "../../rules/requests/requests.fixture";
import type { LiveQuotation } from "./liveQuotation";
import { ProductRowsCard } from "./ProductRowsCard";
import { withNewProductRow } from "./productRows";
import { requestToForm } from "../../rules/requests/requestForm";

const blankRequest = { clientId: "", priority: "Normal", issue: "", serviceId: "" } as JsonRecord;

describe("product rows card", () => {
  it("limits the customer's equipment notes to the long-text size, as the other notes are", () => {
    const state = requestWorkspace() as unknown as WorkspaceState;
    const form = { ...requestToForm(state, blankRequest), productProvider: "customer" };
    render(<ProductRowsCard form={form} change={() => {}} state={state} quote={{} as LiveQuotation} currency="LKR" shown={0} show={() => {}} savedLines={[]} />);
    expect((screen.getByLabelText("Customer-provided equipment notes (optional)") as HTMLTextAreaElement).maxLength).toBe(10_000);
  });

  it.each([
    ["a fraction of a cent", 12.5],
    ["a negative amount", -100],
    ["a text", "2,500.00"],
  ])("offers and takes a product whose stored price is %s, with its price left empty", async (_case, storedPrice) => {
    const state = requestWorkspace() as unknown as WorkspaceState;
    const products = state.products as unknown as JsonRecord[];
    products[0] = { ...products[0], unitPriceCents: storedPrice };
    const form = { ...requestToForm(state, blankRequest), productProvider: "company", productLines: withNewProductRow([]) };
    let changed: JsonRecord | null = null;
    render(
      <ProductRowsCard
        form={form}
        change={(next) => (changed = next as JsonRecord)}
        state={state}
        quote={{} as LiveQuotation}
        currency="LKR"
        shown={0}
        show={() => {}}
        savedLines={[]}
      />,
    );
    await userEvent.click(screen.getByRole("button", { name: /Show .*suggestions/ }));
    await userEvent.click(screen.getByRole("option", { name: "Refrigerant, R32" }));
    const row = (changed as unknown as { productLines: JsonRecord[] }).productLines[0];
    expect(row).toMatchObject({ productId: "gas", name: "Refrigerant", unitPrice: "" });
  });
});
