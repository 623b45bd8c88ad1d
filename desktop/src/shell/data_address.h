#pragma once
// The bytes a "data:" address carries, read by the program itself so that a
// saved attachment is written as every other file the owner saves is, and the
// name an attachment is offered under.

#include <string>
#include <string_view>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kDamagedAttachmentMessage = "The Link's Data Is Not Valid Base64.";

struct PageData {
  std::string type;   // the media type in lower case, without its parameters
  std::string bytes;
};

// Reads "data:[<type>][;base64],<data>": the data is percent-decoded, then,
// when marked so, read as Base64 (spaces ignored, padding optional). A type
// left out is "text/plain". Fails with kDamagedAttachmentMessage.
Result<PageData> read_data_address(std::string_view address);

// The web engine names a download whose link gives no name after the last
// segment of its address, at times with its type's extension added: for a
// "data:" address, a piece of its type or its data ("plain,unnamed").
bool named_after_address(std::string_view address, std::string_view name);

// "attachment" with the usual extension of `type`; without one for a type
// that has none here.
std::string unnamed_attachment_name(std::string_view type);

// The name a download of `type` from `address` is offered under, given the
// name the web engine suggests, of which only the part after its last "/" is
// kept: "attachment" with the type's extension when
// the engine named it after the address, or when the name is nothing but
// dots or the type's extension (".txt"); the type's extension added to a
// name without one (the engine cuts a link's name at a NUL, and gives back
// the extension it lost for some types only), trailing dots dropped
// ("Notes." gives "Notes.txt"); and a name longer than a file name may be
// (255 bytes) cut at a character's start, its extension kept.
std::string offered_download_name(std::string_view address, std::string_view suggested, std::string_view type);

}  // namespace quorin
