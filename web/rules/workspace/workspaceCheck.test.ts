import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { checkWorkspaceState } from "./workspaceCheck";
import { richWorkspace } from "./workspace.fixture";
import { defaultWorkspaceState, type WorkspaceState } from "../state/workspaceState";

type Mutation = (state: WorkspaceState & JsonRecord) => void;

const quoted = (state: WorkspaceState) => state.orders[0];
const planned = (state: WorkspaceState) => state.orders[1];
const older = (state: WorkspaceState) => state.requests[1];

const mutations: Array<[string, Mutation, string]> = [
  ["a state of another schema", (s) => { s.schema = 2; }, "Unsupported backup format"],
  ["roles holding a number", (s) => { (s.roles as unknown[]).push(3); }, "Unsupported backup format"],
  ["no settings", (s) => { delete (s as JsonRecord).settings; }, "Unsupported backup format"],
  ["two orders with one id", (s) => { s.orders.push({ ...planned(s) }); }, "Invalid orders data"],
  ["clients that are not a list", (s) => { s.clients = {} as never; }, "Invalid clients data"],
  ["a site without a text id", (s) => { s.sites[0].id = 7 as never; }, "Invalid sites data"],
  ["a blank business name", (s) => { s.settings.name = " "; }, "Business name is required"],
  ["no business type", (s) => { delete (s.settings as JsonRecord).type; }, "Business type is required"],
  ["a blank currency", (s) => { s.settings.currency = ""; }, "Currency is required"],
  ["a contact e-mail that is not one", (s) => { s.settings.email = "hello"; }, "Invalid contact email"],
  ["an unknown layout direction", (s) => { s.settings.direction = "up"; }, "Invalid workspace preferences"],
  ["shortcuts that are not a boolean", (s) => { s.settings.shortcuts = "yes" as never; }, "Invalid workspace preferences"],
  ["an unsupported language", (s) => { s.settings.language = "xx"; }, "Choose a supported interface language"],
  ["an open day that closes before it opens", (s) => { s.settings.hours[1] = { open: true, start: "17:00", end: "08:00" }; }, "Invalid opening hours"],
  ["six days of hours", (s) => { s.settings.hours.pop(); }, "Invalid opening hours"],
  ["an unknown default visit status", (s) => { s.settings.defaultStatus = "Done"; }, "Invalid default visit status"],
  ["a text size of 150", (s) => { s.settings.zoom = 150; }, "Text size must be 80–140%"],
  ["an employee without a name", (s) => { s.employees[1].name = ""; }, "Employee name is required"],
  ["an employee without a role", (s) => { delete s.employees[1].role; }, "Role is required"],
  ["a negative hourly labour cost", (s) => { s.employees[1].hourlyLaborCostCents = -1; }, "Invalid Employee Hourly Labor Cost."],
  ["a client without a name", (s) => { s.clients[1].name = ""; }, "Client name is required"],
  ["a site without a name", (s) => { s.sites[0].name = ""; }, "Site name is required"],
  ["a site whose client was never saved", (s) => { s.sites[0].clientId = "ghost"; }, "Choose a valid client"],
  ["an asset without a name", (s) => { s.assets[0].name = ""; }, "Asset name is required"],
  ["an asset of no site", (s) => { s.assets[0].siteId = "ghost"; }, "Choose a valid site"],
  ["a request without a site", (s) => { s.requests[0].siteId = ""; }, "Choose a valid site"],
  ["an order of an unknown employee", (s) => { quoted(s).employeeId = "ghost"; }, "Choose a valid employee"],
  ["an order at a site of another client", (s) => { quoted(s).siteId = "site"; }, "Site does not belong to client"],
  ["an order with an asset of another site", (s) => { planned(s).siteId = s.sites.at(-1)?.id as string; planned(s).clientId = quoted(s).clientId as string; planned(s).assetId = "asset"; }, "Asset does not belong to site"],
  ["a plan of an unknown client", (s) => { s.maintenance[0].clientId = "ghost"; }, "Choose a valid client"],
  ["five attachments on an order", (s) => { planned(s).attachments = [1, 2, 3, 4, 5]; }, "Attach Up To Four Photos Or Documents."],
  ["a negative equipment charge", (s) => { planned(s).equipmentChargeCents = -1; }, "Equipment Charge Of WO-0002 Is Not A Valid Amount. Open The Work Order And Save It To Correct It."],
  ["a warranty line whose expiry is not its supply date's", (s) => {
    planned(s).materialLines = [{ id: "l", productId: "inv", custom: false, name: "Inverter", quantityMillis: 1000, unitPriceCents: 100, lineTotalCents: 100, warranty: { months: 12, provider: "Maker", terms: "Parts" }, warrantyStartDate: "2024-01-31", warrantyExpiry: "2025-02-01" }];
  }, "Invalid Product Warranty Expiry."],
  ["an unknown order status", (s) => { planned(s).status = "Done"; }, "Invalid order status"],
  ["an order without an audit list", (s) => { delete planned(s).audit; }, "Audit Of WO-0002 Is Not A Valid List. Open The Work Order And Save It To Correct It."],
  ["a part without a name", (s) => { planned(s).parts = [{ name: "", quantity: 1 }]; }, "Part name is required"],
  ["a part of quantity 0", (s) => { planned(s).parts = [{ name: "Filter", quantity: 0 }]; }, "Part 1 Quantity Of WO-0002 Is Not A Valid Quantity. Open The Work Order And Save It To Correct It."],
  ["labour of -1", (s) => { planned(s).labor = -1; }, "Labor Hours Of WO-0002 Is Not A Valid Number. Open The Work Order And Save It To Correct It."],
  ["a GIF photo", (s) => { planned(s).photos = ["data:image/gif;base64,R0lG"]; }, "Photo 1 Of WO-0002 Is Not A Valid Photo. Open The Work Order And Save It To Correct It."],
  ["a JPEG signature", (s) => { planned(s).signature = "data:image/jpeg;base64,/9j/"; }, "Invalid signature"],
  ["a report that is not a text", (s) => { planned(s).report = 5 as never; }, "Invalid report"],
  ["a plan without a due date", (s) => { s.maintenance[0].nextDue = "2025-1-31"; }, "Maintenance needs a due date and positive day interval"],
  ["a plan repeating every 0 days", (s) => { s.maintenance[0].interval = 0; }, "Repeat Interval Of Quarterly Is Not A Valid Interval. Open The Maintenance Plan And Save It To Correct It."],
  ["a service without a name", (s) => { s.services[1].name = ""; }, "Service name is required"],
  ["a service of duration 0", (s) => { s.services[1].duration = 0; }, "Duration Of SRV-0002 AC Servicing Is Not A Valid Duration. Open The Service And Save It To Correct It."],
  ["a product without a name", (s) => { s.products[1].name = ""; }, "Product name is required"],
  ["a product without a status", (s) => { delete s.products[1].active; }, "Invalid product price or status"],
  ["a GIF product image", (s) => { s.products[1].image = "data:image/gif;base64,R0lG"; }, "Product images must be PNG, JPEG or WebP and no larger than 5 MB."],
  ["roles differing only in case", (s) => { s.roles.push("owner"); }, "Enter Valid Roles."],
  ["two attendance entries of one employee and day", (s) => {
    const entry = { employeeId: "emp", date: "2025-01-02", status: "Absent", checkIn: "", checkOut: "", totalMinutes: 0, overtimeMinutes: 0, rateCents: null, updatedAt: "2025-01-02T00:00:00.000Z" };
    s.attendance = [{ ...entry, id: "a1" }, { ...entry, id: "a2" }];
  }, "Duplicate Attendance Entry."],
  ["a stock product with an invalid identity", (s) => { s.products[1] = { ...s.products[1], stockSchema: 1, number: "P-1" }; }, "Invalid Product ID."],
  ["equipment of an unknown status", (s) => { s.equipment[0].status = "Broken"; }, "Invalid Equipment Status."],
  ["two material lines with one id", (s) => { const line = (quoted(s).materialLines as JsonRecord[])[0]; quoted(s).materialLines = [line, line]; }, "Invalid Work Order Products."],
  ["a material line of an unknown product", (s) => { (quoted(s).materialLines as JsonRecord[])[0].productId = "ghost"; }, "Invalid Work Order Product Snapshot."],
  ["a material line whose total is not its price", (s) => { (quoted(s).materialLines as JsonRecord[])[0].lineTotalCents = 1; }, "Invalid Material Total."],
  ["two allocations of one product", (s) => { const allocation = (quoted(s).stockAllocations as JsonRecord[])[0]; quoted(s).stockAllocations = [allocation, allocation]; }, "Invalid Stock Allocation."],
  ["a quoted charge that no longer follows from the rate", (s) => { quoted(s).serviceChargeCents = 1; }, "Invalid saved service calculation."],
  ["a quoted grand total that is not the sum", (s) => { s.requests[0].grandTotalCents = 1; }, "Invalid saved request totals."],
  ["two clients holding one pass", (s) => { s.clients[1].passId = s.clients[0].passId; }, "Duplicate client pass"],
  ["a pass in lower-case hexadecimal", (s) => { s.clients[0].passId = "QUORIN-0a1b2c3d"; }, "Invalid client pass"],
  ["two employees with one number", (s) => { s.employees[2].number = "EMP-0002"; }, "Duplicate Profile IDs."],
  ["an employee without a number", (s) => { delete s.employees[2].number; }, "Invalid record numbers"],
  ["two requests with one number", (s) => { older(s).number = s.requests[0].number; }, "Invalid record numbers"],
  ["an order without a number", (s) => { delete planned(s).number; }, "Invalid record numbers"],
  ["a maintenance visit with unregistered equipment", (s) => { planned(s).equipmentIds = ["ghost"]; }, "Invalid Work Order Equipment."],
  ["an order of an unknown request", (s) => { planned(s).requestId = "ghost"; }, "Choose a valid request"],
  ["a dated visit without a time", (s) => { planned(s).date = "2025-01-31"; }, "Visit Time Of WO-0002 Is Not A Valid Time. Open The Work Order And Save It To Correct It."],
  ["a stored report that is not a PDF", (s) => { planned(s).report = "aGVsbG8="; }, "Invalid PDF report"],
  ["an older request without an issue", (s) => { older(s).issue = ""; }, "Reported issue is required"],
  ["an older request of an unknown service", (s) => { older(s).serviceId = "ghost"; }, "Choose a valid service"],
  ["an older request of an unknown order", (s) => { older(s).orderId = "ghost"; }, "Choose a valid order"],
  ["two visits of one maintenance occurrence", (s) => { quoted(s).occurrence = planned(s).occurrence; }, "Duplicate maintenance occurrence"],
];

