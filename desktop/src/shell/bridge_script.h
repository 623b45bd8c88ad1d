#pragma once
// The script injected at document start into the top frame of a window that
// may call commands. It defines `window.__QUORIN_IPC__` with
// `invoke(command, args) -> Promise`: answers resolve with the parsed JSON,
// failures reject with an Error whose message is the command's text, and a
// refusal that carries a code (script_reply.h) with one that also has its
// `code` and `fields`. A large
// answer comes as an array of its pieces of text, or as the number under
// which the page's process library handed its text to
// `window.__QUORIN_IPC_RECEIVE__` just before (see page_answers.h).

namespace quorin {

inline constexpr const char* kBridgeScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const received = new Map();
  const answerText = (answer) => {
    if (typeof answer === "string") return answer;
    if (typeof answer !== "number") return answer.join("");
    if (!received.has(answer)) throw new Error("The answer did not reach the page.");
    const text = received.get(answer);
    received.delete(answer);
    return text;
  };
  const refused = (refusal) =>
    Object.assign(new Error(String(refusal.message)), { code: String(refusal.code), fields: refusal.fields.map(String) });
  const invoke = (command, args) =>
    post(JSON.stringify({ command: String(command), args: args === undefined ? {} : args })).then(
      (answer) => {
        if (answer !== null && typeof answer === "object" && !Array.isArray(answer)) throw refused(answer.refusal);
        return JSON.parse(answerText(answer));
      },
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
    value: (number, text) => {
      if (typeof text === "string") received.set(number, text);
    },
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();)JS";

}  // namespace quorin
