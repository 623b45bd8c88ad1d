// The program reads its stored state by the same table and the same cases
// (desktop/tests/db/stored_state_test.cpp): both must name the same reason.
import cases from "./workspaceShapes.fixture.json";
import memberKinds from "./workspaceShape.json";
import { workspaceShapeIssue } from "./workspaceShape";

describe("workspaceShapeIssue", () => {
  it.each(cases.map((entry) => [entry.kind, entry.state, entry.reason] as const))("%s", (_kind, state, reason) => {
    expect(workspaceShapeIssue(state)).toBe(reason);
  });

  it("has a case putting each member of the table out of its kind", () => {
    const named = Object.keys(memberKinds).filter((name) => cases.some((entry) => entry.reason.startsWith(`its "${name}" holds`)));
    expect(named).toEqual(Object.keys(memberKinds));
  });

  it("has a case putting an entry that is not a record in each collection of the table", () => {
    const collections = Object.keys(memberKinds).filter((name) => memberKinds[name as keyof typeof memberKinds] === "records");
    const named = collections.filter((name) => cases.some((entry) => entry.reason === `its "${name}" holds an entry that is not a record`));
    expect(named).toEqual(collections);
  });
});
