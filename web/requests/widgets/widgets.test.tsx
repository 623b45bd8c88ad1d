// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { fixtureWorkspace } from "../../rules/workspace/workspace.fixture";
import { AttachmentDropZone } from "./AttachmentDropZone";
import { EquipmentPicker } from "./EquipmentPicker";
import { MaterialRows } from "./MaterialRows";

const held = (id: string, name: string) => ({ id, name, mime: "image/png", size: 8, attachmentData: "data:image/png;base64,iVBORw0KGgo=" });

describe("AttachmentDropZone", () => {
  it("offers no remove button on a locked attachment, and one on the others", () => {
    render(<AttachmentDropZone value={[held("a", "site.png"), held("b", "new.png")]} change={vi.fn()} lockedIds={["a"]} />);
    expect(screen.queryByRole("button", { name: "Remove attachment site.png" })).toBeNull();
    expect(screen.getByRole("button", { name: "Remove attachment new.png" })).toBeTruthy();
  });

  it("a drop of five files adds none, shows why and ends the reading", async () => {
    const change = vi.fn();
    const reading = vi.fn();
    render(<AttachmentDropZone value={[]} change={change} reading={reading} />);
    const files = [1, 2, 3, 4, 5].map((n) => new File(["x"], `p${n}.png`, { type: "image/png" }));
    fireEvent.drop(screen.getByRole("button", { name: "Upload attachments" }), { dataTransfer: { files } });
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Attach Up To Four Photos Or Documents.");
    expect(change).not.toHaveBeenCalled();
    expect(reading.mock.calls).toEqual([[true], [false]]);
  });
});

describe("EquipmentPicker", () => {
  const state = fixtureWorkspace();
  state.equipment.push({ ...state.equipment[0], id: "eq2", number: "EQP-0003", name: "Cassette AC", model: "" });

  it("moves the focus cyclically, chooses with Enter and closes on Escape", async () => {
    const user = userEvent.setup();
    const change = vi.fn();
    render(<EquipmentPicker state={state} draft={{ equipmentIds: [] }} change={change} charge />);
    await user.click(screen.getByRole("button", { name: /Select Equipment/ }));
    const options = screen.getAllByRole("option");
    expect(options.map((option) => option.textContent)).toEqual(["Split ACEQP-0001 · M1", "Cassette ACEQP-0003"]);
    expect(document.activeElement).toBe(options[0]);
    await user.keyboard("{ArrowUp}");
    expect(document.activeElement).toBe(options[1]);
    await user.keyboard("{Enter}");
    expect(change).toHaveBeenLastCalledWith({ equipmentIds: ["eq2"] });
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: /Select Equipment/ }));
    expect(screen.queryByText("Equipment charge (Optional)")).toBeNull();
  });

  it("shows the chosen equipment's charge field in the form's currency", () => {
    render(<EquipmentPicker state={state} draft={{ equipmentIds: ["eq"], currency: "USD", equipmentCharge: "12.50" }} change={vi.fn()} charge />);
    expect(screen.getByRole("button", { name: /1 Selected/ })).toBeTruthy();
    expect(screen.getByText("USD")).toBeTruthy();
    expect(screen.getByPlaceholderText("0.00")).toHaveProperty("value", "12.50");
  });
});

describe("MaterialRows", () => {
  it("adds a chosen product as a new row and keeps the rest of the form", async () => {
    const user = userEvent.setup();
    const change = vi.fn();
    render(<MaterialRows state={fixtureWorkspace()} draft={{ issue: "AC", materialDraft: [] }} change={change} />);
    const add = screen.getByRole("button", { name: "Add Products / Parts" });
    expect(add).toHaveProperty("disabled", true);
    await user.selectOptions(screen.getByRole("combobox", { name: "Work Order Product" }), "gas");
    await user.click(add);
    await waitFor(() => expect(change).toHaveBeenCalled());
    const form = change.mock.calls[0][0];
    expect(form.issue).toBe("AC");
    expect(form.materialDraft).toMatchObject([{ productId: "gas", name: "Refrigerant", quantity: "1", unitPrice: "2500.00", custom: false }]);
  });
});
