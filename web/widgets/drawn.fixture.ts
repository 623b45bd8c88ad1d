// jsdom lays nothing out, so every element has no boxes and none counts as
// drawn. A test of what the program does with drawn controls lays the page out
// this way instead: an element has a box unless it, or what holds it, is
// marked hidden or styled display: none.

function hiddenByStyle(element: Element | null): boolean {
  for (let held = element; held; held = held.parentElement) {
    if (held.hasAttribute("hidden") || (held instanceof HTMLElement && held.style.display === "none")) return true;
  }
  return false;
}

/** Gives every element outside a hidden part one box, for the tests of the calling file. */
export function drawUnlessHidden(): void {
  vi.spyOn(Element.prototype, "getClientRects").mockImplementation(function (this: Element) {
    return (hiddenByStyle(this) ? [] : [new DOMRect(0, 0, 100, 20)]) as unknown as DOMRectList;
  });
}
