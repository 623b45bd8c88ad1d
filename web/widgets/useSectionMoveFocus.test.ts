// @vitest-environment jsdom
import { drawUnlessHidden } from "./drawn.fixture";
import { firstSectionControl } from "./useSectionMoveFocus";

beforeAll(drawUnlessHidden);

describe("firstSectionControl", () => {
  // Each form holds, before the field the move should land on, one control that must be passed by.
  it.each([
    ["the tab strip", '<div role="tablist"><button>Client</button></div>'],
    ["the button row", '<div class="dialog-actions"><button>Back</button></div>'],
    ["a hidden section", "<section hidden><input></section>"],
    ["a part the layout leaves out, as the resource switch of a wide window", '<div style="display: none"><button>Equipment</button></div>'],
    ["a disabled control", "<button disabled>Add</button>"],
    ["a read-only figure", "<input readonly>"],
    ["a hidden input", '<input type="hidden">'],
    ["a control out of the tab order", '<button tabindex="-1">Chip</button>'],
  ])("passes by %s", (_name, passedBy) => {
    const form = document.createElement("form");
    form.innerHTML = `${passedBy}<input id="landing">`;
    document.body.replaceChildren(form);
    expect(firstSectionControl(form)?.id).toBe("landing");
  });

  it("finds nothing in a section whose controls are all left out", () => {
    const form = document.createElement("form");
    form.innerHTML = '<div style="display: none"><button>Equipment</button><button>Products</button></div>';
    document.body.replaceChildren(form);
    expect(firstSectionControl(form)).toBeNull();
  });
});
