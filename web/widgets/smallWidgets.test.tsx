// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { SectionTabs } from "./SectionTabs";
import { StatusBadge } from "./StatusBadge";
import { OwnerAvatar } from "./OwnerAvatar";
import { Field } from "./Field";
import { EmptyState } from "./EmptyState";

describe("SectionTabs", () => {
  const names = ["Profile", "Contacts", "Sites", "History"];

  it.each([
    [1, "ArrowRight", 2],
    [3, "ArrowRight", 0],
    [0, "ArrowLeft", 3],
    [2, "Home", 0],
    [1, "End", 3],
  ])("on tab %i, %s selects tab %i without moving the focus", (current, key, expected) => {
    const change = vi.fn();
    render(<SectionTabs names={names} section={current} change={change} />);
    const tab = screen.getAllByRole("tab")[current];
    tab.focus();
    fireEvent.keyDown(tab, { key });
    expect(change).toHaveBeenCalledWith(expected);
    expect(document.activeElement).toBe(tab);
  });

  it("marks the current tab and selects a clicked one", () => {
    const change = vi.fn();
    render(<SectionTabs names={names} section={1} change={change} />);
    expect(screen.getByRole("tablist", { name: "Profile Sections" })).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Contacts" }).getAttribute("aria-selected")).toBe("true");
    fireEvent.click(screen.getByRole("tab", { name: "Sites" }));
    expect(change).toHaveBeenCalledWith(2);
  });
});

describe("StatusBadge", () => {
  it.each([
    ["On Hold", "badge on-hold"],
    ["In Progress", "badge in-progress"],
    ["Completed", "badge completed"],
  ])("%s has the class %s", (value, className) => {
    const { container } = render(<StatusBadge value={value} />);
    expect((container.firstChild as HTMLElement).className).toBe(className);
    expect(container.textContent).toBe(value);
  });
});

describe("OwnerAvatar", () => {
  it("falls back to the owner's initial when the picture fails, and keeps it for that picture", () => {
    const workspace = { owner: "Nimal Perera", ownerAvatar: "data:image/png;base64,AAAA" };
    const { container, rerender } = render(<OwnerAvatar workspace={workspace} />);
    fireEvent.error(container.querySelector("img")!);
    expect(container.textContent).toBe("N");
    rerender(<OwnerAvatar workspace={{ ...workspace }} />);
    expect(container.querySelector("img")).toBeNull();
    rerender(<OwnerAvatar workspace={{ ...workspace, ownerAvatar: "data:image/png;base64,BBBB" }} />);
    expect(container.querySelector("img")).not.toBeNull();
  });

  it("shows the initial when there is no picture", () => {
    const { container } = render(<OwnerAvatar workspace={{ owner: "Ānanda", ownerAvatar: "" }} />);
    expect(container.textContent).toBe("Ā");
  });
});

describe("Field and EmptyState", () => {
  it("focuses the control when its caption is clicked", async () => {
    render(
      <Field label="Business name" wide>
        <input />
      </Field>,
    );
    await userEvent.click(screen.getByText("Business name"));
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Business name" }));
    expect(screen.getByText("Business name").parentElement?.className).toBe("field wide");
  });

  it("shows its default title and detail", () => {
    render(<EmptyState />);
    expect(screen.getByRole("heading", { name: "A little space for what’s next." })).toBeTruthy();
    expect(screen.getByText("Your records will appear here.")).toBeTruthy();
  });
});
