// @vitest-environment jsdom
// A client saved while another window changed one of its contacts too: the
// editor opens the contacts, turns their pager to that contact and focuses
// the part of it that differs, for every part the client editor's table names.
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { conflictRefusal } from "../../rules/editing/editingRoad";
import { clientToForm } from "../../rules/people/clients";
import type { JsonRecord } from "../../rules/values/json";
import { fixtureWorkspace } from "../../rules/workspace/workspace.fixture";
import { fieldControl } from "../useMessageTie";
import { ClientEditor } from "./ClientEditor";
import { CLIENT_FIELDS } from "./clientFields";

const state = fixtureWorkspace();
const contacts = [
  { id: "contact-a", name: "Ruwan Jayasinghe", phone: "+94 77 123 4567", email: "ruwan@example.lk", role: "Site Manager" },
  { id: "contact-b", name: "Nuwan Perera", phone: "+94 77 765 4321", email: "nuwan@example.lk", role: "Accounts" },
];
const form = { ...clientToForm({ ...state.clients[0], clientType: "Individual / Residential", nic: "199012345678", sameAsMain: true }, state), contacts };

const entryParts = Object.entries(CLIENT_FIELDS).flatMap(([key, field]) => {
  const focus = field.entry?.focus;
  return focus === undefined ? [] : Object.keys(field.entry?.parts ?? {}).map((part) => [key, part, focus] as const);
});

it.each(entryParts)("a conflict over the second entry of %s, part %s, turns the pager to it and focuses that part", async (key, part, focus) => {
  const user = userEvent.setup();
  const typed = (form[key as keyof typeof form] as JsonRecord[])[1];
  const conflict = { field: key, entry: "second", at: 1, stored: { ...typed, [part]: `${String(typed[part])}-other` }, typed };
  const save = vi.fn(() => Promise.reject(conflictRefusal([conflict], CLIENT_FIELDS)));
  render(<ClientEditor opened={{ form, base: null }} reopen={() => Promise.reject(new Error("unread"))} number="CLT-0001" state={state} close={vi.fn()} save={save} />);
  await user.click(screen.getByRole("button", { name: /^Save Client/ }));
  expect(save).toHaveBeenCalled();
  const control = await waitFor(() => fieldControl(focus(1, part)) ?? Promise.reject(new Error(`no control ${focus(1, part)}`)));
  await waitFor(() => expect(document.activeElement).toBe(control));
  expect(screen.getByText("Contact 2 Of 2")).toBeTruthy();
});
