// @vitest-environment jsdom
import { successorOf, type RemovalPlace } from "./focusAfterRemoval";

/** A dialog of a field, a list of chips each with its remove button, and Save; `removed` chips are taken out. */
function dialogWithout(removed: number[], chips = 3) {
  document.body.innerHTML = `<div id="dialog"><input id="field"><ul id="list">${Array.from({ length: chips }, (_, index) => `<li id="chip${index}"><button id="remove${index}"></button></li>`).join("")}</ul><button id="save"></button></div>`;
  const list = document.getElementById("list")!;
  const places: RemovalPlace[] = removed.map((index) => {
    const chip = document.getElementById(`chip${index}`)!;
    return { parent: list, next: chip.nextSibling };
  });
  for (const index of removed) document.getElementById(`chip${index}`)!.remove();
  const candidates = Array.from(document.querySelectorAll<HTMLElement>("input, button"));
  return { place: places[0], candidates };
}

describe("successorOf", () => {
  it.each([
    ["the first of three chips: the next chip's button", [0], 3, "remove1"],
    ["a middle chip: the next chip's button", [1], 3, "remove2"],
    ["the last chip: the chip before it", [2], 3, "remove1"],
    ["the only chip: the control after the list", [0], 1, "save"],
  ])("%s", (_name, removed, chips, expected) => {
    const { place, candidates } = dialogWithout(removed, chips);
    expect(successorOf(candidates, place)?.id).toBe(expected);
  });

  it("takes the last control before the place when nothing follows it, in the list or after it", () => {
    document.body.innerHTML = `<div><input id="field"><ul id="list"><li id="chip"><button></button></li></ul></div>`;
    const list = document.getElementById("list")!;
    const place = { parent: list, next: null };
    document.getElementById("chip")!.remove();
    expect(successorOf(Array.from(document.querySelectorAll<HTMLElement>("input, button")), place)?.id).toBe("field");
    expect(successorOf([], place)).toBeNull();
  });
});
