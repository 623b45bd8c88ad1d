// @vitest-environment jsdom
import { useState } from "react";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Dialog } from "./Dialog";
import { SavedDetailsCard } from "./SavedDetailsCard";
import { drawUnlessHidden } from "./drawn.fixture";

beforeAll(drawUnlessHidden);

function Opener({ children }: { children: (close: () => void) => React.ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      {open && children(() => setOpen(false))}
    </>
  );
}

function SkillsDialog() {
  const [skills, setSkills] = useState(["Duct", "Chiller", "VRF"]);
  return (
    <Dialog title="Skills" close={() => undefined}>
      <ul>
        {skills.map((skill) => (
          <li key={skill}>
            <button type="button" onClick={() => setSkills(skills.filter((held) => held !== skill))}>
              Remove {skill}
            </button>
          </li>
        ))}
      </ul>
      <div style={{ display: "none" }}>
        <button type="button">Narrow window only</button>
      </div>
      <button type="button">Save</button>
    </Dialog>
  );
}

function RolesList() {
  const [roles, setRoles] = useState(["Helper", "Technician", "Driver"]);
  const [deleting, setDeleting] = useState<string | null>(null);
  return (
    <>
      <div>
        {roles.map((role) => (
          <button key={role} type="button" onClick={() => setDeleting(role)}>
            Delete {role}
          </button>
        ))}
      </div>
      <button type="button">Next page</button>
      {deleting && (
        <Dialog title="Delete Role?" close={() => setDeleting(null)}>
          <button
            type="button"
            onClick={() => {
              setRoles(roles.filter((role) => role !== deleting));
              setDeleting(null);
            }}
          >
            Confirm
          </button>
        </Dialog>
      )}
    </>
  );
}

function NestedDialogs() {
  const [outer, setOuter] = useState(true);
  const [inner, setInner] = useState(false);
  return outer ? (
    <Dialog title="Outer" close={() => setOuter(false)}>
      <button type="button" onClick={() => setInner(true)}>
        Open inner
      </button>
      {inner && (
        <Dialog title="Inner" close={() => setInner(false)}>
          <input aria-label="Inner field" />
        </Dialog>
      )}
    </Dialog>
  ) : null;
}

describe("Dialog", () => {
  beforeEach(() => {
    document.body.style.overflow = "auto";
  });

  it("focuses itself, stops page scrolling, and on close restores scrolling and the opener's focus", async () => {
    const user = userEvent.setup();
    render(<Opener>{(close) => <Dialog title="Client" close={close} />}</Opener>);
    const opener = screen.getByRole("button", { name: "Open" });
    await user.click(opener);

    const dialog = screen.getByRole("dialog", { name: "Client" });
    expect(dialog).toHaveProperty("tabIndex", -1);
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement).toBe(dialog);
    expect(document.body.style.overflow).toBe("hidden");
    expect(dialog.querySelector(".eyebrow")?.textContent).toBe("QUORIN / WORKSPACE");

    await user.click(screen.getByRole("button", { name: "Close dialog" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.body.style.overflow).toBe("auto");
    expect(document.activeElement).toBe(opener);
  });

  it("calls the latest close on Escape and stops the key there", async () => {
    const user = userEvent.setup();
    const first = vi.fn();
    const latest = vi.fn();
    const outside = vi.fn();
    window.addEventListener("keydown", outside);
    const { rerender } = render(<Dialog title="Order" close={first} />);
    rerender(<Dialog title="Order" close={latest} />);
    await user.keyboard("{Escape}");
    window.removeEventListener("keydown", outside);
    expect(first).not.toHaveBeenCalled();
    expect(latest).toHaveBeenCalledTimes(1);
    expect(outside).not.toHaveBeenCalled();
  });

  it("keeps Tab inside the dialog, wrapping both ways and skipping disabled controls and those the layout leaves out", async () => {
    const user = userEvent.setup();
    render(
      <>
        <button type="button">Behind</button>
        <Dialog title="Order" close={() => undefined}>
          <input aria-label="Name" />
          <a href="#docs">Docs</a>
          <button type="button">Save</button>
          <button type="button" disabled>
            Disabled
          </button>
          <div style={{ display: "none" }}>
            <button type="button">Narrow window only</button>
          </div>
        </Dialog>
      </>,
    );
    const close = screen.getByRole("button", { name: "Close dialog" });
    const name = screen.getByRole("textbox", { name: "Name" });
    const save = screen.getByRole("button", { name: "Save" });

    await user.tab({ shift: true });
    expect(document.activeElement).toBe(save);
    await user.tab();
    expect(document.activeElement).toBe(close);
    await user.tab();
    expect(document.activeElement).toBe(name);
    await user.tab();
    expect(document.activeElement).toBe(screen.getByRole("link", { name: "Docs" }));
    await user.tab({ shift: true });
    await user.tab({ shift: true });
    expect(document.activeElement).toBe(close);
    await user.tab({ shift: true });
    expect(document.activeElement).toBe(save);
  });

  it.each([
    ["Tab", false, "Close dialog"],
    ["Shift+Tab", true, "Save"],
  ])("takes a focus fallen to the page body back in on %s, at the end the key goes to", async (_key, shift, landed) => {
    const user = userEvent.setup();
    render(
      <>
        <button type="button">Behind</button>
        <Dialog title="Order" close={() => undefined}>
          <button type="button">Save</button>
        </Dialog>
      </>,
    );
    (document.activeElement as HTMLElement).blur();
    expect(document.activeElement).toBe(document.body);
    await user.tab({ shift });
    expect(document.activeElement).toBe(screen.getByRole("button", { name: landed }));
  });

  it("keeps the focus on the close button when it is the only control", async () => {
    const user = userEvent.setup();
    render(<Dialog title="Empty" close={() => undefined} />);
    const close = screen.getByRole("button", { name: "Close dialog" });
    await user.tab();
    expect(document.activeElement).toBe(close);
    await user.tab();
    expect(document.activeElement).toBe(close);
    await user.tab({ shift: true });
    expect(document.activeElement).toBe(close);
  });

  it("lets only the innermost of nested dialogs answer Escape and Tab", async () => {
    const user = userEvent.setup();
    render(<NestedDialogs />);
    await user.click(screen.getByRole("button", { name: "Open inner" }));
    const inner = screen.getByRole("dialog", { name: "Inner" });
    const innerClose = inner.querySelector("button")!;
    const field = screen.getByRole("textbox", { name: "Inner field" });

    await user.tab();
    expect(document.activeElement).toBe(innerClose);
    await user.tab();
    expect(document.activeElement).toBe(field);
    await user.tab();
    expect(document.activeElement).toBe(innerClose);

    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog", { name: "Inner" })).toBeNull();
    expect(screen.getByRole("dialog", { name: "Outer" })).toBeTruthy();
    expect(document.body.style.overflow).toBe("hidden");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Open inner" }));

    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.body.style.overflow).toBe("auto");
  });
});

