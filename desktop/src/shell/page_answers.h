#pragma once
// Large answers go to the page through a small library of ours that the web
// engine loads into the page's process (shell/page_extension/).
//
// A script message's answer is copied and converted text by text on its way:
// made a script text in this process, taken apart for the engine's messages,
// put together again in the page's process, and joined there (about 1.2 s of
// a 44 MB workspace). Instead the answer, written in ASCII, goes into a
// sealed file in memory whose descriptor is passed to the page's process in
// a message of the engine's own. The library there reads it into a script
// text of the page and hands it to the bridge's receiver under a number; once
// the library has answered that message, the script message is answered with
// that number, and the bridge parses the text it holds under it. When
// the library is missing or cannot hand the bytes over, the message comes
// back unhandled and the answer goes as pieces of text (answer_pieces.h).

namespace quorin {

// The engine's message that carries a large answer: parameters "(t)", its
// number; one descriptor, the sealed file.
inline constexpr const char* kLargeAnswerMessage = "quorin-large-answer";
// The bridge's receiver of large answers, on the page's window:
// receiver(number, text).
inline constexpr const char* kLargeAnswerReceiver = "__QUORIN_IPC_RECEIVE__";
// The folder beside the program that holds the library, and only it.
inline constexpr const char* kPageExtensionsFolderName = "page-extensions";

}  // namespace quorin
