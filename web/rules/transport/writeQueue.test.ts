import { describe, expect, it } from "vitest";
import { enqueueWrite, writesUnfinished } from "./writeQueue";

describe("writesUnfinished", () => {
  it("holds while a write runs or waits, and not once every write has ended, failed ones too", async () => {
    let endFirst: () => void = () => undefined;
    const first = enqueueWrite(() => new Promise<void>((resolve) => (endFirst = resolve)));
    const second = enqueueWrite(() => Promise.reject(new Error("refused")));
    await Promise.resolve();
    expect(writesUnfinished()).toBe(true);
    endFirst();
    await first;
    expect(writesUnfinished()).toBe(true);
    await expect(second).rejects.toThrow("refused");
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(writesUnfinished()).toBe(false);
  });
});
