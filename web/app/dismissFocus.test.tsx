// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { drawUnlessHidden } from "../widgets/drawn.fixture";
import { TextValidationGuard } from "./TextValidationGuard";
import { Toast } from "./Toast";

beforeAll(drawUnlessHidden);

/** A page with a heading, the control the owner came from, and a notice that a dismiss takes away. */
function NoticePage({ keepControl }: { keepControl: boolean }) {
  const [notice, setNotice] = useState("Client Saved");
  return (
    <>
      <main>
        <h1>Clients</h1>
        {(keepControl || notice) && <button type="button">New Client</button>}
      </main>
      {notice && <Toast notice={notice} dismiss={() => setNotice("")} />}
    </>
  );
}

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

describe("a dismissed message or notice", () => {
  it.each([
    {
      name: "the toast, reached from a control that stays",
      draw: () => render(<NoticePage keepControl />),
      before: async () => screen.getByRole("button", { name: "New Client" }).focus(),
      dismiss: "Dismiss notification",
      landed: () => screen.getByRole("button", { name: "New Client" }),
    },
    {
      name: "the toast, reached from a control that went with it",
      draw: () => render(<NoticePage keepControl={false} />),
      before: async () => screen.getByRole("button", { name: "New Client" }).focus(),
      dismiss: "Dismiss notification",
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
  ])("$name gives the focus to a sensible place, never the page body", async ({ draw, before, dismiss, landed }) => {
    const user = userEvent.setup();
    draw();
    await before();
    // The owner reaches the dismiss by keyboard from where the focus is, and presses it.
    const button = await screen.findByRole("button", { name: dismiss });
    const from = document.activeElement;
    button.focus();
    fireEvent.focus(button, { relatedTarget: from });
    await user.keyboard("{Enter}");
    expect(screen.queryByRole("button", { name: dismiss })).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(landed()));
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
