#pragma once
// The file commands: save a PDF, a JSON backup or an export through the save
// dialog, and choose a backup folder. Each reads its arguments, checks them
// and refuses with its own message (it never repairs a name or a payload),
// then runs its dialog body. They run on the pool for blocking work and answer
// the written file's path, or null when the user cancelled.

#include <string>

#include "base/json.h"
#include "base/result.h"
#include "main/save_dialogs.h"
#include "platform/dialogs.h"
#include "shell/ipc.h"

namespace quorin {

// The largest PDF or export accepted: 16 MiB.
inline constexpr size_t kMaxSavedFileBytes = 16 * 1024 * 1024;

// "Invalid PDF Document" unless the name is 4 to 100 bytes of ASCII letters,
// digits and "-_ .", ending ".pdf", and the data holds 5 to 16 MiB bytes
// starting "%PDF-".
Status check_quotation_pdf(const std::string& filename, const std::string& bytes);

// The name offered for a JSON backup: "Invalid Backup Filename" unless the
// name is 5 to 140 bytes of ASCII letters, digits and "-_ .:+" ending
// ".json"; then every ":" and "+" becomes "-".
Result<std::string> backup_suggested_name(const std::string& filename);

// The export's kind from its ending, ".csv" or ".png" in lower case
// ("Unsupported Export Format"); "Invalid Export File" for a name over 140
// bytes or with other characters than ASCII letters, digits and "-_ .", or
// for data over 16 MiB.
Result<ExportKind> check_export_file(const std::string& filename, const std::string& bytes);

Result<Json> save_quotation_pdf(const IpcCall& call, const FileDialogs& dialogs);
Result<Json> save_json_file(const IpcCall& call, const FileDialogs& dialogs);
Result<Json> save_export_file(const IpcCall& call, const FileDialogs& dialogs);
Result<Json> choose_backup_folder(const FileDialogs& dialogs);

}  // namespace quorin
