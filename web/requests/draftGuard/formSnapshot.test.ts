import { formSnapshot, isFormDirty } from "./formSnapshot";

describe("isFormDirty", () => {
  it.each([
    { name: "keys come back sorted", loaded: { name: "A", city: "Kandy" }, form: { city: "Kandy", name: "A" }, dirty: false },
    { name: "a field changed", loaded: { name: "A" }, form: { name: "B" }, dirty: true },
    { name: "a change undone by hand", loaded: { rows: ["x"] }, form: { rows: ["x"] }, dirty: false },
  ])("$name", ({ loaded, form, dirty }) => {
    expect(isFormDirty(form, formSnapshot(loaded))).toBe(dirty);
  });
});
