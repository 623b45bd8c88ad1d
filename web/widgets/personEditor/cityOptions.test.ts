import { describe, expect, it } from "vitest";
import { SRI_LANKA_CITIES } from "../../rules/values/cities";
import { clientCityOptions } from "./cityOptions";

describe("clientCityOptions", () => {
  it("lists every town once, sorted, with a zone's city replacing the town of the same name", () => {
    const options = clientCityOptions([
      { id: "z", name: "Hill Country", cities: ["KANDY", "Hanthana Estate"], active: true },
      { id: "off", name: "Retired", cities: ["Nowhere Town"], active: false },
    ]);
    const names = options.map((option) => option.name);
    expect(names).toContain("KANDY");
    expect(names).not.toContain("Kandy");
    expect(names).toContain("Hanthana Estate");
    expect(names).not.toContain("Nowhere Town");
    expect(new Set(names.map((name) => name.toLowerCase())).size).toBe(names.length);
    expect(options.length).toBe(new Set(SRI_LANKA_CITIES.map((name) => name.toLowerCase())).size + 1);
    expect([...names].sort((a, b) => a.localeCompare(b, "en"))).toEqual(names);
  });

  it("is made once for each set of zones, and again when the zones change", () => {
    const zones = [{ id: "z", name: "Hill Country", cities: ["Hanthana Estate"], active: true }];
    const options = clientCityOptions(zones);
    expect(clientCityOptions(zones)).toBe(options);
    const changed = [{ ...zones[0], cities: ["Hanthana Estate", "Peradeniya Gardens"] }];
    expect(clientCityOptions(changed).map((option) => option.name)).toContain("Peradeniya Gardens");
  });
});
