// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { DetectedZone } from "./DetectedZone";

const state = {
  serviceZones: [
    { id: "z-closed", name: "Zone X - Closed", cities: ["Galle"], active: false },
    { id: "z-a", name: "Zone A - Colombo South", cities: ["Colombo 03", "Dehiwala"] },
    { id: "z-b", name: "Zone B - South Coast", cities: ["Galle"] },
  ],
};

describe("DetectedZone", () => {
  it.each([
    ["colombo 3", "Zone A - Colombo South"],
    ["Galle", "Zone B - South Coast"],
    ["Kandy", "No Matching Zone"],
    ["   ", "Select A City"],
  ])("detecting %j shows %s", (city, shown) => {
    render(<DetectedZone state={state} city={city} detected />);
    expect(screen.getByRole("status", { name: "Detected Service Zone" }).textContent).toBe(shown);
  });

  it.each([
    ["Dehiwala", "Zone A - Colombo South"],
    ["Kandy", ""],
  ])("without detection %s fills the read-only field with %j", (city, value) => {
    render(<DetectedZone state={state} city={city} />);
    const field = screen.getByRole("textbox", { name: "Service Zone" }) as HTMLInputElement;
    expect(field.readOnly).toBe(true);
    expect(field.value).toBe(value);
    expect(field.placeholder).toBe("ex: Zone A - Colombo South");
  });
});
