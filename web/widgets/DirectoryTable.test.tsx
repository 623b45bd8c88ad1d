// @vitest-environment jsdom
import { fireEvent, render, screen, within } from "@testing-library/react";
import { DirectoryTable, type DirectoryColumn } from "./DirectoryTable";
import { Pagination } from "./Pagination";

type Row = { id: string; name: string; note?: string };

const rows = (count: number): Row[] =>
  Array.from({ length: count }, (_, index) => ({ id: `r${index + 1}`, name: `Client ${index + 1}` }));

const columns: DirectoryColumn<Row>[] = [
  { label: "Name", value: (row) => row.name },
  { label: "Note", value: (row) => row.note, optional: true },
];

const pager = () => document.querySelector(".pagination") as HTMLElement;
const pagerText = () => pager().textContent;
const button = (name: string) => within(pager()).getByRole("button", { name }) as HTMLButtonElement;

describe("DirectoryTable", () => {
  it.each([
    [0, "0–0 of 0Previous1 / 1Next", true, true],
    [10, "1–10 of 10Previous1 / 1Next", true, true],
    [11, "1–10 of 11Previous1 / 2Next", true, false],
  ])("with %i rows shows %s", (count, text, previousDisabled, nextDisabled) => {
    render(<DirectoryTable rows={rows(count)} columns={columns} />);
    expect(pagerText()).toBe(text);
    expect(button("Previous").disabled).toBe(previousDisabled);
    expect(button("Next").disabled).toBe(nextDisabled);
    expect(screen.getByRole("table", { name: "Records" }).querySelectorAll("tbody tr")).toHaveLength(Math.min(count, 10));
    expect(screen.queryByText("No matching records.") !== null).toBe(count === 0);
  });

  it("shows the last row alone on page 2 of 11", () => {
    render(<DirectoryTable rows={rows(11)} columns={columns} />);
    fireEvent.click(button("Next"));
    expect(pagerText()).toBe("11–11 of 11Previous2 / 2Next");
    expect(screen.getByRole("cell", { name: "Client 11" })).toBeTruthy();
  });

  it("caps the page when rows shrink and returns to page 1 when the reset key changes", () => {
    const { rerender } = render(<DirectoryTable rows={rows(30)} columns={columns} resetKey="a" />);
    fireEvent.click(button("Next"));
    fireEvent.click(button("Next"));
    expect(pagerText()).toContain("3 / 3");
    rerender(<DirectoryTable rows={rows(12)} columns={columns} resetKey="a" />);
    expect(pagerText()).toBe("11–12 of 12Previous2 / 2Next");
    rerender(<DirectoryTable rows={rows(12)} columns={columns} resetKey="b" />);
    expect(pagerText()).toBe("1–10 of 12Previous1 / 2Next");
  });

  it.each([
    ["all empty marks", ["", "—", "--"], false],
    ["one zero on a later page", ["", "", "", "", "", "", "", "", "", "", "0"], true],
  ])("an optional column with %s is shown: %s", (_name, notes, shown) => {
    const noted = notes.map((note, index) => ({ id: `n${index}`, name: `Row ${index}`, note }));
    render(<DirectoryTable rows={noted} columns={columns} label="Notes" empty="Nothing here." />);
    expect(screen.queryByRole("columnheader", { name: "Note" }) !== null).toBe(shown);
  });
});

describe("Pagination", () => {
  it("marks the current page and reports the chosen page", () => {
    const change = vi.fn();
    render(<Pagination count={25} page={2} pages={3} change={change} />);
    expect(screen.getByText("11–20 of 25")).toBeTruthy();
    expect(screen.getByRole("button", { name: "2" }).getAttribute("aria-current")).toBe("page");
    expect(screen.getByRole("button", { name: "1" }).getAttribute("aria-current")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Previous" }));
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    fireEvent.click(screen.getByRole("button", { name: "3" }));
    expect(change.mock.calls).toEqual([[1], [3], [3]]);
  });

  it.each([
    [1, "Previous"],
    [3, "Next"],
  ])("disables the edge button on page %i", (page, name) => {
    render(<Pagination count={25} page={page} pages={3} change={() => undefined} />);
    expect((screen.getByRole("button", { name }) as HTMLButtonElement).disabled).toBe(true);
  });
});
