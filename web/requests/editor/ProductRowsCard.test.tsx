// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import type { JsonRecord } from "../../rules/json";
import type { WorkspaceState } from "../../rules/workspaceState";
import { requestWorkspace } from "../../rules/requests.fixture";
import type { LiveQuotation } from "./liveQuotation";
import { ProductRowsCard } from "./ProductRowsCard";
import { requestToForm } from "./requestForm";

describe("product rows card", () => {
  it("limits the customer's equipment notes to the long-text size, as the other notes are", () => {
    const state = requestWorkspace() as unknown as WorkspaceState;
    const form = { ...requestToForm(state, { clientId: "", priority: "Normal", issue: "", serviceId: "" } as JsonRecord), productProvider: "customer" };
    render(<ProductRowsCard form={form} change={() => {}} state={state} quote={{} as LiveQuotation} currency="LKR" shown={0} show={() => {}} savedLines={[]} />);
    expect((screen.getByLabelText("Customer-provided equipment notes (optional)") as HTMLTextAreaElement).maxLength).toBe(10_000);
  });
});
