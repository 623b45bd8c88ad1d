#pragma once
// The script injected at document start into the top frame of a window that
// may call commands. It defines `window.__QUORIN_IPC__` with
// `invoke(command, args) -> Promise`: answers resolve with the parsed JSON (a
// large one comes as an array of its pieces of text), failures reject with an
// Error whose message is the command's text.

namespace quorin {

inline constexpr const char* kBridgeScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const invoke = (command, args) =>
    post(JSON.stringify({ command: String(command), args: args === undefined ? {} : args })).then(
      (answer) => JSON.parse(typeof answer === "string" ? answer : answer.join("")),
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
})();)JS";

}  // namespace quorin
