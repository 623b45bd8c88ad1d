#pragma once
// The installation's device owner as the backend sees it.

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "main/backend_state.h"

namespace quorin {

// "device-owner.bin" in the maker's folder of the portal state.
std::filesystem::path device_owner_record_path(const BackendState& backend);

// The owner's e-mail, or none while the installation has no owner. With no
// record yet, the store's primary account, if any, is bound as the owner
// first. Once the record has been read its e-mail is kept: it never changes.
Result<std::optional<std::string>> device_owner_email(BackendState& backend);

}  // namespace quorin
