/*
 * Stands between the page's save requests and the dialogs. Each save command reads its arguments,
 * checks them and only then opens its dialog, so refused input never brings up a dialog and the
 * first failure is the one answered. The checks work on the name and the bytes alone and keep no
 * state, so their order matters only for which message is given.
 */
#include "main/file_commands.h"

#include <string_view>

#include "base/file_names.h"
#include "main/command_args.h"

namespace quorin {
namespace {

constexpr const char* kInvalidPdf = "Invalid PDF Document";
constexpr const char* kInvalidBackupName = "Invalid Backup Filename";
constexpr const char* kUnsupportedExport = "Unsupported Export Format";
constexpr const char* kInvalidExport = "Invalid Export File";

constexpr size_t kMaxPdfNameBytes = 100;
constexpr size_t kMaxExportNameBytes = 140;
constexpr std::string_view kPdfHeader = "%PDF-";

// Plain range tests do not depend on the locale and also hold for negative char values, so the
// bytes of a non-ASCII letter in UTF-8 are refused.
bool is_ascii_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// An empty name passes here; the callers' checks of the ending rule it out. With "-_ ." as
// `extra`, "a/b.pdf" is refused for its slash.
bool only_allowed_characters(const std::string& name, std::string_view extra) {
  for (char c : name) {
    if (!is_ascii_alphanumeric(c) && extra.find(c) == std::string_view::npos) return false;
  }
  return true;
}

Json answer_path(const std::optional<std::string>& path) { return path ? Json(*path) : Json(nullptr); }

// A cancelled dialog is a success holding null; only a dialog body that failed becomes a failure.
Result<Json> answer(ChosenPath chosen) {
  if (!chosen.ok()) return chosen.failure();
  return answer_path(chosen.value());
}

}  // namespace

Status check_quotation_pdf(const std::string& filename, const std::string& bytes) {
  // The ending is compared case for case, so "Q1.PDF" is refused. The limits count the ending too:
  // 100 bytes leave 96 for the rest of the name.
  if (filename.size() < 4 || !filename.ends_with(".pdf") || filename.size() > kMaxPdfNameBytes ||
      !only_allowed_characters(filename, "-_ .") || bytes.size() < kPdfHeader.size() ||
      !bytes.starts_with(kPdfHeader) || bytes.size() > kMaxSavedFileBytes) {
    return fail(kInvalidPdf);
  }
  return {};
}

Result<std::string> backup_suggested_name(const std::string& filename) {
  if (!is_backup_file_name(filename)) return fail(kInvalidBackupName);
  std::string suggested = filename;
  // Each replacement is one byte for one, so the length checked above still holds: "a:b+c.json"
  // becomes "a-b-c.json".
  for (char& c : suggested) {
    if (c == ':' || c == '+') c = '-';
  }
  return suggested;
}

Result<ExportKind> check_export_file(const std::string& filename, const std::string& bytes) {
  // Left unset here, since each branch below either sets it or returns.
  ExportKind kind;
  if (filename.ends_with(".csv")) {
    kind = ExportKind::Csv;
  } else if (filename.ends_with(".png")) {
    kind = ExportKind::Png;
  } else {
    return fail(kUnsupportedExport);
  }
  // The ending is settled first, so an overlong ".txt" name is told "Unsupported Export Format",
  // not "Invalid Export File".
  if (filename.size() > kMaxExportNameBytes || !only_allowed_characters(filename, "-_ .") ||
      bytes.size() > kMaxSavedFileBytes) {
    return fail(kInvalidExport);
  }
  return kind;
}

Result<Json> save_quotation_pdf(const IpcCall& call, const FileDialogs& dialogs) {
  auto filename = read_text_arg(call, "filename");
  if (!filename.ok()) return filename.failure();
  auto bytes = read_bytes_arg(call);
  if (!bytes.ok()) return bytes.failure();
  Status checked = check_quotation_pdf(*filename, *bytes);
  if (!checked.ok()) return checked.failure();
  return answer(save_quotation_pdf_dialog(dialogs, *filename, *bytes));
}

Result<Json> save_json_file(const IpcCall& call, const FileDialogs& dialogs) {
  auto filename = read_text_arg(call, "filename");
  if (!filename.ok()) return filename.failure();
  auto content = read_text_arg(call, "content");
  if (!content.ok()) return content.failure();
  auto suggested = backup_suggested_name(*filename);
  if (!suggested.ok()) return suggested.failure();
  // The dialog is offered the rewritten name; `filename` as sent goes no further than the check.
  return answer(save_json_file_dialog(dialogs, *suggested, *content));
}

Result<Json> save_export_file(const IpcCall& call, const FileDialogs& dialogs) {
  auto filename = read_text_arg(call, "filename");
  if (!filename.ok()) return filename.failure();
  auto bytes = read_bytes_arg(call);
  if (!bytes.ok()) return bytes.failure();
  auto kind = check_export_file(*filename, *bytes);
  if (!kind.ok()) return kind.failure();
  return answer(save_export_file_dialog(dialogs, *filename, *kind, *bytes));
}

Result<Json> choose_backup_folder(const FileDialogs& dialogs) { return answer(choose_backup_folder_dialog(dialogs)); }

}  // namespace quorin
