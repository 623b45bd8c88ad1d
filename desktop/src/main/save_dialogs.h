#pragma once
// The blocking bodies behind the file commands: each shows its dialog, checks
// the user's choice and, for the save dialogs, writes the file. They run on
// the pool for blocking work and hold their thread until the dialog closes.
// Each answers the chosen path, or none when the user cancelled; a failure is
// the message the command is rejected with.

#include <optional>
#include <string>

#include "base/result.h"
#include "platform/dialogs.h"

namespace quorin {

using ChosenPath = Result<std::optional<std::string>>;

enum class ExportKind { Csv, Png };

// Writes the content's UTF-8 bytes to a chosen ".json" file.
ChosenPath save_json_file_dialog(const FileDialogs& dialogs, const std::string& suggested_name,
                                 const std::string& content);

// Writes the bytes to a chosen file of the export's kind.
ChosenPath save_export_file_dialog(const FileDialogs& dialogs, const std::string& suggested_name, ExportKind kind,
                                   const std::string& bytes);

// Writes the PDF's bytes to a chosen ".pdf" file.
ChosenPath save_quotation_pdf_dialog(const FileDialogs& dialogs, const std::string& suggested_name,
                                     const std::string& bytes);

// The chosen folder; nothing is written.
ChosenPath choose_backup_folder_dialog(const FileDialogs& dialogs);

}  // namespace quorin
