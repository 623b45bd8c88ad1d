// What a stored workspace state must hold for the workspace to open: the
// members of workspaceShape.json, each absent, null or of its kind (the
// settings an object, the role names a list, each collection a list of
// records; what a record holds, and each role name, is judged where it is
// read). The program holds its stored state to the same table, so that every
// state it opens is one the page takes in without losing a member, and every
// state it calls unreadable goes to the recovery screen on both sides.
import { isRecord } from "../values/json";
import memberKinds from "./workspaceShape.json";

type MemberKind = "object" | "list" | "records";

// In the order of their names, as the program walks them, so that both name the same first problem.
const MEMBERS = Object.entries(memberKinds as Record<string, MemberKind>).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));

/** The program's text for a stored state that cannot be read, with the reason. */
export function unreadableStateMessage(reason: string): string {
  return `The stored workspace cannot be read: ${reason}. Restore a backup copy to go on.`;
}

function heldKind(value: unknown): string {
  if (value === null) return "null";
  if (Array.isArray(value)) return "a list";
  switch (typeof value) {
    case "object":
      return "an object";
    case "string":
      return "a text";
    case "boolean":
      return "true or false";
    default:
      return "a number";
  }
}

function memberIssue(name: string, kind: MemberKind, value: unknown): string {
  if (kind === "object") return isRecord(value) ? "" : `its "${name}" holds ${heldKind(value)}, not an object`;
  if (!Array.isArray(value)) return `its "${name}" holds ${heldKind(value)}, not a list`;
  return kind === "records" && !value.every(isRecord) ? `its "${name}" holds an entry that is not a record` : "";
}

/** Why the state cannot be taken in without losing what it holds, or the empty text when it can. */
export function workspaceShapeIssue(state: unknown): string {
  if (!isRecord(state)) return `it holds ${heldKind(state)}, not an object`;
  for (const [name, kind] of MEMBERS) {
    const value = state[name];
    if (value === undefined || value === null) continue;
    const issue = memberIssue(name, kind, value);
    if (issue) return issue;
  }
  return "";
}

