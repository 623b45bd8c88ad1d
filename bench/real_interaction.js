// Times the page's answer to one event: from the event to the frame painted
// once what it should show is on screen. A task queued from a frame's
// animation callback runs once that frame has been drawn, so its moment is
// the frame's painted time. Installed into the page by the interaction bench
// of the real program; each armed event gives one sample, taken with take().
if (!window.__quorinBench) {
  // A step that never shows gives up after this long and is counted as failed.
  const LIMIT_MS = 120_000;
  const samples = [];
  const text = (node) => (node?.textContent ?? "").replace(/\s+/g, " ").trim();
  const dialogTitled = (prefix) =>
    [...document.querySelectorAll("[role=dialog]")].find((node) => (node.getAttribute("aria-label") ?? "").startsWith(prefix));
  const settled = (node) =>
    node.getAnimations({ subtree: true }).every((animation) => animation.playState === "finished" || animation.playState === "idle");
  // What counts as shown, by kind, given the armed argument.
  const shown = {
    frame: () => true,
    // A page of the sidebar, or a section of a group's page, is the current one.
    current: (selector) => document.querySelector(selector)?.getAttribute("aria-current") === "page",
    selected: (selector) => document.querySelector(selector)?.getAttribute("aria-selected") === "true",
    // A dialog whose title starts with the argument, with its opening animation done.
    dialog: (prefix) => {
      const dialog = dialogTitled(prefix);
      return Boolean(dialog) && settled(dialog.closest(".overlay") ?? dialog);
    },
    // The heading, with the start-up splash gone.
    heading: (words) =>
      !document.querySelector(".loading") && [...document.querySelectorAll("h1, h2")].some((node) => text(node) === words),
  };
  // A dialog's first frame, before its opening animation has run.
  const appeared = { dialog: (prefix) => Boolean(dialogTitled(prefix)) };
  const firstFrames = [];
  // When each armed keystroke's text change, or click, had been handled: the page's script, before style, layout
  // and painting.
  const handled = [];
  const paintedAfter = (start, done, into = samples, then = () => {}) =>
    requestAnimationFrame(() => {
      if (!done() && performance.now() - start < LIMIT_MS) {
        paintedAfter(start, done, into, then);
        return;
      }
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        into.push(done() ? performance.now() - start : -1);
        then();
      };
      channel.port2.postMessage(null);
    });
  // Large answers of the native side (the bridge parses each one's text):
  // when each came, from the last armed event, and how long its parse took.
  const LARGE_TEXT = 1_000_000;
  const answers = [];
  let armedAt = 0;
  const parse = JSON.parse;
  JSON.parse = function timedParse(text, ...rest) {
    if (typeof text !== "string" || text.length < LARGE_TEXT) return parse(text, ...rest);
    const start = performance.now();
    const value = parse(text, ...rest);
    answers.push({ came: start - armedAt, parsed: performance.now() - start });
    return value;
  };
  let bareField = null;
  let awaitedInput = null;
  window.__quorinBench = {
    // Times the next event of that type, caught before any handler of the page.
    arm(type, kind, argument) {
      const done = () => shown[kind](argument);
      addEventListener(
        type,
        () => {
          armedAt = performance.now();
          const start = armedAt;
          paintedAfter(start, done);
          if (appeared[kind]) paintedAfter(start, () => appeared[kind](argument), firstFrames);
          // The page's handlers of the text change or the click, and what they render, are done once it has
          // bubbled up here. A key that changed no text leaves no listener behind to time the next key from this one.
          const handledEvent = { keydown: "input", click: "click" }[type];
          if (handledEvent) {
            if (awaitedInput) removeEventListener(awaitedInput.type, awaitedInput.listener);
            const listener = () => {
              awaitedInput = null;
              queueMicrotask(() => handled.push(performance.now() - start));
            };
            awaitedInput = { type: handledEvent, listener };
            addEventListener(handledEvent, listener, { once: true });
          }
        },
        { capture: true, once: true },
      );
    },
    take: () => samples.splice(0),
    takeFirstFrames: () => firstFrames.splice(0),
    takeHandled: () => handled.splice(0),
    takeAnswers: () => answers.splice(0),
    // A text field without the interface's styles, alone on the window's page;
    // the interface comes back with restore().
    bare() {
      document.getElementById("root").style.display = "none";
      bareField = document.createElement("input");
      bareField.setAttribute("style", "all: revert");
      bareField.setAttribute("aria-label", "Bare field");
      document.body.append(bareField);
      return bareField;
    },
    // While the interface is away (between bare() and restore()): repaints
    // the whole window, flat, `times` times, each timed from the change to
    // its painted frame, the web engine's own cost of a repainted pixel.
    repaintWindow(times) {
      const taken = [];
      return new Promise((resolve) => {
        const flip = () => {
          if (taken.length === times) {
            document.body.style.backgroundColor = "";
            resolve(taken);
            return;
          }
          const start = performance.now();
          document.body.style.backgroundColor = taken.length % 2 ? "#eaf0f7" : "#eaf0f6";
          paintedAfter(start, () => true, taken, () => setTimeout(flip, 30));
        };
        flip();
      });
    },
    restore() {
      bareField?.remove();
      bareField = null;
      document.getElementById("root").style.display = "";
    },
  };
}
