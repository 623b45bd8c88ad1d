// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { employeeToForm } from "../rules/people/employees";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import { EmployeeEditor } from "./EmployeeEditor";

describe("the employee editor's Add Skill", () => {
  it.each([
    ["an empty skill", ""],
    ["an all-space skill", "   "],
    ["a skill past 180 characters", "x".repeat(181)],
  ])("refuses %s in the editor, keeping what was typed", (_name, skill) => {
    const state = fixtureWorkspace();
    render(
      <EmployeeEditor opened={{ form: employeeToForm({}), base: null }} reopen={async () => undefined} number="EMP-0004" state={state} roles={["Technician"]} close={() => undefined} save={async () => undefined} addRole={async (name) => ({ name, added: true })} />,
    );
    fireEvent.change(screen.getByLabelText(/^Employee Name/), { target: { value: "Kasun Perera" } });
    fireEvent.click(screen.getByRole("tab", { name: "Role & Credentials" }));
    fireEvent.change(screen.getByLabelText("Skills / Specializations (Optional)"), { target: { value: skill } });
    fireEvent.click(screen.getByRole("button", { name: "Add Skill" }));
    expect(screen.getByRole("alert").textContent).toMatch(/Skill/);
    expect((screen.getByLabelText(/^Employee Name/) as HTMLInputElement).value).toBe("Kasun Perera");
  });
});
