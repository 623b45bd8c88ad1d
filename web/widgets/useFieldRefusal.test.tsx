// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { MessageLine } from "./MessageLine";
import { checkRefusal, type RefusalKind } from "../rules/values/failure";
import { useFieldRefusal } from "./useFieldRefusal";
import { useMessageLine } from "./useMessageLine";

/** A form of two boxes whose Save refuses the first with a refusal of `kind`. */
function RefusingForm({ kind = "check" }: { kind?: RefusalKind }) {
  const line = useMessageLine();
  const [message, setMessage, turn] = line;
  const [other, setOther] = useState(false);
  const refuse = useFieldRefusal("form-message", line, { first: "first-box" });
  const refuseWith = (text: string) => refuse({ message: text, fields: ["first"], kind });
  return (
    <form onSubmit={(event) => event.preventDefault()}>
      <input id="first-box" aria-label="First" />
      <input id="second-box" aria-label="Second" />
      <button type="button" onClick={() => refuseWith("Enter The First.")}>
        Save
      </button>
      <button type="button" onClick={() => (setOther(!other), setMessage("Something else went wrong."))}>
        Other
      </button>
      <MessageLine message={message} turn={turn} id="form-message" />
    </form>
  );
}

const first = () => screen.getByRole("textbox", { name: "First" });
const tie = () => [first().getAttribute("aria-invalid"), first().getAttribute("aria-describedby")];

describe("a refusal that names a field", () => {
  it("focuses the field, marks it and ties the message, for as long as that message shows", async () => {
    const user = userEvent.setup();
    render(<RefusingForm />);
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(document.activeElement).toBe(first());
    expect(tie()).toEqual(["true", "form-message"]);
    expect(screen.getByRole("alert").id).toBe("form-message");

    await user.click(screen.getByRole("button", { name: "Other" }));
    expect(tie()).toEqual([null, null]);
  });

  it.each([
    ["typing in the other box keeps the tie and the message", "Second", ["true", "form-message"], true],
    ["typing in the refused box takes the mark, the tie and the message away", "First", [null, null], false],
  ])("%s", async (_name, box, after, messageStays) => {
    const user = userEvent.setup();
    render(<RefusingForm />);
    await user.click(screen.getByRole("button", { name: "Save" }));
    await user.type(screen.getByRole("textbox", { name: box }), "x");
    expect(tie()).toEqual(after);
    expect(screen.queryByRole("alert") !== null).toBe(messageStays);
  });

  it.each<[RefusalKind, boolean]>([
    ["stale", false],
    ["conflict", true],
  ])("a %s refusal shows its message; a conflict also focuses, marks and ties the first field it names", async (kind, placed) => {
    const user = userEvent.setup();
    render(<RefusingForm kind={kind} />);
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(screen.getByRole("alert").textContent).toBe("Enter The First.");
    expect(document.activeElement).toBe(placed ? first() : screen.getByRole("button", { name: "Save" }));
    expect(tie()).toEqual(placed ? ["true", "form-message"] : [null, null]);
  });

  it("refused again after an edit, focuses, marks and ties the field anew", async () => {
    const user = userEvent.setup();
    render(<RefusingForm />);
    await user.click(screen.getByRole("button", { name: "Save" }));
    await user.type(first(), "x");
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(document.activeElement).toBe(first());
    expect(tie()).toEqual(["true", "form-message"]);
  });
});

/** A file box refused by the very choice of a file, as a logo that is not a picture. */
function RefusingFileBox() {
  const line = useMessageLine();
  const [message, , turn] = line;
  const refuse = useFieldRefusal("file-message", line, { logo: "file-box" });
  return (
    <form>
      <input
        type="file"
        id="file-box"
        aria-label="Logo"
        onChange={() => refuse(checkRefusal("Choose A Picture.", "logo"))}
      />
      <MessageLine message={message} turn={turn} id="file-message" />
    </form>
  );
}

describe("a file box refused by its own choice", () => {
  it("stays marked and tied after the choice that refused it, until the next choice", async () => {
    const user = userEvent.setup();
    render(<RefusingFileBox />);
    const box = screen.getByLabelText<HTMLInputElement>("Logo");
    const boxTie = () => [box.getAttribute("aria-invalid"), box.getAttribute("aria-describedby")];
    await user.upload(box, new File(["text"], "logo.txt", { type: "text/plain" }));
    expect(document.activeElement).toBe(box);
    expect(boxTie()).toEqual(["true", "file-message"]);
  });
});

