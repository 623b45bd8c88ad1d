// Another tool may have written into the store a value that is not an amount
// where the program keeps one (1.5 thousandths, "250000" as text, -1). The
// program never writes such a value, and the owner mends those records one at
// a time in their editors. Meanwhile a save is not refused for a record it
// leaves exactly as it was stored: the checks do not hold such a record to
// their amount rules, and every other rule (its links, the uniqueness of its
// numbers, the limits) still holds for it.
import { sameJson } from "./canonicalJson";
import { isFixedUnits } from "./amounts";
import { isRecord, type JsonRecord } from "./json";

interface AmountFields {
  own: readonly string[];
  /** Amounts of a record held in a member. */
  records?: Readonly<Record<string, readonly string[]>>;
  /** Amounts of each record of a list held in a member. */
  lists?: Readonly<Record<string, readonly string[]>>;
}

const QUOTED_AMOUNTS = ["serviceChargeCents", "durationHundredths", "equipmentChargeCents", "productsSubtotalCents", "grandTotalCents"];
const QUOTED_RATE = { serviceSnapshot: ["basePriceCents", "baseDurationHundredths"] };
const QUOTED_LINE = ["quantityMillis", "unitPriceCents", "lineTotalCents"];

const AMOUNT_FIELDS = {
  employees: { own: ["hourlyLaborCostCents"] },
  attendance: { own: ["rateCents"] },
  products: { own: ["unitPriceCents", "purchaseCostCents", "availableStockMillis", "lowStockAlertMillis"] },
  services: { own: ["standardFeeCents"] },
  requests: { own: QUOTED_AMOUNTS, records: QUOTED_RATE, lists: { productLines: QUOTED_LINE } },
  orders: {
    own: [...QUOTED_AMOUNTS, "quotedEquipmentChargeCents"],
    records: QUOTED_RATE,
    lists: { productLines: QUOTED_LINE, materialLines: [...QUOTED_LINE, "purchaseCostCents"], stockAllocations: ["quantityMillis"] },
  },
} satisfies Record<string, AmountFields>;

/** The lists whose records keep stored amounts. */
export type AmountFamily = keyof typeof AMOUNT_FIELDS;

// A value that is there and is not an amount the program stores; a missing one is left to the rules.
const isOdd = (value: unknown): boolean => value !== undefined && value !== null && !isFixedUnits(value);

const oddIn = (record: unknown, fields: readonly string[]): boolean => isRecord(record) && fields.some((field) => isOdd(record[field]));

/** Whether a record of the family holds, where it keeps an amount, a value that is not one. */
export function holdsOddAmount(family: AmountFamily, record: JsonRecord): boolean {
  const fields: AmountFields = AMOUNT_FIELDS[family];
  if (oddIn(record, fields.own)) return true;
  for (const [member, inner] of Object.entries(fields.records ?? {})) if (oddIn(record[member], inner)) return true;
  for (const [member, inner] of Object.entries(fields.lists ?? {})) {
    const list = record[member];
    if (Array.isArray(list) && list.some((item) => oddIn(item, inner))) return true;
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
