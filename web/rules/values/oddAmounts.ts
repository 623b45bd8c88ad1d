// Where each kind of record keeps its amounts, to find the records another
// tool left holding a value that is not an amount (1.5 thousandths, "250000"
// as text, -1): the program never writes one, computes with one or copies one.
import { isOddAmount } from "./amounts";
import { isRecord, type JsonRecord } from "./json";

// Where a record keeps amounts: its own members, the members of a record it
// holds in a member, and those of each record of a list it holds in a member.
interface AmountFields {
  own: readonly string[];
  records: ReadonlyArray<readonly [member: string, fields: readonly string[]]>;
  lists: ReadonlyArray<readonly [member: string, fields: readonly string[]]>;
}

const QUOTED_AMOUNTS = ["serviceChargeCents", "durationHundredths", "equipmentChargeCents", "productsSubtotalCents", "grandTotalCents"];
const QUOTED_RATE = ["serviceSnapshot", ["basePriceCents", "baseDurationHundredths"]] as const;
const QUOTED_LINES = ["productLines", ["quantityMillis", "unitPriceCents", "lineTotalCents"]] as const;

const AMOUNT_FIELDS = {
  employees: { own: ["hourlyLaborCostCents"], records: [], lists: [] },
  attendance: { own: ["rateCents"], records: [], lists: [] },
  products: { own: ["unitPriceCents", "purchaseCostCents", "availableStockMillis", "lowStockAlertMillis"], records: [], lists: [] },
  services: { own: ["standardFeeCents"], records: [], lists: [] },
  requests: { own: QUOTED_AMOUNTS, records: [QUOTED_RATE], lists: [QUOTED_LINES] },
  orders: {
    own: [...QUOTED_AMOUNTS, "quotedEquipmentChargeCents"],
    records: [QUOTED_RATE],
    lists: [QUOTED_LINES, ["materialLines", ["quantityMillis", "unitPriceCents", "lineTotalCents", "purchaseCostCents"]], ["stockAllocations", ["quantityMillis"]]],
  },
} satisfies Record<string, AmountFields>;

/** The lists whose records keep stored amounts. */
export type AmountFamily = keyof typeof AMOUNT_FIELDS;

// A value that is there and is not an amount the program stores; a missing one is left to the rules.
function oddIn(record: unknown, fields: readonly string[]): boolean {
  if (!isRecord(record)) return false;
  for (const field of fields) {
    if (isOddAmount(record[field])) return true;
  }
  return false;
}

/** Whether a record of the family holds, where it keeps an amount, a value that is not one. */
export function holdsOddAmount(family: AmountFamily, record: JsonRecord): boolean {
  const fields: AmountFields = AMOUNT_FIELDS[family];
  if (oddIn(record, fields.own)) return true;
  for (const [member, inner] of fields.records) if (oddIn(record[member], inner)) return true;
  for (const [member, inner] of fields.lists) {
    const list = record[member];
    if (Array.isArray(list)) for (const item of list) if (oddIn(item, inner)) return true;
  }
  return false;
}
