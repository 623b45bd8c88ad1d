// @vitest-environment jsdom
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { PdfDownload } from "./PdfDownload";

const PDF = Array.from("%PDF-1.4\n%%EOF", (c) => c.charCodeAt(0));

type Answer = (args: Record<string, unknown>) => unknown;

function bridge(answers: Record<string, Answer>) {
  const calls: Array<{ command: string; args: Record<string, unknown> }> = [];
  (window as { __QUORIN_IPC__?: unknown }).__QUORIN_IPC__ = {
    invoke: async (command: string, args: Record<string, unknown> = {}) => {
      calls.push({ command, args });
      await new Promise((resolve) => setTimeout(resolve, 5));
      return answers[command](args);
    },
  };
  return calls;
}

afterEach(() => {
  delete (window as { __QUORIN_IPC__?: unknown }).__QUORIN_IPC__;
});

describe("PdfDownload", () => {
  it("a double click generates once and saves under the cleaned name, then says so", async () => {
    const user = userEvent.setup();
    const calls = bridge({ generate_pdf: () => ["QTN-0003/2.pdf", PDF], save_quotation_pdf: () => "/tmp/QTN-0003-2.pdf" });
    const notify = vi.fn();
    render(<PdfDownload href="/api/quotation?id=r1" notify={notify}>Download PDF</PdfDownload>);
    await user.dblClick(screen.getByRole("button", { name: "Download PDF" }));
    expect(await screen.findByRole("status")).toHaveProperty("textContent", "PDF saved");
    expect(calls.map((call) => call.command)).toEqual(["generate_pdf", "save_quotation_pdf"]);
    expect(calls[0].args).toEqual({ docType: "quotation", param: "r1" });
    expect(calls[1].args).toEqual({ filename: "QTN-0003-2.pdf", bytes: PDF });
    expect(notify).toHaveBeenCalledWith("PDF Saved");
  });

  it("a closed save dialog leaves the button ready with no status and no toast", async () => {
    const user = userEvent.setup();
    bridge({ generate_pdf: () => ["INV-0001.pdf", PDF], save_quotation_pdf: () => null });
    const notify = vi.fn();
    render(<PdfDownload href="/api/invoice?id=o1" notify={notify}>Download PDF</PdfDownload>);
    await user.click(screen.getByRole("button"));
    await waitFor(() => expect(screen.getByRole("button")).toHaveProperty("disabled", false));
    expect(screen.getByRole("button").textContent).toBe("Download PDF");
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(notify).not.toHaveBeenCalled();
  });

  it.each([
    { name: "the task's own refusal", href: "/api/invoice?id=o1", answer: () => Promise.reject("Generate The Invoice First."), message: "Generate The Invoice First." },
    { name: "an answer that is not a PDF", href: "/api/invoice?id=o1", answer: () => ["x.pdf", [60, 104, 116, 109, 108]], message: "The document could not be generated as a PDF." },
    { name: "an address on another origin", href: "https://example.com/api/invoice?id=o1", answer: () => ["x.pdf", PDF], message: "This document cannot be downloaded." },
  ])("shows $name", async ({ href, answer, message }) => {
    const user = userEvent.setup();
    const calls = bridge({ generate_pdf: answer, save_quotation_pdf: () => "/tmp/x.pdf" });
    render(<PdfDownload href={href}>Download PDF</PdfDownload>);
    await user.click(screen.getByRole("button"));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", message);
    expect(calls.some((call) => call.command === "save_quotation_pdf")).toBe(false);
  });

  it("draws a refusal's line anew at each press, the same message included, so that each press is read out", async () => {
    const user = userEvent.setup();
    const calls = bridge({});
    render(<PdfDownload href="/api/invoice?id=o1" refusal="Invoice INV-0002 holds a total that is not an amount.">Download PDF</PdfDownload>);
    await user.click(screen.getByRole("button"));
    const first = screen.getByRole("alert");
    await user.click(screen.getByRole("button"));
    const second = screen.getByRole("alert");
    expect(second.textContent).toBe("Invoice INV-0002 holds a total that is not an amount.");
    expect(second).not.toBe(first);
    expect(first.isConnected).toBe(false);
    expect(calls).toEqual([]);
  });
});
