// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { newZoneForm, type ZoneForm } from "./zoneForm";
import { ServiceZoneEditor } from "./ZoneEditor";

const zones = [buildServiceZone({ name: "Zone A", cities: ["Dehiwala"] }, null, [])];

function showEditor(initial: ZoneForm) {
  const save = vi.fn(async () => undefined);
  render(<ServiceZoneEditor opened={{ form: initial, base: null }} reopen={async () => undefined} number="ZON-0002" zones={zones} stored={null} save={save} close={() => undefined} />);
  return save;
}

describe("the zone editor's refusals", () => {
  it.each<[string, ZoneForm, string, string]>([
    ["a zone without cities", newZoneForm(zones), "Add At Least One City / Town, Up To 100.", "Mapped Cities / Towns"],
    ["a zone without a name", { ...newZoneForm(zones), name: "", cities: ["Kandy"] }, "Zone Name Is Required.", "Zone Name"],
    ["a city another zone maps", { ...newZoneForm(zones), cities: ["Dehiwala"] }, "Dehiwala Is Already Mapped To Zone A.", "Mapped Cities / Towns"],
  ])("refuses %s on the field it names: focused, marked and described by the message, no list opened", async (_name, initial, message, label) => {
    const user = userEvent.setup();
    const save = showEditor(initial);
    await user.click(screen.getByRole("button", { name: "Save Zone" }));
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toBe(message);
    const field = screen.getByRole(label === "Zone Name" ? "textbox" : "combobox", { name: label });
    expect(document.activeElement).toBe(field);
    expect([field.getAttribute("aria-invalid"), field.getAttribute("aria-describedby")]).toEqual(["true", alert.id]);
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(save).not.toHaveBeenCalled();
  });

  it("ties a city's refusal to the entry only, and lets go once the entry is edited", async () => {
    const user = userEvent.setup();
    showEditor(newZoneForm(zones));
    const entry = screen.getByRole("combobox", { name: "Mapped Cities / Towns" });
    await user.type(entry, "Dehiwala");
    await user.click(screen.getByRole("button", { name: "Add" }));
    expect(screen.getByRole("alert").textContent).toBe("Dehiwala Is Already Mapped To Zone A.");
    expect(document.activeElement).toBe(entry);
    expect(screen.getByLabelText("Zone Name").hasAttribute("aria-invalid")).toBe(false);
    fireEvent.change(entry, { target: { value: "Kandy" } });
    expect(screen.queryByRole("alert")).toBeNull();
    expect([entry.getAttribute("aria-invalid"), entry.getAttribute("aria-describedby")]).toEqual([null, null]);
  });
});
