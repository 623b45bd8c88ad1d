#pragma once
// The script injected at document start into the top frame of a window that
// may call commands. It defines `window.__QUORIN_IPC__` with
// `invoke(command, args) -> Promise`: answers resolve with the parsed JSON,
// failures reject with an Error whose message is the command's text. A large
// answer comes as an array of its pieces of text, or as the number under
// which the page's process library handed its bytes to
// `window.__QUORIN_IPC_RECEIVE__` just before (see page_answers.h); those
// bytes are ASCII, so a one-byte decoder reads them as they were written.

namespace quorin {

inline constexpr const char* kBridgeScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const received = new Map();
  const decoder = new TextDecoder("latin1");
  const answerText = (answer) => {
    if (typeof answer === "string") return answer;
    if (typeof answer !== "number") return answer.join("");
    const bytes = received.get(answer);
    received.delete(answer);
    if (!bytes) throw new Error("The answer did not reach the page.");
    return decoder.decode(bytes);
  };
  const invoke = (command, args) =>
    post(JSON.stringify({ command: String(command), args: args === undefined ? {} : args })).then(
      (answer) => JSON.parse(answerText(answer)),
      (failure) => {
        throw new Error(typeof failure === "string" ? failure : failure && failure.message ? failure.message : String(failure));
      },
    );
  Object.defineProperty(window, "__QUORIN_IPC__", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
  Object.defineProperty(window, "__QUORIN_IPC_RECEIVE__", {
    value: (number, bytes) => {
      if (bytes instanceof Uint8Array) received.set(number, bytes);
    },
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();)JS";

}  // namespace quorin
