// @vitest-environment jsdom
import { revealAlertsAfterPress } from "./revealAlerts";

type Step = (page: { body: HTMLElement; button: HTMLButtonElement; input: HTMLInputElement; held: HTMLElement }) => void;

const press: Step = ({ button }) => button.click();
const typeIn: Step = ({ input }) => input.dispatchEvent(new Event("input", { bubbles: true }));
const addAlert: Step = ({ body }) => {
  const line = document.createElement("p");
  line.setAttribute("role", "alert");
  line.textContent = "Insufficient Stock For Refrigerant.";
  body.append(line);
};
const addInsideBlock: Step = ({ body }) => {
  const block = document.createElement("div");
  block.innerHTML = '<div class="error" role="alert"><p>Correct the highlighted fields.</p></div>';
  body.append(block);
};
const rewriteHeld: Step = ({ held }) => {
  held.firstChild!.textContent = "Choose Active Equipment.";
};
const emptyAlert: Step = ({ body }) => {
  const line = document.createElement("p");
  line.setAttribute("role", "alert");
  body.append(line);
};

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("message lines shown after a press", () => {
  let scrolled: Element[] = [];
  let stop = () => {};
  beforeEach(() => {
    document.body.innerHTML = '<button type="button">Save</button><input aria-label="Name"><p role="alert" id="held">Select An Active Service.</p>';
    scrolled = [];
    stop = revealAlertsAfterPress(document, (alert) => scrolled.push(alert));
  });
  afterEach(() => stop());

  it.each([
    { name: "a line added after a press", steps: [press, addAlert], revealed: ["Insufficient Stock For Refrigerant."] },
    { name: "a line inside an added block", steps: [press, addInsideBlock], revealed: ["Correct the highlighted fields."] },
    { name: "a line whose words change", steps: [press, rewriteHeld], revealed: ["Choose Active Equipment."] },
    { name: "a line with no press before it", steps: [addAlert], revealed: [] },
    { name: "a line shown while typing", steps: [press, typeIn, addAlert], revealed: [] },
    { name: "an empty line keeps the press for the message that follows", steps: [press, emptyAlert, addAlert], revealed: ["Insufficient Stock For Refrigerant."] },
    { name: "one press reveals one message, not every later one", steps: [press, addAlert, rewriteHeld], revealed: ["Insufficient Stock For Refrigerant."] },
  ])("$name", async ({ steps, revealed }) => {
    const page = {
      body: document.body,
      button: document.querySelector("button")!,
      input: document.querySelector("input")!,
      held: document.getElementById("held")!,
    };
    for (const step of steps) {
      step(page);
      await settle();
    }
    expect(scrolled.map((element) => element.textContent)).toEqual(revealed);
  });
});
