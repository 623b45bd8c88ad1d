// @vitest-environment jsdom
import { render, screen, waitFor } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import type { ReactElement } from "react";
import { clientToForm } from "../rules/people/clients";
import { employeeToForm } from "../rules/people/employees";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import { ClientEditor } from "../widgets/personEditor/ClientEditor";
import { fieldControl } from "../widgets/useMessageTie";
import { EmployeeEditor } from "./EmployeeEditor";

const client = (form: Record<string, unknown>) => (
  <ClientEditor opened={{ form: clientToForm(form), base: null }} reopen={async () => undefined} number="CL-0001" state={{}} close={() => undefined} save={async () => undefined} />
);
const employee = (form: Record<string, unknown>) => (
  <EmployeeEditor
    opened={{ form: employeeToForm(form), base: null }}
    reopen={async () => undefined}
    number="EMP-0001"
    state={fixtureWorkspace()}
    roles={["Technician", "Supervisor"]}
    close={() => undefined}
    save={async () => undefined}
    addRole={async (name) => ({ name, added: true })}
  />
);

const control = (fieldId: string) => fieldControl(fieldId) as HTMLElement;
const markOf = (fieldId: string) => control(fieldId).getAttribute("aria-invalid");
const describedBy = (fieldId: string) => control(fieldId).getAttribute("aria-describedby");

type Row = {
  name: string;
  editor: ReactElement;
  save: RegExp;
  /** The section the refusal opens, and the field it focuses. */
  tab: string;
  first: string;
  /** Fields of the form's other issues, marked beside it. */
  others: string[];
  /** A field of another section marked beside it, and the edit there that takes its mark away. */
  later?: { tab: string; field: string; edit: (user: UserEvent) => Promise<void> };
};

const ROWS: Row[] = [
  {
    name: "client, empty",
    editor: client({ clientType: "Individual / Residential" }),
    save: /^Save Client/,
    tab: "Profile",
    first: "person-name",
    others: ["person-nic", "person-phone"],
    later: { tab: "Address", field: "person-addressLine1", edit: (user) => user.type(control("person-addressLine1"), "x") },
  },
  {
    name: "client, the first issue in its address",
    editor: client({ clientType: "Individual / Residential", name: "Nadeesha Fernando", nic: "199512345678", phone: "771234567" }),
    save: /^Save Client/,
    tab: "Address",
    first: "person-addressLine1",
    others: ["person-city"],
  },
  {
    name: "employee, empty: a press of a role is an edit of the roles",
    editor: employee({}),
    save: /^Save Changes/,
    tab: "Profile & Contact",
    first: "person-name",
    others: ["person-email", "person-phone", "person-nic"],
    later: { tab: "Role & Credentials", field: "person-roles", edit: (user) => user.click(screen.getByRole("button", { name: "Technician" })) },
  },
];

describe("a people editor refused for several fields", () => {
  it.each(ROWS)("$name: opens the first issue's section, focuses, marks and describes its field, marks the others; each edit takes its own mark away", async (row) => {
    const user = userEvent.setup();
    render(row.editor);
    await user.click(screen.getByRole("button", { name: row.save }));
    await waitFor(() => expect(document.activeElement).toBe(control(row.first)));
    expect(screen.getByRole("tab", { name: row.tab }).getAttribute("aria-selected")).toBe("true");
    const alert = screen.getByRole("alert");
    expect([markOf(row.first), describedBy(row.first)]).toEqual(["true", alert.id]);
    expect(row.others.map(markOf)).toEqual(row.others.map(() => "true"));
    expect(row.others.map(describedBy)).toEqual(row.others.map(() => null));

    await user.type(control(row.first), "x");
    expect([markOf(row.first), describedBy(row.first)]).toEqual([null, null]);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(row.others.map(markOf)).toEqual(row.others.map(() => "true"));

    if (!row.later) return;
    await user.click(screen.getByRole("tab", { name: row.later.tab }));
    expect(markOf(row.later.field)).toBe("true");
    await row.later.edit(user);
    expect(markOf(row.later.field)).toBeNull();
  });
});