/**
 * A form of three boxes, the last drawn only in its second section, whose Save
 * refuses with `named` and, beside it, the issue of the third box.
 */
function SeveralIssuesForm({ named }: { named: string[] }) {
  const line = useMessageLine();
  const [message, setMessage, turn] = line;
  const [section, setSection] = useState(0);
  const refuse = useFieldRefusal("issues-message", line, (field) => `${field}-box`);
  return (
    <form onSubmit={(event) => event.preventDefault()}>
      <input id="first-box" aria-label="First" />
      <input id="second-box" aria-label="Second" />
      {section === 1 && <input id="third-box" aria-label="Third" />}
      <button type="button" onClick={() => refuse({ message: "Correct The Marked Boxes.", fields: named, kind: "check" }, [checkRefusal("Enter The Third.", "third")])}>
        Save
      </button>
      <button type="button" onClick={() => setSection(1 - section)}>
        Other Section
      </button>
      <button type="button" onClick={() => setMessage("Something else went wrong.")}>
        Other
      </button>
      <MessageLine message={message} turn={turn} id="issues-message" />
    </form>
  );
}

const box = (name: string) => screen.getByRole("textbox", { name });
const marks = () =>
  ["First", "Second", "Third"].map((name) => {
    const found = screen.queryByRole("textbox", { name });
    return found ? [found.getAttribute("aria-invalid"), found.getAttribute("aria-describedby")] : "not drawn";
  });
const TIED = ["true", "issues-message"];
const MARKED = ["true", null];
const CLEAR = [null, null];

describe("a refusal of several fields, with the form's other issues beside it", () => {
  it.each<[string, string[], string[], Array<unknown>, boolean]>([
    ["refused, each field it names is tied, a field beside it drawn later is marked", ["first", "second"], [], [TIED, TIED, MARKED], true],
    ["the first field edited keeps the others and the message", ["first", "second"], ["First"], [CLEAR, TIED, MARKED], true],
    ["every field it names edited takes the message away, the field beside it stays marked", ["first", "second"], ["First", "Second"], [CLEAR, CLEAR, MARKED], false],
    ["the field beside it edited takes its own mark away only", ["first"], ["Third"], [TIED, CLEAR, CLEAR], true],
  ])("%s", async (_name, named, typedIn, after, messageStays) => {
    const user = userEvent.setup();
    render(<SeveralIssuesForm named={named} />);
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(document.activeElement).toBe(box("First"));
    expect(marks()[2]).toBe("not drawn");
    await user.click(screen.getByRole("button", { name: "Other Section" }));
    for (const name of typedIn) await user.type(box(name), "x");
    expect(marks()).toEqual(after);
    expect(screen.queryByRole("alert") !== null).toBe(messageStays);
  });

  it("another message on the line takes every mark away", async () => {
    const user = userEvent.setup();
    render(<SeveralIssuesForm named={["first", "second"]} />);
    await user.click(screen.getByRole("button", { name: "Other Section" }));
    await user.click(screen.getByRole("button", { name: "Save" }));
    await user.click(screen.getByRole("button", { name: "Other" }));
    expect(marks()).toEqual([CLEAR, CLEAR, CLEAR]);
  });
});

/** A choice of toggle buttons, with a plain button inside it, refused as one field. */
function RefusingChoice() {
  const line = useMessageLine();
  const [message, , turn] = line;
  const [chosen, setChosen] = useState(false);
  const refuse = useFieldRefusal("choice-message", line, { choice: "choice-group" });
  return (
    <form onSubmit={(event) => event.preventDefault()}>
      <div role="group" aria-label="Choice" id="choice-group" tabIndex={-1}>
        <button type="button" aria-pressed={chosen} onClick={() => setChosen(!chosen)}>
          Yes
        </button>
        <button type="button">Help</button>
      </div>
      <button type="button" onClick={() => refuse(checkRefusal("Choose One.", "choice"))}>
        Save
      </button>
      <MessageLine message={message} turn={turn} id="choice-message" />
    </form>
  );
}

describe("a refused choice of toggle buttons", () => {
  it.each([
    ["a press of a plain button in it keeps its mark", "Help", "true"],
    ["a press of a toggle button in it takes its mark away", "Yes", null],
  ])("%s", async (_name, pressed, mark) => {
    const user = userEvent.setup();
    render(<RefusingChoice />);
    await user.click(screen.getByRole("button", { name: "Save" }));
    await user.click(screen.getByRole("button", { name: pressed }));
    expect(screen.getByRole("group", { name: "Choice" }).getAttribute("aria-invalid")).toBe(mark);
  });
});
