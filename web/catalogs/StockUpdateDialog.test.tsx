// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Product } from "../rules/catalogs/products";
import { StockUpdateDialog } from "./StockUpdateDialog";

const PRODUCT = { id: "p1", number: "PRD-0001", name: "Copper Pipe", unitOfMeasure: "Meter", availableStockMillis: 20_000, stockRevision: 3 } as Product;

describe("a refused stock update", () => {
  it.each([
    ["an available stock left blank", "Available Stock", ""],
    ["a low stock alert that is no quantity", "Low Stock Alert (Optional)", "some"],
  ])("of %s focuses, marks and describes its box, and an edit of it takes the message away", async (_name, label, typed) => {
    const user = userEvent.setup();
    const save = vi.fn(async () => undefined);
    render(<StockUpdateDialog product={PRODUCT} close={() => undefined} save={save} />);
    const box = screen.getByRole("textbox", { name: label });
    await user.clear(box);
    if (typed) await user.type(box, typed);
    await user.click(screen.getByRole("button", { name: "Save Stock" }));
    const alert = await screen.findByRole("alert");
    expect(document.activeElement).toBe(box);
    expect(box.getAttribute("aria-invalid")).toBe("true");
    expect(document.getElementById(box.getAttribute("aria-describedby") ?? "")).toBe(alert);
    expect(save).not.toHaveBeenCalled();
    await user.type(box, "5");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(box.hasAttribute("aria-invalid")).toBe(false);
  });
});
