// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ComponentType } from "react";
import { buildEquipment } from "../rules/catalogs/equipment";
import { buildProduct } from "../rules/catalogs/products";
import { buildService } from "../rules/catalogs/services";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import type { JsonRecord } from "../rules/values/json";
import type { Workspace } from "../rules/workspace/workspace";
import { defaultWorkspaceState, type WorkspaceState } from "../rules/workspace/workspaceState";
import { EQUIPMENT_SCHEMA, PRODUCT_SCHEMA, SERVICE_SCHEMA, SERVICE_ZONE_SCHEMA, type RecordSchema } from "../rules/workspace/recordSchemas";
import { oddMembersOf } from "../rules/workspace/oddMembers.fixture";
import type { ScreenProps } from "../screenContract/screenProps";
import { EquipmentScreen } from "./EquipmentScreen";
import { ProductsScreen } from "./ProductsScreen";
import { ServicesScreen } from "./ServicesScreen";
import { ServiceZonesScreen } from "./ZonesScreen";

// Each catalog page with the family it lists, two records of it as the program stores them (the first is made odd), and the number of the second.
const PAGES: Array<[page: string, Screen: ComponentType<ScreenProps>, schema: RecordSchema, records: (state: WorkspaceState) => JsonRecord[], sound: string]> = [
  ["Equipment", EquipmentScreen, EQUIPMENT_SCHEMA, () => ["Split AC", "Ladder"].map((name, i) => ({ ...buildEquipment({ name, model: "M1" }, null, []), number: `EQP-000${i + 1}` })), "EQP-0002"],
  ["Products", ProductsScreen, PRODUCT_SCHEMA, () => ["Camera", "Cable"].map((name, i) => ({ ...buildProduct({ name, description: "Part", sellingPrice: "120", availableStock: "3" }, null, []), number: `PRD-000${i + 1}` })), "PRD-0002"],
  ["Services", ServicesScreen, SERVICE_SCHEMA, () => ["AC Service", "AC Repair"].map((name, i) => ({ ...buildService({ name, standardFee: "4500", estimatedDuration: "90" }, null, []), number: `SRV-000${i + 1}` })), "SRV-0002"],
  ["Zones", ServiceZonesScreen, SERVICE_ZONE_SCHEMA, () => [["Hill Country", "Kandy"], ["South", "Galle"]].map(([name, city], i) => ({ ...buildServiceZone({ name, cities: [city] }, null, []), number: `ZON-000${i + 1}` })), "ZON-0002"],
];

function props(state: WorkspaceState): ScreenProps {
  const workspace = applyCatalogs({ id: "biz", email: "a@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false } as Workspace);
  return { workspace, apply: () => undefined, storedNow: async () => workspace, notify: () => undefined, initialFilter: "", openOrder: () => undefined } as unknown as ScreenProps;
}

// What a page draws once it has taken in an odd value: no crash, and no word of a value that is not text.
const MISREAD = /\[object Object\]|undefined|NaN/;

// The controls a view draws for its records: every button of a table row, and every tab that shows another view.
const rowButtons = () => Array.from(document.querySelectorAll<HTMLButtonElement>("tbody tr button"));
const tabs = () => Array.from(document.querySelectorAll<HTMLButtonElement>('[role="tablist"] button'));

/**
 * Presses each control a record's row draws (details, editor, stock, status), on the page's first view and on each
 * view its tabs show, each on a page drawn afresh: whatever the press opens draws without misreading a value.
 */
function pressEveryRecordControl(draw: () => void): void {
  draw();
  const tabCount = tabs().length;
  cleanup();
  for (let view = -1; view < tabCount; view += 1) {
    const show = () => {
      draw();
      if (view >= 0) fireEvent.click(tabs()[view]);
    };
    show();
    const count = rowButtons().length;
    cleanup();
    for (let index = 0; index < count; index += 1) {
      show();
      const control = rowButtons()[index];
      fireEvent.click(control);
      expect(document.body.textContent, `after pressing ${control.textContent}`).not.toMatch(MISREAD);
      cleanup();
    }
  }
}

describe.each(PAGES)("the %s page", (_page, Screen, schema, records, sound) => {
  it.each(oddMembersOf(schema).map((odd) => [`${odd.kind} in ${odd.member}`, odd] as const))("draws beside a record holding %s", (_name, odd) => {
    const state = defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "a@b.lk", phone: "", ownerName: "Owner" }, "owner");
    const list = records(state);
    (state as JsonRecord)[schema.list] = [odd.write(list[0], list), list[1]];
    render(<Screen {...props(state)} />);
    expect(screen.getAllByText(new RegExp(sound)).length).toBeGreaterThan(0);
    expect(document.body.textContent).not.toMatch(MISREAD);
    cleanup();
    pressEveryRecordControl(() => render(<Screen {...props(state)} />));
  });
});
