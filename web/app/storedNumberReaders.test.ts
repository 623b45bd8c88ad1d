// Each kind of stored number read where a screen shows it or a rule uses it:
// a value another tool left that is not one of its kind shows nothing of it.
import { describe, expect, it } from "vitest";
import { serviceDurationText, serviceToForm } from "../catalogs/serviceRows";
import { storedStandardMinutes } from "../rules/attendance";
import { productToForm } from "../rules/products";
import type { Service } from "../rules/services";
import { ODD_VALUES } from "../rules/storedWorkspace.fixture";
import { orderVisitSpan } from "../rules/visits";
import { fixtureWorkspace } from "../rules/workspace.fixture";
import { zoomOf } from "../settings/settingsDraft";

describe("a stored number read where it is shown or used", () => {
  const service = fixtureWorkspace().services[0] as Service;
  const visitMinutes = (duration: unknown): number | null => {
    const span = orderVisitSpan({ date: "2025-03-10", time: "09:00", duration });
    return span && (span.end.getTime() - span.start.getTime()) / 60_000;
  };
  // What each reader gives for a sound value, for the odd values its kind takes after all, and for every other odd one.
  const READERS: Array<[name: string, read: (value: unknown) => unknown, sound: [unknown, unknown], takes: ReadonlyArray<[unknown, unknown]>, none: unknown]> = [
    ["a service's length in its editor", (value) => serviceToForm({ ...service, estimatedDuration: value as number }).estimatedDuration, [90, "90"], [[1.5, "1.5"]], ""],
    ["a service's length in its directory and details", serviceDurationText, [90, "90 mins"], [[1.5, "1.5 mins"]], ""],
    ["a product's warranty in its editor", (value) => productToForm({ warrantyMonths: value as number }).warrantyMonths, [12, "12"], [], ""],
    ["an order's visit on the calendar", visitMinutes, [90, 90], [[1.5, 1.5]], 0],
    ["the text size", (zoom) => zoomOf({ zoom }), [120, 120], [], 100],
    ["the regular workday", storedStandardMinutes, [450, 450], [], 480],
  ];

  describe.each(READERS)("%s", (_name, read, [sound, shown], takes, none) => {
    it.each(ODD_VALUES)("%s reads as nothing of its kind, never a number made of it", (_value, odd) => {
      expect(read(sound)).toEqual(shown);
      expect(read(odd)).toEqual(takes.find(([value]) => Object.is(value, odd))?.[1] ?? none);
    });
  });
});
