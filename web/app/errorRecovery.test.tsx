// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { WorkspaceFrame } from "./WorkspaceFrame";
import { ErrorBoundary } from "./ErrorBoundary";
import { RecoveryView } from "./RecoveryView";
import { Dialog } from "../widgets/Dialog";
import { workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import type { PageId } from "../screenContract/pages";

function Failing({ message }: { message: string }): never {
  throw new Error(message);
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("the page error boundary", () => {
  function Frame({ failingPage, message = "Clients could not be read" }: { failingPage: PageId; message?: string }) {
    const [page, setPage] = useState<PageId>(failingPage);
    const [error, setError] = useState("Earlier failure");
    return (
      <WorkspaceFrame
        workspace={workspaceFixture()}
        page={page}
        error={error}
        errorTurn={0}
        dialogOpen={false}
        notifications={null}
        navigate={setPage}
        translate={(label) => label}
        openSettings={() => setPage("settings")}
        openGuide={() => undefined}
        newRequest={() => undefined}
        openRunSheets={() => undefined}
        logout={() => undefined}
        leaveFailedPage={() => {
          setError("");
          setPage("overview");
        }}
        themeSwitch={null}
      >
        {page === failingPage ? <Failing message={message} /> : <p>Page {page}</p>}
      </WorkspaceFrame>
    );
  }

  it("draws the recovery view in place of a failing page and keeps the sidebar working", () => {
    render(<Frame failingPage="clients" />);
    const recovery = screen.getByRole("alert");
    expect(recovery.className).toBe("error-recovery-view");
    expect(recovery.textContent).toContain("Clients could not be read");
    expect(recovery.textContent).toContain("LET’S GET YOU BACK ON TRACK");
    expect(console.error).toHaveBeenCalledWith("Workspace view error:", expect.any(Error), expect.any(String));
    fireEvent.click(screen.getByRole("button", { name: "Employees" }));
    expect(screen.getByText("Page employees")).toBeTruthy();
    expect(screen.queryByText("Clients could not be read")).toBeNull();
  });

  it("goes back to the overview, clearing the failure and the error", () => {
    render(<Frame failingPage="clients" message="  " />);
    expect(screen.getByText("Something went wrong")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Back to overview" }));
    expect(screen.getByText("Page overview")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("a failing dialog", () => {
  it("leaves the rest of the interface and its typed text in place", () => {
    function Screen() {
      const [open, setOpen] = useState(true);
      return (
        <>
          <input aria-label="Notes" defaultValue="typed before" />
          {open && (
            <ErrorBoundary
              resetKey="orders-1"
              logLabel="Workspace dialog error:"
              fallback={(failure, reset) => (
                <Dialog title="Work Order" close={() => setOpen(false)}>
                  <RecoveryView failure={failure} leaveLabel="Close" leave={() => setOpen(false)} retry={reset} />
                </Dialog>
              )}
            >
              <Dialog title="Work Order" close={() => setOpen(false)}>
                <Failing message="Order has no visit" />
              </Dialog>
            </ErrorBoundary>
          )}
        </>
      );
    }
    render(<Screen />);
    expect(screen.getByRole("dialog", { name: "Work Order" }).textContent).toContain("Order has no visit");
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect((screen.getByRole("textbox", { name: "Notes" }) as HTMLInputElement).value).toBe("typed before");
  });
});
