import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { checkServiceCatalog, type Service } from "../catalogs/services";
import { workOrderForm } from "../orders/orderSave";
import { PDF_DATA } from "../requests/requests.fixture";
import { oddMembersOf } from "./oddMembers.fixture";
import { RECORD_SCHEMAS, type RecordSchema } from "./recordSchemas";
import { storedWorkspace } from "./storedWorkspace.fixture";
import { act, saveOrder } from "./workflow.fixture";
import { fixtureRequestForm, localDateIn } from "./workspace.fixture";
import { checkChangedWorkspaceState, forgetPassedState } from "./workspaceChangeCheck";
import { COLLECTIONS, type WorkspaceState } from "./workspaceState";

const STOCK = 100_000_000;

// A workspace as the program stores it, whose refrigerant keeps ample stock:
// open WO-0001 and WO-0002 and completed WO-0003, each holding 2 kg of it,
// WO-0002 with equipment attached.
function storedState(): WorkspaceState {
  const state = storedWorkspace();
  state.products = state.products.map((product) => (product.id === "gas" ? { ...product, availableStockMillis: STOCK } : product));
  const second = act(state, "convert", { id: state.requests[1].id });
  saveOrder(state, { id: second.id, equipmentIds: ["eq"] });
  const third = act(state, "convert", { id: act(state, "request", fixtureRequestForm({ issue: "Noisy fan" })).id });
  saveOrder(state, { id: third.id, date: localDateIn(-1), time: "10:00", employeeId: "emp", status: "Scheduled" });
  saveOrder(state, { id: third.id, status: "Completed" });
  return state;
}

const STORED = storedState();
const fresh = (): WorkspaceState => structuredClone(STORED);

// The records of each family that the table makes odd, and the save of the record itself the owner makes.
const TARGETS: Record<string, Array<[name: string, index: number, ownSave: (state: WorkspaceState, record: JsonRecord) => unknown]>> = {
  orders: [
    ["open WO-0002", 1, (state, order) => saveOrder(state, { ...workOrderForm(order), notes: "Checked the drain" })],
    ["completed WO-0003", 2, (state, order) => {
      const documents = Array.isArray(order.attachments) ? order.attachments : [];
      return saveOrder(state, { ...workOrderForm(order), attachments: [...documents, { id: "report", name: "report.pdf", mime: "application/pdf", attachmentData: PDF_DATA }] });
    }],
  ],
};

// Saves that leave the odd record alone, each on its own road.
const ROADS: Array<[road: string, save: (state: WorkspaceState) => WorkspaceState]> = [
  ["the business renamed", (state) => (act(state, "settings", { name: "Cool Air Lanka" }), state)],
  ["a note on WO-0001", (state) => (saveOrder(state, { id: state.orders[0].id, notes: "Bring a ladder" }), state)],
  ["a new request", (state) => (act(state, "request", fixtureRequestForm({ issue: "Compressor trips" })), state)],
  ["a service retired", (state) => {
    const services = (state.services as Service[]).map((service, index) => (index === 0 ? { ...service, active: false } : service));
    checkServiceCatalog(services, state.services as Service[]);
    return checkChangedWorkspaceState({ ...state, services }, state);
  }],
];

interface Row {
  name: string;
  family: "orders";
  index: number;
  write: (record: JsonRecord, others: readonly JsonRecord[]) => JsonRecord;
  ownSave: (state: WorkspaceState, record: JsonRecord) => unknown;
}

const ROWS: Row[] = RECORD_SCHEMAS.flatMap((schema: RecordSchema) =>
  (TARGETS[schema.list] ?? []).flatMap(([target, index, ownSave]) =>
    oddMembersOf(schema).map(({ member, kind, write }) => ({ name: `${target} holding ${kind} in ${member}`, family: schema.list as "orders", index, write, ownSave })),
  ),
);

function withOdd(row: Row): WorkspaceState {
  const state = fresh();
  const list = state[row.family] as JsonRecord[];
  state[row.family] = list.map((record, index) => (index === row.index ? row.write(record, list) : record)) as WorkspaceState["orders"];
  return state;
}

const stockOf = (state: WorkspaceState) => state.products.map((product) => [product.id, product.availableStockMillis, product.stockRevision]);

// Which records of each list a road replaced, by position, when it ran on the sound workspace.
function replacedBy(save: (state: WorkspaceState) => WorkspaceState): { stock: unknown; replaced: (list: string, index: number) => boolean } {
  forgetPassedState();
  const stored = fresh();
  const after = save({ ...stored });
  const replaced = (list: string, index: number) => (after[list as "orders"] as JsonRecord[])[index] !== (stored[list as "orders"] as JsonRecord[])[index];
  return { stock: stockOf(after), replaced };
}

const SOUND_RUNS = ROADS.map(([road, save]) => [road, save, replacedBy(save)] as const);

describe.each(ROWS)("$name", (row) => {
  it("takes every unrelated save, leaving every record it does not save as stored and stock as it would be", () => {
    for (const [road, save, sound] of SOUND_RUNS) {
      forgetPassedState();
      const stored = withOdd(row);
      const after = save({ ...stored });
      expect(stockOf(after), road).toEqual(sound.stock);
      for (const list of COLLECTIONS) {
        (stored[list] as JsonRecord[]).forEach((record, index) => {
          if (!sound.replaced(list, index)) expect((after[list] as JsonRecord[])[index], `${road}: ${list} ${index}`).toBe(record);
        });
      }
    }
  });

  it("moves no stock on a save of the record itself that leaves its products alone", () => {
    forgetPassedState();
    const stored = withOdd(row);
    const working = { ...stored };
    try {
      row.ownSave(working, (stored[row.family] as JsonRecord[])[row.index]);
    } catch {
      return;
    }
    expect(stockOf(working)).toEqual(stockOf(stored));
  });
});
