// Each kind of stored number read where a screen shows it or a rule uses it:
// a value another tool left that is not one of its kind shows nothing of it.
import { describe, expect, it } from "vitest";
import { serviceDurationText, serviceToForm } from "../catalogs/serviceRows";
import { nextZoom } from "./shortcuts";
import { storedStandardMinutes } from "../rules/people/attendance";
import { buildProduct, productToForm, type Product } from "../rules/catalogs/products";
import { failureMessage } from "../rules/values/failure";
import { planForm } from "../rules/schedule/maintenance";
import { peopleCatalog, type PeopleState } from "../rules/people/peopleCatalog";
import { migrateServices, type Service } from "../rules/catalogs/services";
import { reportRows } from "../documents/reports/reportRows";
import { storedDurationText } from "../people/attendanceModel";
import type { JsonRecord } from "../rules/values/json";
import { ODD_VALUES, storedWorkspace } from "../rules/workspace/storedWorkspace.fixture";
import { orderVisitSpan } from "../rules/requests/visits";
import { act } from "../rules/workspace/workflow.fixture";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import { serviceReportContent, type ReportItem } from "../requests/report/reportContent";
import type { CalendarVisit } from "../schedule/calendarVisits";
import { planDetails } from "../schedule/maintenancePlans";
import { employeeChoices } from "../schedule/scheduleChoices";
import { zoomOf } from "../settings/settingsDraft";

describe("a stored number read where it is shown or used", () => {
  const service = fixtureWorkspace().services[0] as Service;
  const visitMinutes = (duration: unknown): number | null => {
    const span = orderVisitSpan({ date: "2025-03-10", time: "09:00", duration });
    return span && (span.end.getTime() - span.start.getTime()) / 60_000;
  };
  // A work order and a maintenance plan as stored, and the value a page, a report or a PDF shows for one of their fields.
  const stored = storedWorkspace();
  const [order] = stored.orders;
  const [plan] = stored.maintenance;
  const shownIn = (fields: ReadonlyArray<readonly [string, string]>, label: string) => fields.find(([name]) => name === label)?.[1];
  const planInterval = (interval: unknown) => shownIn(planDetails(stored, { ...plan, interval }, "2025-03-10"), "Repeat Every");
  const reportedInterval = (interval: unknown) =>
    shownIn(reportRows({ ...stored, maintenance: [{ ...plan, interval }] }, "Maintenance")[0].fields, "Repeat Every");
  const serviceReport = (fields: JsonRecord, label: string) => {
    const items = serviceReportContent(stored, { ...order, ...fields }, "Owner", "10/03/2025");
    return items.flatMap((item: ReportItem) => (item.kind === "field" && item.label === label ? [item.value] : []))[0];
  };
  const generatedAfter = (interval: unknown) => {
    const state = { ...stored, maintenance: [{ ...plan, interval }] };
    try {
      act(state, "generate", { id: plan.id });
      return (state.maintenance[0] as JsonRecord).nextDue;
    } catch (error) {
      return failureMessage(error);
    }
  };
  const upgradedLength = (duration: unknown) => migrateServices([{ id: "old", name: "Old", duration, price: 45 } as Service])[0].estimatedDuration;
  const nextRole = (roleSequence: unknown) => peopleCatalog({ ...stored, roleSequence, roleCatalog: [] } as PeopleState).roleCatalog[0].number;
  // Whether every technician is free for an unscheduled visit as long as its service lasts.
  const freeForService = (duration: unknown) => {
    const state = { ...stored, services: stored.services.map((entry) => ({ ...entry, duration })) };
    const visit = { kind: "orders", id: order.id, record: { ...order, date: "", time: "", duration: 0 }, duration: 0 } as unknown as CalendarVisit;
    return employeeChoices(state, visit, "2030-03-11", "10:00").every((choice) => choice.available);
  };
  const pipe = stored.products.find((product) => product.id === "pipe") as Product;
  const revisionAfterSave = (stockRevision: unknown) => {
    const product = { ...pipe, stockRevision } as Product;
    return buildProduct(productToForm(product), product, stored.products as Product[]).stockRevision;
  };
  const reportedVisit = (duration: unknown) => serviceReport({ date: "2025-03-10", time: "09:00", duration }, "Visit");
  // What each reader gives for a sound value, for the odd values its kind takes after all, and for every other odd one.
  const READERS: Array<[name: string, read: (value: unknown) => unknown, sound: [unknown, unknown], takes: ReadonlyArray<[unknown, unknown]>, none: unknown]> = [
    ["a service's length in its editor", (value) => serviceToForm({ ...service, estimatedDuration: value as number }).estimatedDuration, [90, "90"], [[1.5, "1.5"]], ""],
    ["a service's length in its directory and details", serviceDurationText, [90, "90 mins"], [[1.5, "1.5 mins"]], ""],
    ["a plan's interval in its editor", (interval) => planForm({ ...plan, interval }).interval, [30, "30"], [], ""],
    ["a plan's interval on its details", planInterval, [30, "30 Days"], [], ""],
    ["a plan's interval in the maintenance report", reportedInterval, [30, "30 Days"], [], ""],
    ["an order's visit length in its service report", reportedVisit, [90, "2025-03-10 09:00 · 90 minutes"], [[1.5, "2025-03-10 09:00 · 1.5 minutes"]], "2025-03-10 09:00 · "],
    ["an order's labour hours in its service report", (labor) => serviceReport({ labor }, "Labor"), [2.5, "2.5 hours"], [[-0, "0 hours"], ["90", "90 hours"], [1.5, "1.5 hours"], ["", "0 hours"]], ""],
    ["an order's part quantity in its service report", (quantity) => serviceReport({ parts: [{ name: "Filter", quantity }] }, "Replacement parts"), [2, "Filter × 2"], [["90", "Filter × 90"], [1.5, "Filter × 1.5"]], "Filter × "],
    ["a plan's interval when its visit is generated", generatedAfter, [30, "2025-03-02"], [], "Repeat Interval Of Quarterly Is Not A Valid Interval. Open The Maintenance Plan And Save It To Correct It."],
    ["an older service's length as the catalog upgrades it", upgradedLength, [45, 45], [[1.5, 1.5]], null],
    ["the role sequence numbering a new role", nextRole, [4, "ROL-0005"], [], "ROL-0001"],
    ["a service's length when technicians are offered for its visit", freeForService, [90, true], [], true],
    ["a product's stock revision as its save counts on from it", revisionAfterSave, [3, 3], [], 0],
    ["a day's worked minutes in the attendance panel", storedDurationText, [485, "8h 05m"], [[-0, "0h 00m"]], ""],
    ["a product's warranty in its editor", (value) => productToForm({ warrantyMonths: value as number }).warrantyMonths, [12, "12"], [], ""],
    ["an order's visit on the calendar", visitMinutes, [90, 90], [[1.5, 1.5]], 0],
    ["the text size", (zoom) => zoomOf({ zoom }), [120, 120], [], 100],
    ["the text size a zoom key steps from", (zoom) => nextZoom("+", zoom), [100, 110], [], 110],
    ["the regular workday", storedStandardMinutes, [450, 450], [], 480],
  ];

  describe.each(READERS)("%s", (_name, read, [sound, shown], takes, none) => {
    it.each(ODD_VALUES)("%s reads as nothing of its kind, never a number made of it", (_value, odd) => {
      expect(read(sound)).toEqual(shown);
      expect(read(odd)).toEqual(takes.find(([value]) => Object.is(value, odd))?.[1] ?? none);
    });
  });
});
