import { describe, expect, it } from "vitest";
import { refusalOf } from "../../rules/values/failure";
import type { JsonRecord } from "../../rules/values/json";
import { requestToForm } from "../../rules/requests/requestForm";
import { oddMembersOf } from "../../rules/state/oddMembers.fixture";
import { REQUEST_SCHEMA } from "../../rules/state/recordSchemas";
import { storedWorkspace } from "../../rules/workspace/storedWorkspace.fixture";
import { act } from "../../rules/workspace/workflow.fixture";
import { fixtureRequestForm } from "../../rules/workspace/workspace.fixture";
import { forgetPassedState } from "../../rules/workspace/workspaceChangeCheck";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { requestFields } from "./requestFields";

// A stored workspace whose last request quotes refrigerant and holds equipment: the one the table makes odd.
function storedState(): WorkspaceState {
  const state = storedWorkspace();
  const quoted = act(state, "request", fixtureRequestForm({ issue: "Blocked drain", employeeId: "emp" }));
  act(state, "request", { ...requestToForm(state, quoted), equipmentIds: ["eq"] });
  return state;
}

const STORED = storedState();
const LAST = STORED.requests.length - 1;

// A request is found by its id: one holding an odd id is another request to its editor.
const ROWS = oddMembersOf(REQUEST_SCHEMA)
  .filter(({ member }) => REQUEST_SCHEMA.members[member].kind !== "id")
  .map((odd) => [`${odd.kind} in ${odd.member}`, odd] as const);

describe("a request's own save beside a value not of its member's kind", () => {
  it.each(ROWS)("is taken, or refused naming a field the owner knows, when the request holds %s", (_name, odd) => {
    forgetPassedState();
    const state = structuredClone(STORED);
    const requests = state.requests as JsonRecord[];
    state.requests = requests.map((request, index) => (index === LAST ? odd.write(request, requests) : request)) as WorkspaceState["requests"];
    const form = { ...requestToForm(state, state.requests[LAST]), notes: "Call first" };
    let refused: unknown = null;
    try {
      act(state, "request", form);
    } catch (failure) {
      refused = failure;
    }
    if (refused === null) return;
    const { message, fields } = refusalOf(refused);
    expect(fields.length, message).toBeGreaterThan(0);
    const editor = requestFields(state, form);
    for (const field of fields) expect(editor[field]?.caption ?? REQUEST_SCHEMA.members[field]?.caption, `${message} names ${field}`).toBeTruthy();
  });
});
