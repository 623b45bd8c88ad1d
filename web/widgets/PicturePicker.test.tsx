// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PicturePicker } from "./PicturePicker";

// Each read waits until the test settles it, so that reads can overlap.
const reads: Array<{ file: File; resolve: (url: string) => void; reject: (error: Error) => void }> = [];
vi.mock("./pictureFile", async (original) => ({
  ...(await original<typeof import("./pictureFile")>()),
  readPictureFile: (file: File) => new Promise<string>((resolve, reject) => reads.push({ file, resolve, reject })),
}));

afterEach(() => {
  reads.length = 0;
});

function choose(name: string) {
  const input = screen.getByLabelText("Client Picture File") as HTMLInputElement;
  fireEvent.change(input, { target: { files: [new File(["x"], name, { type: "image/png" })] } });
}

describe("PicturePicker", () => {
  it("keeps only the latest of two overlapping reads, and reports reading until it ends", async () => {
    const change = vi.fn();
    const reading = vi.fn();
    render(<PicturePicker entity="Client" value="" change={change} reading={reading} />);
    choose("first.png");
    choose("second.png");
    await act(async () => reads[1].resolve("data:second"));
    await act(async () => reads[0].resolve("data:first"));
    expect(change.mock.calls).toEqual([["data:second"]]);
    expect(reading.mock.calls).toEqual([[true], [true], [false]]);
  });

  it("shows a failed read's message and keeps the picture; the same file refused again says it anew", async () => {
    const change = vi.fn();
    render(<PicturePicker entity="Client" value="data:kept" change={change} />);
    choose("big.jpg");
    await act(async () => reads[0].reject(new Error("Choose A PNG, JPG Or WebP Picture Up To 5 MB.")));
    const first = screen.getByRole("alert");
    expect(first.textContent).toBe("Choose A PNG, JPG Or WebP Picture Up To 5 MB.");
    choose("big.jpg");
    await act(async () => reads[1].reject(new Error("Choose A PNG, JPG Or WebP Picture Up To 5 MB.")));
    expect(screen.getByRole("alert").textContent).toBe("Choose A PNG, JPG Or WebP Picture Up To 5 MB.");
    expect(first.isConnected).toBe(false);
    expect(change).not.toHaveBeenCalled();
  });

  it("ties a refused file to the picture button, which has the focus, until a picture is read", async () => {
    render(<PicturePicker entity="Client" value="" change={vi.fn()} />);
    const button = screen.getByRole("button", { name: "Choose Client Picture" });
    choose("notes.txt");
    await act(async () => reads[0].reject(new Error("Choose A PNG, JPG Or WebP Picture Up To 5 MB.")));
    expect(document.activeElement).toBe(button);
    expect(button.getAttribute("aria-invalid")).toBe("true");
    expect(document.getElementById(button.getAttribute("aria-describedby") ?? "")?.textContent).toBe("Choose A PNG, JPG Or WebP Picture Up To 5 MB.");
    choose("good.png");
    await act(async () => reads[1].resolve("data:good"));
    expect(screen.queryByRole("alert")).toBeNull();
    expect([button.getAttribute("aria-invalid"), button.getAttribute("aria-describedby")]).toEqual([null, null]);
  });

  it("abandons a running read when the picture is removed", async () => {
    const change = vi.fn();
    render(<PicturePicker entity="Client" value="data:kept" change={change} />);
    choose("late.png");
    fireEvent.click(screen.getByRole("button", { name: "Remove" }));
    await act(async () => reads[0].resolve("data:late"));
    expect(change.mock.calls).toEqual([[""]]);
  });
});
