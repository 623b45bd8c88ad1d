// @vitest-environment jsdom
import { useState, type FormEvent } from "react";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { CityListEntry } from "./CityListEntry";
import { StatusPopover } from "./StatusPopover";
import { drawUnlessHidden } from "./drawn.fixture";

beforeAll(drawUnlessHidden);

describe("StatusPopover", () => {
  function Status({ change }: { change: (value: string) => Promise<unknown> }) {
    const [value, setValue] = useState("Active");
    return <StatusPopover id="EQP-0012" value={value} options={["Active", "Under Maintenance", "Retired"]} change={async (next) => setValue(String(await change(next)))} />;
  }

  // A list showing active records only: a choice of "Retired" takes its own row away, the row gone before the
  // change settles or only after it.
  function ActiveOnly({ rowGoes }: { rowGoes: "before settling" | "after settling" }) {
    const [statuses, setStatuses] = useState<Record<string, string>>({ "EQP-0001": "Active", "EQP-0002": "Active", "EQP-0003": "Active" });
    const change = (id: string) => async (next: string) => {
      const store = () => setStatuses((held) => ({ ...held, [id]: next }));
      if (rowGoes === "after settling") {
        setTimeout(store, 0);
        return;
      }
      store();
      await new Promise((settle) => setTimeout(settle, 0));
    };
    return (
      <ul>
        {Object.entries(statuses)
          .filter(([, status]) => status === "Active")
          .map(([id, status]) => (
            <li key={id}>
              <StatusPopover id={id} value={status} options={["Active", "Retired"]} change={change(id)} />
            </li>
          ))}
      </ul>
    );
  }

  it.each(["before settling", "after settling"] as const)("a choice that takes its row away, the row gone %s, leaves the focus on the next row", async (rowGoes) => {
    const user = userEvent.setup();
    render(<ActiveOnly rowGoes={rowGoes} />);
    await user.click(screen.getByRole("button", { name: "EQP-0002 Status: Active" }));
    await user.click(await screen.findByRole("menuitemradio", { name: "Retired" }));
    await waitFor(() => expect(screen.queryByRole("button", { name: /^EQP-0002/ })).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("button", { name: "EQP-0003 Status: Active" })));
  });

  it("focuses the current choice's menu and cycles with the arrows", async () => {
    const user = userEvent.setup();
    render(<Status change={async (next) => next} />);
    const button = screen.getByRole("button", { name: "EQP-0012 Status: Active" });
    expect(button.className).toBe("registry-status active");
    await user.click(button);
    const items = screen.getAllByRole("menuitemradio");
    await waitFor(() => expect(document.activeElement).toBe(items[0]));
    expect(items[0].getAttribute("aria-checked")).toBe("true");
    await user.keyboard("{ArrowUp}");
    expect(document.activeElement).toBe(items[2]);
    await user.keyboard("{ArrowDown}");
    expect(document.activeElement).toBe(items[0]);
  });

  // The menu sits at the end of the page: a Tab that left it open would carry the focus past everything.
  it.each(["{Escape}", "{Tab}", "{Shift>}{Tab}{/Shift}"])("closes on %s and gives the focus back to its button", async (keys) => {
    const user = userEvent.setup();
    render(<Status change={async (next) => next} />);
    const button = screen.getByRole("button", { name: "EQP-0012 Status: Active" });
    await user.click(button);
    await waitFor(() => expect(document.activeElement).toBe(screen.getAllByRole("menuitemradio")[0]));
    await user.keyboard("{ArrowDown}");
    await user.keyboard(keys);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(button);
  });

  it("stays open with the message when the choice fails, and closes on success", async () => {
    const user = userEvent.setup();
    let refuse = true;
    render(
      <Status
        change={async (next) => {
          if (refuse) throw new Error("The Local Save Could Not Finish. Try Again.");
          return next;
        }}
      />,
    );
    await user.click(screen.getByRole("button", { name: "EQP-0012 Status: Active" }));
    await user.click(screen.getByRole("menuitemradio", { name: "Retired" }));
    expect((await screen.findByRole("alert")).textContent).toContain("The Local Save Could Not Finish. Try Again.");
    expect(screen.getByRole("menu", { name: "EQP-0012 Status" })).toBeTruthy();
    refuse = false;
    await user.click(screen.getByRole("menuitemradio", { name: "Retired" }));
    await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    expect(screen.getByRole("button", { name: "EQP-0012 Status: Retired" }).className).toBe("registry-status retired");
  });
});

describe("CityListEntry", () => {
  function ZoneCities({ submitted }: { submitted: () => void }) {
    const [text, setText] = useState("");
    const [cities, setCities] = useState<string[]>([]);
    const onSubmit = (event: FormEvent) => {
      event.preventDefault();
      submitted();
    };
    return (
      <form onSubmit={onSubmit}>
        <CityListEntry
          value={text}
          change={setText}
          add={(city) => {
            setCities((current) => [...current, city]);
            setText("");
          }}
          known={["Kollupitiya Junction"]}
        />
        <output>{cities.join("|")}</output>
      </form>
    );
  }

  const entry = () => screen.getByRole("combobox", { name: "Mapped Cities / Towns" });

  it("adds the typed text on Enter, not the first suggestion, without submitting the form", async () => {
    const user = userEvent.setup();
    const submitted = vi.fn();
    render(<ZoneCities submitted={submitted} />);
    await user.type(entry(), "Kollupitiya{Enter}");
    expect(document.querySelector("output")?.textContent).toBe("Kollupitiya");
    expect(submitted).not.toHaveBeenCalled();
  });

  it("chooses the highlighted suggestion on Enter once the arrows moved, and adds with the Add button", async () => {
    const user = userEvent.setup();
    render(<ZoneCities submitted={() => undefined} />);
    await user.type(entry(), "galle");
    await user.keyboard("{ArrowDown}{ArrowUp}{Enter}");
    const first = document.querySelector("output")?.textContent ?? "";
    expect(first).not.toBe("galle");
    expect(first.toLowerCase()).toContain("galle");
    await user.type(entry(), "Matara");
    await user.click(screen.getByRole("button", { name: "Add" }));
    expect(document.querySelector("output")?.textContent).toContain(`${first}|Matara`);
  });
});
