// @vitest-environment jsdom
import { useState } from "react";
import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { SearchSelect } from "./SearchSelect";
import { Dialog } from "./Dialog";
import { placeFocus } from "./placeFocus";

type City = { id: string; name: string };

const cities = (count: number): City[] =>
  Array.from({ length: count }, (_, index) => ({ id: `c${index}`, name: `Town ${index + 1}` }));

const fewCities: City[] = [
  { id: "col", name: "Colombo" },
  { id: "kan", name: "Kandy" },
  { id: "gal", name: "Galle" },
];

function CityPicker({
  options = fewCities,
  browseAll = false,
  initialSelected = "",
  onSelect = () => undefined,
}: {
  options?: City[];
  browseAll?: boolean;
  initialSelected?: string;
  onSelect?: (city: City) => void;
}) {
  const [text, setText] = useState("");
  const [selectedId, setSelectedId] = useState(initialSelected);
  return (
    <SearchSelect
      label="City"
      value={text}
      selectedId={selectedId}
      options={options}
      browseAll={browseAll}
      renderOption={(city) => city.name}
      onChange={(typed) => {
        setText(typed);
        setSelectedId("");
      }}
      onSelect={(city) => {
        setText(city.name);
        setSelectedId(city.id);
        onSelect(city);
      }}
      empty="No matching cities"
    />
  );
}

const input = () => screen.getByRole("combobox", { name: "City" }) as HTMLInputElement;
const optionNames = () => screen.queryAllByRole("option").map((option) => option.textContent);
const highlighted = () => document.getElementById(input().getAttribute("aria-activedescendant") ?? "")?.textContent;

describe("SearchSelect", () => {
  it.each([
    [false, 30],
    [true, 45],
  ])("with 45 matches and browseAll %s lists %i", async (browseAll, listed) => {
    render(<CityPicker options={cities(45)} browseAll={browseAll} />);
    await userEvent.type(input(), "Town");
    expect(optionNames()).toHaveLength(listed);
  });

  it("filters by the typed text, ignoring case, and shows the empty text when nothing matches", async () => {
    render(<CityPicker />);
    await userEvent.type(input(), "AN");
    expect(optionNames()).toEqual(["Kandy"]);
    await userEvent.type(input(), "zzz");
    expect(optionNames()).toEqual([]);
    expect(screen.getByRole("status").textContent).toBe("No matching cities");
  });

  it("opens on focus with the first option highlighted, and arrows wrap both ways", async () => {
    render(<CityPicker />);
    await userEvent.click(input());
    expect(input().getAttribute("aria-expanded")).toBe("true");
    expect(highlighted()).toBe("Colombo");
    await userEvent.keyboard("{ArrowUp}");
    expect(highlighted()).toBe("Galle");
    await userEvent.keyboard("{ArrowDown}");
    expect(highlighted()).toBe("Colombo");
    await userEvent.keyboard("{ArrowDown}");
    expect(highlighted()).toBe("Kandy");
  });

  it.each<[string, () => Promise<unknown>]>([
    ["clicks the box", () => userEvent.click(input())],
    ["types in it", () => userEvent.keyboard("K")],
    ["tabs out and back in", async () => {
      await userEvent.tab({ shift: true });
      await userEvent.tab();
    }],
  ])("a focus the program places leaves the list closed until the owner %s", async (_action, ownerAction) => {
    render(
      <>
        <button type="button">Before</button>
        <CityPicker />
      </>,
    );
    act(() => placeFocus(input()));
    expect(document.activeElement).toBe(input());
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(input().getAttribute("aria-expanded")).toBe("false");
    await ownerAction();
    expect(document.activeElement).toBe(input());
    expect(screen.getByRole("listbox")).toBeTruthy();
  });

  it("chooses with Enter without submitting the surrounding form, then closes", async () => {
    const submit = vi.fn((event: React.FormEvent) => event.preventDefault());
    const onSelect = vi.fn();
    render(
      <form onSubmit={submit}>
        <CityPicker onSelect={onSelect} />
      </form>,
    );
    await userEvent.click(input());
    await userEvent.keyboard("{ArrowDown}{Enter}");
    expect(onSelect).toHaveBeenCalledWith(fewCities[1]);
    expect(submit).not.toHaveBeenCalled();
    expect(input().value).toBe("Kandy");
    expect(input().getAttribute("aria-expanded")).toBe("false");
    expect(document.activeElement).toBe(input());
  });

  it("chooses a clicked option and keeps the focus in the input", async () => {
    const onSelect = vi.fn();
    render(<CityPicker onSelect={onSelect} />);
    await userEvent.click(input());
    await userEvent.click(screen.getByRole("option", { name: "Galle" }));
    expect(onSelect).toHaveBeenCalledWith(fewCities[2]);
    expect(document.activeElement).toBe(input());
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("lists every option while one is selected, until the user types and the screen clears the selection", async () => {
    render(<CityPicker initialSelected="kan" />);
    await userEvent.click(input());
    expect(optionNames()).toEqual(["Colombo", "Kandy", "Galle"]);
    await userEvent.type(input(), "Kan");
    expect(optionNames()).toEqual(["Kandy"]);
  });

  it("inside a dialog, Escape closes the list and leaves the dialog open", async () => {
    const close = vi.fn();
    render(
      <Dialog title="Site" close={close}>
        <CityPicker />
      </Dialog>,
    );
    await userEvent.click(input());
    expect(screen.getByRole("listbox", { name: "City" })).toBeTruthy();
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(close).not.toHaveBeenCalled();
    await userEvent.keyboard("{Escape}");
    expect(close).toHaveBeenCalledTimes(1);
  });

  it("closes on Tab and on a press outside; the button toggles the list and keeps the focus in the input", async () => {
    render(
      <>
        <CityPicker />
        <p>Outside</p>
      </>,
    );
    await userEvent.click(input());
    await userEvent.tab();
    expect(screen.queryByRole("listbox")).toBeNull();
    await userEvent.click(input());
    await userEvent.click(screen.getByText("Outside"));
    expect(screen.queryByRole("listbox")).toBeNull();

    const toggle = screen.getByRole("button", { name: "Show city suggestions" });
    await userEvent.click(toggle);
    expect(screen.getByRole("listbox")).toBeTruthy();
    expect(document.activeElement).toBe(input());
    await userEvent.click(toggle);
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("draws the list into the page body with its combo-box wiring", async () => {
    const { container } = render(<CityPicker />);
    await userEvent.click(input());
    const popup = document.querySelector(".search-select-popup.unified-dropdown") as HTMLElement;
    expect(container.contains(popup)).toBe(false);
    expect(popup.style.position).toBe("fixed");
    expect(popup.style.zIndex).toBe("2000");
    expect(popup.dataset.direction).toBe("down");
    const listbox = screen.getByRole("listbox");
    expect(input().getAttribute("aria-controls")).toBe(listbox.id);
    expect(listbox.id.startsWith("suggestions-")).toBe(true);
    expect(screen.getAllByRole("option")[0].id).toBe(`${listbox.id}-0`);
  });
});
