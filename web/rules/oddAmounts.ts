// Another tool may have written into the store a value that is not an amount
// where the program keeps one (1.5 thousandths, "250000" as text, -1). The
// program never writes such a value, and the owner mends those records one at
// a time in their editors. Meanwhile a save is not refused for a record it
// leaves exactly as it was stored: the checks do not hold such a record to
// their amount rules, and every other rule (its links, the uniqueness of its
// numbers, the limits) still holds for it.
import { sameJson } from "./canonicalJson";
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

/** Whether a check leaves a record of the family out of its amount rules. */
export type OddAmountsExcused = (family: AmountFamily, record: JsonRecord) => boolean;

/** Holds every record to the amount rules, as a check of records the save made does. */
export const NONE_EXCUSED: OddAmountsExcused = () => false;

/**
 * Excuses the records holding a stored amount that is not one which are
 * exactly as `stored` holds them: the same record, or one with the same data,
 * under its id in the list of its family (`stored` holds the lists by name,
 * as a state or a catalog does). Nothing is excused without `stored`.
 */
export function excusedAgainst(stored: unknown): OddAmountsExcused {
  if (!isRecord(stored)) return NONE_EXCUSED;
  const byFamily = new Map<AmountFamily, Map<unknown, JsonRecord>>();
  const storedRecords = (family: AmountFamily) => {
    let byId = byFamily.get(family);
    if (byId === undefined) {
      const list = stored[family];
      byId = new Map(Array.isArray(list) ? list.filter(isRecord).map((record) => [record.id, record]) : []);
      byFamily.set(family, byId);
    }
    return byId;
  };
  return (family, record) => {
    if (!holdsOddAmount(family, record)) return false;
    const before = storedRecords(family).get(record.id);
    return before !== undefined && (before === record || sameJson(before, record));
  };
}