describe("SavedDetailsCard", () => {
  it("lists only filled-in pairs, in order, and closes from its Close button", async () => {
    const user = userEvent.setup();
    const close = vi.fn();
    render(
      <SavedDetailsCard
        title="Client Details"
        close={close}
        fields={[
          ["Name", "Perera Stores"],
          ["Phone", "—"],
          ["Email", "--"],
          ["City", "  "],
          ["Visits", 0],
          ["Notes", "Gate code 14"],
        ]}
      />,
    );
    const dialog = screen.getByRole("dialog", { name: "Client Details" });
    expect(dialog.className).toBe("dialog saved-details-card");
    expect(Array.from(dialog.querySelectorAll("dt")).map((term) => term.textContent)).toEqual(["Name", "Visits", "Notes"]);
    await user.click(screen.getByRole("button", { name: "Close" }));
    expect(close).toHaveBeenCalledTimes(1);
  });
  it("gives the focus to the drawn control standing where a removed one stood, never to the page body", async () => {
    const user = userEvent.setup();
    render(<SkillsDialog />);
    const steps: Array<[string, string]> = [
      ["Remove Chiller", "Remove VRF"],
      ["Remove VRF", "Remove Duct"],
      ["Remove Duct", "Save"],
    ];
    for (const [pressed, focused] of steps) {
      screen.getByRole("button", { name: pressed }).focus();
      await user.keyboard("{Enter}");
      await vi.waitFor(() => expect(document.activeElement?.textContent).toBe(focused));
    }
  });
  it("gives the focus to the control standing where its opener stood when its work took the opener away", async () => {
    const user = userEvent.setup();
    render(<RolesList />);
    const steps: Array<[string, string]> = [
      ["Delete Technician", "Delete Driver"],
      ["Delete Driver", "Delete Helper"],
    ];
    for (const [opener, focused] of steps) {
      screen.getByRole("button", { name: opener }).focus();
      await user.keyboard("{Enter}");
      screen.getByRole("button", { name: "Confirm" }).focus();
      await user.keyboard("{Enter}");
      await vi.waitFor(() => expect(document.activeElement?.textContent).toBe(focused));
    }
    // Closed without its work, the dialog gives the focus back to its opener.
    screen.getByRole("button", { name: "Delete Helper" }).focus();
    await user.keyboard("{Enter}");
    await user.keyboard("{Escape}");
    expect(document.activeElement?.textContent).toBe("Delete Helper");
  });

  // A screen with its heading, and one list entry whose dialog's work takes it away.
  function Screen({ opened }: { opened: "from the page body" | "by an entry its work takes away" }) {
    const [entry, setEntry] = useState(true);
    const [open, setOpen] = useState(opened === "from the page body");
    return (
      <main>
        <h1>Roles</h1>
        {entry && (
          <button type="button" onClick={() => setOpen(true)}>
            Delete Helper
          </button>
        )}
        {open && (
          <Dialog title="Delete Role?" close={() => setOpen(false)}>
            <button
              type="button"
              onClick={() => {
                setEntry(false);
                setOpen(false);
              }}
            >
              Confirm
            </button>
          </Dialog>
        )}
      </main>
    );
  }

  it.each([
    { opened: "from the page body", close: "{Escape}" },
    { opened: "by an entry its work takes away", close: "{Enter}" },
  ] as const)("opened $opened, gives the focus to the screen's heading on close, never to the page body", async ({ opened, close }) => {
    const user = userEvent.setup();
    render(<Screen opened={opened} />);
    if (opened !== "from the page body") {
      screen.getByRole("button", { name: "Delete Helper" }).focus();
      await user.keyboard("{Enter}");
    }
    screen.getByRole("button", { name: "Confirm" }).focus();
    await user.keyboard(close);
    expect(screen.queryByRole("dialog")).toBeNull();
    await vi.waitFor(() => expect(document.activeElement).toBe(screen.getByRole("heading", { name: "Roles" })));
  });
});
