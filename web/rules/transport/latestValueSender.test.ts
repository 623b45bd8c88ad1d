import { latestValueSender } from "./latestValueSender";

type Call = { value: boolean; settle: (ok: boolean) => void };

/** A sender whose calls wait until the test settles them, in any order it likes. */
function scriptedSender() {
  const calls: Call[] = [];
  let nativeFlag: boolean | null = null;
  const send = (value: boolean) =>
    new Promise<void>((resolve, reject) => {
      calls.push({
        value,
        settle: (ok) => {
          if (ok) {
            nativeFlag = value;
            resolve();
          } else reject(new Error("Not signed in"));
        },
      });
    });
  return { calls, send, flag: () => nativeFlag };
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("latestValueSender", () => {
  it.each([
    { name: "a dirty form then its save: the flag ends false", reports: [true, false], sent: [true, false], flag: false },
    { name: "typing then undoing while the first call runs: nothing more is sent", reports: [true, false, true], sent: [true], flag: true },
    { name: "saved while raising: the latest value wins", reports: [true, true, false], sent: [true, false], flag: false },
    { name: "a value the native side holds is not sent again", reports: [false, false], sent: [false], flag: false },
  ])("$name", async ({ reports, sent, flag }) => {
    const sender = scriptedSender();
    const report = latestValueSender(sender.send);
    const done = reports.map((value) => report(value));
    for (let settled = 0; settled < sent.length; settled += 1) {
      await tick();
      sender.calls[settled].settle(true);
    }
    await Promise.all(done);
    expect(sender.calls.map((call) => call.value)).toEqual(sent);
    expect(sender.flag()).toBe(flag);
  });

  // However many steps after the first answer the second value comes, the native side ends up holding it.
  it.each([0, 1, 2, 3, 4, 5])("a value asked for %i steps after an answer is sent", async (steps) => {
    const sent: boolean[] = [];
    const report = latestValueSender(async (value: boolean) => {
      sent.push(value);
    });
    const first = report(true);
    for (let step = 0; step < steps; step += 1) await Promise.resolve();
    const second = report(false);
    await Promise.all([first, second]);
    expect(sent.at(-1)).toBe(false);
  });

  it("answers can never arrive out of order: a second call waits for the first answer", async () => {
    const sender = scriptedSender();
    const report = latestValueSender(sender.send);
    void report(true);
    void report(false);
    await tick();
    expect(sender.calls).toHaveLength(1);
    sender.calls[0].settle(true);
    await tick();
    expect(sender.calls.map((call) => call.value)).toEqual([true, false]);
    sender.calls[1].settle(true);
    await tick();
    expect(sender.flag()).toBe(false);
  });

  it("a failed call is not repeated, but the next report is sent even when it asks for the same value", async () => {
    const sender = scriptedSender();
    const report = latestValueSender(sender.send);
    const first = report(true);
    sender.calls[0].settle(false);
    await first;
    expect(sender.calls).toHaveLength(1);
    const second = report(true);
    await tick();
    sender.calls[1].settle(true);
    await second;
    expect(sender.flag()).toBe(true);
  });

  it("a newer value asked for during a failing call is still sent", async () => {
    const sender = scriptedSender();
    const report = latestValueSender(sender.send);
    void report(true);
    const last = report(false);
    sender.calls[0].settle(false);
    await tick();
    sender.calls[1].settle(true);
    await last;
    expect(sender.calls.map((call) => call.value)).toEqual([true, false]);
    expect(sender.flag()).toBe(false);
  });
});
