// Every odd value another tool may leave in a member of a record family, made
// from the family's schema: a member added to a schema is given its odd values
// without anyone listing them.
import type { JsonRecord } from "../values/json";
import type { MemberKind, RecordSchema } from "./recordSchemas";

/** How a record holding an odd value in one member is made from a sound one. */
export interface OddMember {
  member: string;
  kind: string;
  /** The value written in the member, when it is one value rather than a change of the record. */
  value?: unknown;
  write: (record: JsonRecord, others: readonly JsonRecord[]) => JsonRecord;
}

const NESTING = 40;

function nested(depth: number): unknown {
  let value: unknown = "deep";
  for (let level = 0; level < depth; level += 1) value = level % 2 === 0 ? [value] : { inner: value };
  return value;
}

// A value of the wrong JSON type for each kind: what another tool most likely writes instead.
const WRONG_TYPES: Readonly<Record<MemberKind, readonly unknown[]>> = {
  id: [7, {}],
  text: [5, {}],
  link: [5, {}],
  number: ["5", {}],
  boolean: ["yes", 1],
  date: [20250310, "2025-13-45"],
  time: [1000, "25:00"],
  list: ["x", {}],
  links: ["x", {}],
  object: ["x", []],
};

const set = (name: string, value: unknown) => (record: JsonRecord): JsonRecord => ({ ...record, [name]: value });

/** The odd values of every member of a family. */
export function oddMembersOf(schema: RecordSchema): OddMember[] {
  return Object.entries(schema.members).flatMap(([name, { kind }]) => {
    const odd: OddMember[] = WRONG_TYPES[kind].map((value) => ({ member: name, kind: `${JSON.stringify(value)}`, value, write: set(name, value) }));
    odd.push(
      { member: name, kind: "null", write: set(name, null) },
      { member: name, kind: "missing", write: ({ [name]: _gone, ...rest }) => rest },
      { member: name, kind: "an empty text", write: set(name, "") },
      { member: name, kind: "a list of odd entries", write: set(name, [null, 5, "", {}, []]) },
      { member: name, kind: `nesting ${NESTING} deep`, write: set(name, nested(NESTING)) },
    );
    if (kind === "id") odd.push({ member: name, kind: "another record's id", write: (record, others) => ({ ...record, id: others.find((other) => other !== record)?.id }) });
    if (kind === "link") odd.push({ member: name, kind: "a removed record", write: set(name, "removed-record") });
    if (kind === "links") {
      odd.push(
        { member: name, kind: "a removed record", write: set(name, ["removed-record"]) },
        { member: name, kind: "a repeated entry", write: (record) => ({ ...record, [name]: [...(Array.isArray(record[name]) ? record[name] : ["eq"]), ...(Array.isArray(record[name]) ? record[name] : ["eq"])] }) },
      );
    }
    return odd;
  });
}