describe("checkWorkspaceState", () => {
  it("passes the default state of a new business and the rich fixture, and gives the state back", () => {
    const fresh = defaultWorkspaceState({ businessName: "A", businessType: "B", email: "a@b.lk", phone: "", ownerName: "O" });
    expect(checkWorkspaceState(fresh)).toBe(fresh);
    expect(() => checkWorkspaceState(richWorkspace())).not.toThrow();
  });

  it.each(mutations)("refuses %s", (_name, mutate, message) => {
    const state = richWorkspace() as WorkspaceState & JsonRecord;
    mutate(state);
    expect(() => checkWorkspaceState(state)).toThrow(message);
  });

  it.each<[string, Mutation]>([
    ["labour of 0", (s) => { planned(s).labor = 0; }],
    ["labour typed as a decimal text", (s) => { planned(s).labor = "2.5"; }],
    ["a stored PDF report", (s) => { planned(s).report = "JVBERi0xLjQK"; }],
    ["a state written before equipment existed", (s) => { delete (s as JsonRecord).equipment; planned(s).equipmentIds = []; planned(s).equipmentSnapshot = []; s.maintenance[0].equipmentIds = []; }],
  ])("accepts %s", (_name, mutate) => {
    const state = richWorkspace() as WorkspaceState & JsonRecord;
    mutate(state);
    expect(() => checkWorkspaceState(state)).not.toThrow();
  });

  it("names unnamed zones for the check only", () => {
    const state = richWorkspace();
    state.serviceZones = [{ id: "z", number: "ZON-0001", name: "", cities: ["Kandy"], active: true }];
    checkWorkspaceState(state);
    expect(state.serviceZones[0].name).toBe("");
  });
});
