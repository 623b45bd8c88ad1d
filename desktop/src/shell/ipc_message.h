#pragma once
// Reads the text that the bridge object posts for one call:
// {"command": <name>, "args": <object>}.
//
// Binary data crosses the bridge as the argument "bytes", an array of
// integers 0 to 255, one per byte, of up to tens of millions of elements. It is
// read straight into IpcCall::bytes and left out of IpcCall::args, so no JSON
// document of millions of elements is ever built. A "bytes" member that is not
// such an array (a text, an object, an element above 255) stays in args as
// sent, for the command's own argument reader to refuse.

#include <string_view>

#include "base/result.h"
#include "shell/ipc.h"

namespace quorin {

inline constexpr const char* kByteArrayArgument = "bytes";

// Fills the command, args and bytes of a call; fails with "Invalid IPC
// message" when the text is not such an object.
Result<IpcCall> read_ipc_message(std::string_view text);

// A JSON object whose member "args" may carry the byte array: the object as
// read, without the byte array, and the bytes apart. Fails with "Invalid IPC
// message" when the text is not a JSON object.
struct MessageWithBytes {
  Json members;
  std::optional<std::string> bytes;
};
Result<MessageWithBytes> read_message_with_bytes(std::string_view text);

}  // namespace quorin
