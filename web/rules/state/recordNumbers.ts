// Record identifiers and the human-readable numbers of records.
import { textOf } from "../values/json";
import { listDifference } from "./stateChanges";

/** A version-4 UUID in its 36-character lower-case hyphenated form. */
export type RecordId = string;
/** A prefix, a hyphen and a sequence number of at least four digits: EMP-0001. */
export type RecordNumber = string;
/** "QTN-" and the request's number without "REQ-". */
export type QuotationNumber = string;
/** "INV-" and the work order's number without "WO-". */
export type InvoiceNumber = string;
/** "WRT-", the work order's number without "WO-", a hyphen and 8 base-36 characters. */
export type WarrantyId = string;
/** "QUORIN-" and 8 upper-case hexadecimal digits. */
export type ClientPassCode = string;

export const CLIENT_PASS_PATTERN = /^QUORIN-[A-F0-9]{8}$/;
const SEQUENCE_WIDTH = 4;

export function newRecordId(): RecordId {
  return crypto.randomUUID();
}

/** A new client pass code from the first 8 characters of a new UUID. */
export function newClientPassCode(): ClientPassCode {
  return `QUORIN-${crypto.randomUUID().slice(0, 8).toUpperCase()}`;
}

/**
 * How the sequence number of a stored record is read:
 * - "prefixed": only a number made of exactly the prefix, a hyphen and digits counts;
 * - "afterHyphen": the text after the first hyphen, whatever comes before it.
 * Any other number counts 0.
 */
export type SequenceReading = "prefixed" | "afterHyphen";

// Sequences are read exactly, however many digits another tool gave them.
function sequenceOf(number: unknown, prefix: string, reading: SequenceReading): bigint {
  if (typeof number !== "string") return 0n;
  if (reading === "prefixed") {
    const match = /^(.*)-(\d+)$/.exec(number);
    return match && match[1] === prefix ? BigInt(match[2]) : 0n;
  }
  const hyphen = number.indexOf("-");
  const rest = hyphen < 0 ? "" : number.slice(hyphen + 1);
  return /^\d+$/.test(rest) ? BigInt(rest) : 0n;
}

type NumberedRecord = { number?: unknown } | null | undefined;

// The largest sequence last found for each prefix and reading, and a copy of
// the list it was found in, which its caller may go on changing. A record is
// numbered on a list that differs from the one before in a few records (records
// are replaced, never changed in place), so only those are read again; the
// whole list only when a record left out held the largest sequence and no
// record put in reaches it.
const lastLargest = new Map<string, { records: readonly NumberedRecord[]; largest: bigint }>();

function largestSequence(records: readonly NumberedRecord[], prefix: string, reading: SequenceReading): bigint {
  const largestOf = (list: readonly unknown[]) =>
    list.reduce<bigint>((max, record) => {
      const sequence = sequenceOf((record as NumberedRecord)?.number, prefix, reading);
      return sequence > max ? sequence : max;
    }, 0n);
  const key = `${prefix} ${reading}`;
  const last = lastLargest.get(key);
  let largest: bigint;
  if (last === undefined) {
    largest = largestOf(records);
  } else {
    const { added, removed } = listDifference(last.records, records);
    const addedLargest = largestOf(added);
    const lastStillHolds = addedLargest >= last.largest || largestOf(removed) < last.largest;
    largest = !lastStillHolds ? largestOf(records) : addedLargest > last.largest ? addedLargest : last.largest;
  }
  lastLargest.set(key, { records: records.slice(), largest });
  return largest;
}

const numberAt = (prefix: string, sequence: bigint): RecordNumber => `${prefix}-${String(sequence).padStart(SEQUENCE_WIDTH, "0")}`;

/** The number for a new record: the largest sequence number of the collection plus one. */
export function nextRecordNumber(records: readonly NumberedRecord[], prefix: string, reading: SequenceReading = "prefixed"): RecordNumber {
  return numberAt(prefix, largestSequence(records, prefix, reading) + 1n);
}

/** The number a record is saved under: the one it is stored under, else the next free one of its collection. */
export function storedOrNextNumber(
  stored: { number?: unknown } | null | undefined,
  records: readonly NumberedRecord[],
  prefix: string,
  reading: SequenceReading = "prefixed",
): RecordNumber {
  return textOf(stored?.number) || nextRecordNumber(records, prefix, reading);
}

/** The numbers of `count` new records added one after another, each numbered after the ones before it. */
export function nextRecordNumbers(records: readonly NumberedRecord[], prefix: string, count: number): RecordNumber[] {
  const largest = count > 0 ? largestSequence(records, prefix, "prefixed") : 0n;
  return Array.from({ length: count }, (_, added) => numberAt(prefix, largest + BigInt(added) + 1n));
}

export function quotationNumber(requestNumber: string): QuotationNumber {
  return `QTN-${requestNumber.replace(/^REQ-/, "")}`;
}

export function invoiceNumber(orderNumber: string): InvoiceNumber {
  return `INV-${orderNumber.replace(/^WO-/, "")}`;
}

const FNV_OFFSET_BASIS = 14695981039346656037n;
const FNV_PRIME = 1099511628211n;
const MASK_64 = (1n << 64n) - 1n;

// 64-bit FNV-1a over the text's Unicode code points.
function fnv1a64(text: string): bigint {
  let hash = FNV_OFFSET_BASIS;
  for (const character of text) {
    hash ^= BigInt(character.codePointAt(0) ?? 0);
    hash = (hash * FNV_PRIME) & MASK_64;
  }
  return hash;
}

/** The warranty identifier of a supplied product line of a work order. */
export function makeWarrantyId(
  order: { id?: unknown; number?: unknown },
  line: { id?: unknown; productId?: unknown },
): WarrantyId {
  // A number or id that is no text (another tool's) reads as none.
  const lineKey = textOf(line.id) || textOf(line.productId);
  const code = fnv1a64(lineKey).toString(36).toUpperCase().padStart(8, "0").slice(-8);
  const orderKey = (textOf(order.number) || textOf(order.id)).replace(/^WO-/, "");
  return `WRT-${orderKey}-${code}`;
}
