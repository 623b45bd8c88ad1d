// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { expireNotice, nextNotice, NO_NOTICE, type Notice } from "./notice";
import { drawUnlessHidden } from "../widgets/drawn.fixture";
import { TextValidationGuard } from "./TextValidationGuard";
import { Toast } from "./Toast";

beforeAll(drawUnlessHidden);

// What the window does to the notice of the page drawn last: its time up, or the next notice in its place.
let changeNotice: (change: (held: Notice) => Notice) => void = () => undefined;

/** A page with a heading, the control the owner came from, and a notice that a dismiss, its time or the next notice takes away. */
function NoticePage({ keepControl }: { keepControl: boolean }) {
  const [notice, setNotice] = useState(nextNotice(NO_NOTICE, "Client Saved"));
  changeNotice = setNotice;
  return (
    <>
      <main>
        <h1>Clients</h1>
        {(keepControl || (notice.stamp === 1 && notice.text)) && <button type="button">New Client</button>}
      </main>
      {notice.text && <Toast key={notice.stamp} text={notice.text} kind={notice.kind} dismiss={() => setNotice((held) => ({ ...held, text: "" }))} />}
    </>
  );
}

const timeUp = () => act(() => changeNotice((held) => expireNotice(held, held.stamp)));
const replaced = () => act(() => changeNotice((held) => nextNotice(held, "Employee Saved")));

/** A dialog whose form the text guard refuses; `dropBox` takes the refused box out once the message shows. */
function GuardedDialog({ dropBox }: { dropBox: boolean }) {
  const [boxShown, setBoxShown] = useState(true);
  return (
    <>
      <TextValidationGuard />
      <Dialog title="New Client" close={() => undefined}>
        <form onSubmit={(event) => event.preventDefault()}>
          {boxShown && (
            <Field label="Email address">
              <input type="email" defaultValue="not-an-address" />
            </Field>
          )}
          <button type="submit">Save</button>
          {dropBox && (
            <button type="button" onClick={() => setBoxShown(false)}>
              Hide
            </button>
          )}
        </form>
      </Dialog>
    </>
  );
}

const fromNewClient = () => screen.getByRole("button", { name: "New Client" }).focus();

type DismissRow = {
  name: string;
  draw: () => void;
  /** Puts the focus where the owner comes from. */
  before: () => unknown;
  dismiss: string;
  /** How the message or notice goes while its dismiss has the focus: Enter on it, unless told. */
  goes?: () => unknown;
  landed: () => HTMLElement;
};

const ROWS: DismissRow[] = [
  {
    name: "the toast, reached from a control that stays",
    draw: () => render(<NoticePage keepControl />),
    before: fromNewClient,
    dismiss: "Dismiss notification",
    landed: () => screen.getByRole("button", { name: "New Client" }),
  },
  {
    name: "the toast, reached from a control that went with it",
    draw: () => render(<NoticePage keepControl={false} />),
    before: fromNewClient,
    dismiss: "Dismiss notification",
    landed: () => screen.getByRole("heading", { name: "Clients" }),
  },
  {
    name: "the toast, dismissed by Escape",
    draw: () => render(<NoticePage keepControl />),
    before: fromNewClient,
    dismiss: "Dismiss notification",
    goes: () => userEvent.keyboard("{Escape}"),
    landed: () => screen.getByRole("button", { name: "New Client" }),
  },
  {
    name: "the toast, its time up",
    draw: () => render(<NoticePage keepControl />),
    before: fromNewClient,
    dismiss: "Dismiss notification",
    goes: timeUp,
    landed: () => screen.getByRole("button", { name: "New Client" }),
  },
  {
    name: "the toast, replaced by the next notice",
    draw: () => render(<NoticePage keepControl />),
    before: fromNewClient,
    dismiss: "Dismiss notification",
    goes: replaced,
    landed: () => screen.getByRole("button", { name: "New Client" }),
  },
  {
    name: "the toast, given the focus by the program, its time up",
    draw: () => render(<NoticePage keepControl />),
    before: () => undefined,
    dismiss: "Dismiss notification",
    goes: timeUp,
    landed: () => screen.getByRole("heading", { name: "Clients" }),
  },
    {
      name: "the text guard's message over a dialog",
      draw: () => render(<GuardedDialog dropBox={false} />),
      before: async () => fireEvent.submit(screen.getByRole("button", { name: "Save" }).closest("form")!),
      dismiss: "Dismiss Validation Message",
      landed: () => screen.getByRole("textbox", { name: "Email address" }),
    },
    {
      name: "the text guard's message over a dialog whose refused box is gone",
      draw: () => render(<GuardedDialog dropBox />),
      before: async () => {
        fireEvent.submit(screen.getByRole("button", { name: "Save" }).closest("form")!);
        await userEvent.click(screen.getByRole("button", { name: "Hide" }));
      },
      dismiss: "Dismiss Validation Message",
      landed: () => screen.getByRole("dialog", { name: "New Client" }),
    },
];

describe("a dismissed message or notice", () => {
  it.each(ROWS)("$name gives the focus to a sensible place, never the page body", async ({ draw, before, dismiss, goes, landed }) => {
    const user = userEvent.setup();
    draw();
    await before();
    // The owner reaches the dismiss by keyboard from where the focus is, and presses it.
    const button = await screen.findByRole("button", { name: dismiss });
    const from = document.activeElement === document.body ? null : document.activeElement;
    button.focus();
    fireEvent.focus(button, { relatedTarget: from });
    await (goes ? goes() : user.keyboard("{Enter}"));
    expect(button.isConnected).toBe(false);
    await waitFor(() => expect(document.activeElement).toBe(landed()));
  });
});

describe("a notice's mark", () => {
  it.each([
    { kind: "done", mark: "lucide-check" },
    { kind: "failed", mark: "lucide-circle-alert" },
  ] as const)("a notice of work $kind shows its own mark, a tick only for work done", ({ kind, mark }) => {
    render(<Toast text="Backup Saved" kind={kind} dismiss={() => undefined} />);
    const marks = Array.from(screen.getByRole("status").querySelectorAll("svg"), (svg) => svg.getAttribute("class"));
    expect(marks[0]).toContain(mark);
    expect(marks.some((drawn) => drawn?.includes("lucide-check"))).toBe(kind === "done");
  });
});

describe("the text guard's message over a dialog", () => {
  it("is reached by Tab from the refused box, inside the dialog", async () => {
    const user = userEvent.setup();
    render(<GuardedDialog dropBox={false} />);
    fireEvent.submit(screen.getByRole("button", { name: "Save" }).closest("form")!);
    const dismiss = await screen.findByRole("button", { name: "Dismiss Validation Message" });
    expect(screen.getByRole("dialog", { name: "New Client" }).contains(dismiss)).toBe(true);
    await user.tab();
    await user.tab();
    expect(document.activeElement).toBe(dismiss);
  });
});
