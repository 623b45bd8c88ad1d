// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { GUIDE_STEPS, guideStorageKey } from "./guide";
import { drawUnlessHidden } from "../widgets/drawn.fixture";
import { GuideOverlay } from "./GuideOverlay";

const EMAIL = "Owner@Example.org";

function renderGuide() {
  const finish = vi.fn();
  const pageClick = vi.fn();
  const view = render(
    <>
      <nav>
        {GUIDE_STEPS.map((step) => (
          <button key={step.target} type="button" data-guide={step.target} onClick={pageClick}>
            {step.target}
          </button>
        ))}
      </nav>
      <button type="button" onClick={pageClick}>
        Page content
      </button>
      <GuideOverlay email={EMAIL} finish={finish} />
    </>,
  );
  return { finish, pageClick, view };
}

const stored = () => localStorage.getItem(guideStorageKey(EMAIL));
const card = () => screen.getByRole("dialog");

afterEach(() => localStorage.clear());

describe("GuideOverlay", () => {
  it("points at each step's button, cancels clicks on the page, and finishes as completed", () => {
    const { finish, pageClick } = renderGuide();
    expect(card().getAttribute("aria-labelledby")).toBe("workspace-guide-title");
    expect(screen.getByRole("button", { name: "Back" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "overview" }).getAttribute("aria-describedby")).toBe("workspace-guide-body");
    fireEvent.click(screen.getByRole("button", { name: "Page content" }));
    expect(pageClick).not.toHaveBeenCalled();
    for (let step = 1; step < GUIDE_STEPS.length; step += 1) fireEvent.click(screen.getByRole("button", { name: "Next →" }));
    expect(screen.getByText(`Step ${GUIDE_STEPS.length} of ${GUIDE_STEPS.length}`)).toBeTruthy();
    expect(screen.getByRole("button", { name: "overview" }).getAttribute("aria-describedby")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Finish →" }));
    expect(stored()).toBe("completed");
    expect(finish).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["Escape", () => fireEvent.keyDown(document.body, { key: "Escape" })],
    ["Skip guide", () => fireEvent.click(screen.getByRole("button", { name: "Skip guide" }))],
  ])("remembers the guide as skipped after %s", (_name, skip) => {
    const { finish } = renderGuide();
    skip();
    expect(stored()).toBe("skipped");
    expect(finish).toHaveBeenCalledTimes(1);
  });

  it("lets a click on the highlighted button through and then moves on", async () => {
    const { pageClick } = renderGuide();
    fireEvent.click(screen.getByRole("button", { name: "overview" }));
    expect(pageClick).toHaveBeenCalledTimes(1);
    expect(await screen.findByText("Step 2 of 9")).toBeTruthy();
  });
});

describe("the focus once the guide ends", () => {
  beforeAll(drawUnlessHidden);

  it.each([
    { name: "opened from a control, gives it back", opener: true, landed: () => screen.getByRole("button", { name: "Page content" }) },
    { name: "opened over a screen just swapped in, gives it to the screen's heading", opener: false, landed: () => screen.getByRole("heading", { name: "Daily overview" }) },
  ])("$name", ({ opener, landed }) => {
    function Page() {
      return (
        <main>
          <h1>Daily overview</h1>
          <button type="button">Page content</button>
        </main>
      );
    }
    const { rerender } = render(<Page />);
    if (opener) screen.getByRole("button", { name: "Page content" }).focus();
    rerender(
      <>
        <Page />
        <GuideOverlay email={EMAIL} finish={() => undefined} />
      </>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Skip guide" }));
    expect(document.activeElement).toBe(landed());
  });
});
