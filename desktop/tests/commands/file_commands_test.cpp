// The file commands: every refusal of a name, an ending, a size or a header
// comes before any dialog; accepted files are written where the user chose;
// the user's choice is checked; cancelling writes nothing.

#include <gtest/gtest.h>

#include "commands/scripted_dialogs.h"
#include "commands/temp_folder.h"
#include "main/file_commands.h"

namespace quorin {
namespace {

using testing::DialogScript;
using testing::TempFolder;

// Runs the four file commands against scripted dialogs, so no window is needed. Most tests are
// tables: a helper builds the call, run passes it to the command the row names, and the result is
// compared with the row. The script gives a preset answer and records each request, which lets a
// test check what a dialog was offered, or that none was shown. Tests that let a command write do
// so in a temporary folder and read the file back.
constexpr size_t kMiB16 = 16 * 1024 * 1024;

enum class Command { Pdf, Json, Export, Folder };

// The folder command takes no call, so whatever call a Folder row carries is ignored. The switch
// has no default, which lets a compiler warn when a new Command has no case; the return after it
// only serves a value outside the enum.
Result<Json> run(Command command, const IpcCall& call, const FileDialogs& dialogs) {
  switch (command) {
    case Command::Pdf: return save_quotation_pdf(call, dialogs);
    case Command::Json: return save_json_file(call, dialogs);
    case Command::Export: return save_export_file(call, dialogs);
    case Command::Folder: return choose_backup_folder(dialogs);
  }
  return fail("unreachable");
}

// Bytes travel beside the argument object, not in it. Leaving them out gives nullopt, which is
// different from an empty string: an empty PNG export is accepted, while a call with neither bytes
// nor a bytes argument is refused as missing it.
IpcCall call_with(const char* command, Json args, std::optional<std::string> bytes = std::nullopt) {
  IpcCall call;
  call.command = command;
  call.args = std::move(args);
  call.bytes = std::move(bytes);
  return call;
}

IpcCall pdf_call(const std::string& name, std::string bytes) {
  return call_with("save_quotation_pdf", {{"filename", name}}, std::move(bytes));
}
// The backup's content is a text argument inside args, so this call leaves the byte field unset,
// unlike the PDF and export calls.
IpcCall json_call(const std::string& name, const std::string& content) {
  return call_with("save_json_file", {{"filename", name}, {"content", content}});
}
IpcCall export_call(const std::string& name, std::string bytes) {
  return call_with("save_export_file", {{"filename", name}}, std::move(bytes));
}

// One refused call. The message is the complete error text and is compared exactly, so a change of
// wording in a command has to be made here too.
struct Refusal {
  const char* name;
  Command command;
  IpcCall call;
  const char* message;
};

TEST(FileCommands, RefuseBadNamesAndDataBeforeAnyDialog) {
  const std::string pdf = "%PDF-1.4 body";
  // 96 letters and the four bytes of .pdf make 100 bytes, a length the accepting test lets
  // through. The row below puts one more letter in front and gets 101, which is refused.
  const std::string n100 = std::string(96, 'a') + ".pdf";
  // 137 letters and .png make 141 bytes. The JSON row reaches the same length with 136 letters,
  // because .json is five bytes long.
  const std::string n141 = std::string(137, 'b') + ".png";
  // Sizes are set right at the edge: the PDF header is 5 bytes, so adding 16 MiB less 4 gives 16
  // MiB and one byte. For exports the message depends on which check fails: a wrong or missing
  // ending gives the format message, while a bad character, a long name or too much data gives the
  // file message. The rows with a malformed bytes argument keep it in args and leave the byte
  // field unset, as the message reader does with an array it can't turn into bytes.
  const Refusal cases[] = {
      {"pdf ending in capitals", Command::Pdf, pdf_call("Q-1.PDF", pdf), "Invalid PDF Document"},
      {"pdf name of 101 bytes", Command::Pdf, pdf_call("a" + n100, pdf), "Invalid PDF Document"},
      {"pdf name too short", Command::Pdf, pdf_call("pdf", pdf), "Invalid PDF Document"},
      {"pdf name with slash", Command::Pdf, pdf_call("a/b.pdf", pdf), "Invalid PDF Document"},
      {"pdf name with backslash", Command::Pdf, pdf_call("a\\b.pdf", pdf), "Invalid PDF Document"},
      {"pdf name with accent", Command::Pdf, pdf_call("Café.pdf", pdf), "Invalid PDF Document"},
      {"pdf name with colon", Command::Pdf, pdf_call("a:b.pdf", pdf), "Invalid PDF Document"},
      {"pdf of four bytes", Command::Pdf, pdf_call("a.pdf", "%PDF"), "Invalid PDF Document"},
      {"pdf without header", Command::Pdf, pdf_call("a.pdf", "%PDX-1.4"), "Invalid PDF Document"},
      {"pdf one byte over 16 MiB", Command::Pdf, pdf_call("a.pdf", "%PDF-" + std::string(kMiB16 - 4, 'x')),
       "Invalid PDF Document"},
      {"json name too short", Command::Json, json_call("json", "{}"), "Invalid Backup Filename"},
      {"json ending in capitals", Command::Json, json_call("backup.JSON", "{}"), "Invalid Backup Filename"},
      {"json name of 141 bytes", Command::Json, json_call(std::string(136, 'j') + ".json", "{}"),
       "Invalid Backup Filename"},
      {"json name with slash", Command::Json, json_call("a/b.json", "{}"), "Invalid Backup Filename"},
      {"json name with backslash", Command::Json, json_call("a\\b.json", "{}"), "Invalid Backup Filename"},
      {"json name with accent", Command::Json, json_call("é.json", "{}"), "Invalid Backup Filename"},
      {"export ending in capitals", Command::Export, export_call("report.CSV", "a"), "Unsupported Export Format"},
      {"export of another kind", Command::Export, export_call("report.pdf", "a"), "Unsupported Export Format"},
      {"export name too short", Command::Export, export_call("csv", ""), "Unsupported Export Format"},
      {"export name of 141 bytes", Command::Export, export_call(n141, "a"), "Invalid Export File"},
      {"export name with slash", Command::Export, export_call("a/b.csv", "a"), "Invalid Export File"},
      {"export name with backslash", Command::Export, export_call("a\\b.csv", "a"), "Invalid Export File"},
      {"export name with accent", Command::Export, export_call("ñ.png", "a"), "Invalid Export File"},
      {"export one byte over 16 MiB", Command::Export, export_call("a.png", std::string(kMiB16 + 1, 'x')),
       "Invalid Export File"},
      {"missing filename", Command::Pdf, call_with("save_quotation_pdf", Json::object(), pdf),
       "Command save_quotation_pdf: argument filename is missing"},
      {"filename not a string", Command::Json, call_with("save_json_file", {{"filename", 5}, {"content", ""}}),
       "Command save_json_file: argument filename must be a string"},
      {"missing content", Command::Json, call_with("save_json_file", {{"filename", "a.json"}}),
       "Command save_json_file: argument content is missing"},
      {"missing bytes", Command::Export, call_with("save_export_file", {{"filename", "a.csv"}}),
       "Command save_export_file: argument bytes is missing"},
      {"bytes as a string", Command::Export, call_with("save_export_file", {{"filename", "a.csv"}, {"bytes", "abc"}}),
       "Command save_export_file: argument bytes must be an array of integers 0 to 255"},
      {"bytes as an object", Command::Pdf,
       call_with("save_quotation_pdf", {{"filename", "a.pdf"}, {"bytes", {{"0", 37}}}}),
       "Command save_quotation_pdf: argument bytes must be an array of integers 0 to 255"},
      {"byte above 255", Command::Pdf, call_with("save_quotation_pdf", {{"filename", "a.pdf"}, {"bytes", {37, 256}}}),
       "Command save_quotation_pdf: argument bytes must be an array of integers 0 to 255"},
  };
  for (const auto& test : cases) {
    // A new script for each row keeps the count of shown dialogs from carrying over from the row
    // before.
    DialogScript script;
    // The dialog is given a path to answer with, so a command that wrongly got that far would not
    // stop for want of an answer, and the count of shown dialogs would give it away.
    script.answer = std::optional<std::string>("/tmp/never-written");
    auto answer = run(test.command, test.call, script.dialogs());
    // This has to stop the test on an unexpected success, because the next line reads the error,
    // which only a failed result has.
    ASSERT_FALSE(answer.ok()) << test.name;
    EXPECT_EQ(answer.error(), test.message) << test.name;
    EXPECT_EQ(script.shown(), 0u) << test.name;
  }
}

// One accepted call and what must follow from it. The name offered to the dialog and the name the
// user picks are separate, since the user may choose another. The suggested name is a plain
// pointer, so the string behind it has to outlive the table.
struct Accepted {
  const char* name;
  Command command;
  IpcCall call;
  const char* chosen;      // the file name the user picks
  std::string written;     // what the file then holds
  const char* suggested;   // the name the dialog was offered
  const char* extension;   // the kind of file the dialog offered
};

TEST(FileCommands, WriteWhatTheyAcceptWhereTheUserChose) {
  // Declared before the table because one row keeps a pointer into it through c_str.
  const std::string n100 = std::string(96, 'a') + ".pdf";
  // The 5 byte header and 16 MiB less 5 bytes make exactly 16 MiB, the largest PDF accepted; the
  // refusal table has the same file with one byte more.
  const std::string big_pdf = "%PDF-" + std::string(kMiB16 - 5, 'p');
  // The smallest inputs pass here: a name of just the ending, and a PDF of just its 5 byte header.
  // In the backup name each colon and plus sign becomes a hyphen before the dialog sees it, so
  // 03:04:05+05:30 is offered as 03-04-05-05-30. The chosen ending may be in capitals, although
  // the requested name's may not. The binary row gives its length of 6 because a string built from
  // the literal alone would end at the NUL.
  const Accepted cases[] = {
      {"pdf", Command::Pdf, pdf_call("QTN-0001.pdf", "%PDF-1.4\n"), "quote.pdf", "%PDF-1.4\n", "QTN-0001.pdf", "pdf"},
      {"pdf name of only the ending", Command::Pdf, pdf_call(".pdf", "%PDF-"), "a.pdf", "%PDF-", ".pdf", "pdf"},
      {"pdf name of 100 bytes", Command::Pdf, pdf_call(n100, "%PDF-x"), "a.pdf", "%PDF-x", n100.c_str(), "pdf"},
      {"pdf of exactly 16 MiB", Command::Pdf, pdf_call("big.pdf", big_pdf), "big.pdf", big_pdf, "big.pdf", "pdf"},
      {"pdf chosen in capitals", Command::Pdf, pdf_call("a.pdf", "%PDF-1"), "A.PDF", "%PDF-1", "a.pdf", "pdf"},
      {"json with a time", Command::Json, json_call("quorin-backup-2026-01-02T03:04:05+05:30.json", "{\"a\":1}"),
       "b.json", "{\"a\":1}", "quorin-backup-2026-01-02T03-04-05-05-30.json", "json"},
      {"json with empty content", Command::Json, json_call("quorin-backup.json", ""), "b.Json", "",
       "quorin-backup.json", "json"},
      {"csv", Command::Export, export_call("QUORIN-clients-2026-01-02.csv", "a,b\n"), "r.csv", "a,b\n",
       "QUORIN-clients-2026-01-02.csv", "csv"},
      {"empty png", Command::Export, export_call("QUORIN-AB12CD34.png", ""), "p.PNG", "", "QUORIN-AB12CD34.png",
       "png"},
      {"png with every byte", Command::Export, export_call("p.png", std::string("\x89PNG\0\xff", 6)), "p.png",
       std::string("\x89PNG\0\xff", 6), "p.png", "png"},
  };
  for (const auto& test : cases) {
    TempFolder folder;
    DialogScript script;
    std::string chosen = folder.file(test.chosen);
    script.answer = std::optional<std::string>(chosen);
    auto answer = run(test.command, test.call, script.dialogs());
    ASSERT_TRUE(answer.ok()) << test.name << ": " << answer.error();
    // The answer is the path exactly as the user chose it, as a JSON string; a choice of A.PDF is
    // neither renamed nor put in lower case.
    EXPECT_EQ(*answer, Json(chosen)) << test.name;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both contents, which are 16 MiB
    // each in one row.
    EXPECT_TRUE(testing::read_file(chosen) == test.written) << test.name;
    // Exactly one dialog per call; the assertion also guards the reads of the first element that
    // follow.
    ASSERT_EQ(script.save_requests.size(), 1u) << test.name;
    EXPECT_EQ(script.save_requests[0].suggested_name, test.suggested) << test.name;
    EXPECT_EQ(script.save_requests[0].extension, test.extension) << test.name;
  }
}

TEST(FileCommands, DialogsOfferTheirOwnTitlesAndFilters) {
  // One script serves all five calls, so the requests pile up in call order and the indexes below
  // depend on that order. The folder request goes into a list of its own, which is why only four
  // saves are counted.
  DialogScript script;
  auto dialogs = script.dialogs();
  ASSERT_TRUE(run(Command::Pdf, pdf_call("a.pdf", "%PDF-"), dialogs).ok());
  ASSERT_TRUE(run(Command::Json, json_call("a.json", ""), dialogs).ok());
  ASSERT_TRUE(run(Command::Export, export_call("a.csv", ""), dialogs).ok());
  ASSERT_TRUE(run(Command::Export, export_call("a.png", ""), dialogs).ok());
  ASSERT_TRUE(run(Command::Folder, IpcCall{}, dialogs).ok());
  ASSERT_EQ(script.save_requests.size(), 4u);
  EXPECT_EQ(script.save_requests[0].title, "Save QUORIN PDF");
  EXPECT_EQ(script.save_requests[0].filter_name, "PDF Documents (*.pdf)");
  EXPECT_EQ(script.save_requests[1].title, "Save QUORIN Backup");
  EXPECT_EQ(script.save_requests[1].filter_name, "JSON Backup Files (*.json)");
  EXPECT_EQ(script.save_requests[2].title, "Save QUORIN Export");
  // Both exports go through one command, and the filter follows the ending of the requested name:
  // a.csv offers CSV files and a.png offers PNG images.
  EXPECT_EQ(script.save_requests[2].filter_name, "CSV Files (*.csv)");
  EXPECT_EQ(script.save_requests[3].filter_name, "PNG Images (*.png)");
  ASSERT_EQ(script.folder_requests.size(), 1u);
  EXPECT_EQ(script.folder_requests[0].title, "Choose an QUORIN KVT backup folder");
}

// One answer from the user and its outcome. The answer has three forms: a path, an empty optional
// for a cancelled dialog, and a failure for a dialog that could not be opened. The expected result
// is likewise either a value or an error.
struct Choice {
  const char* name;
  Command command;
  IpcCall call;
  DialogAnswer answer;
  Result<Json> expected;
};

TEST(FileCommands, BareChosenNamesGetTheOfferedExtensionUnlessTaken) {
  TempFolder folder;
  // With this file in place, completing the bare name taken would point at an existing file the
  // user did not pick, so the name has to come back unchanged.
  testing::write_file(folder.file("taken.pdf"), "kept");
  struct Case {
    std::string chosen;
    std::string offered;
  };
  // An ending that is already there stays, whether it matches in capitals or is another kind such
  // as .txt. A final dot is dropped first, so both "quote." and "quote.pdf." become quote.pdf and
  // not quote.pdf.pdf. The last part of a date is not taken for an ending: "Invoice 17.12.2026"
  // still gets .pdf.
  const Case cases[] = {
      {folder.file("quote"), folder.file("quote.pdf")},
      {folder.file("quote.PDF"), folder.file("quote.PDF")},
      {folder.file("quote.txt"), folder.file("quote.txt")},
      {folder.file(".pdf"), folder.file(".pdf")},
      {folder.file("quote."), folder.file("quote.pdf")},
      {folder.file("quote.pdf."), folder.file("quote.pdf")},
      {folder.file("Invoice 17.12.2026"), folder.file("Invoice 17.12.2026.pdf")},
      {folder.file("taken"), folder.file("taken")},
  };
  for (const auto& test : cases) EXPECT_EQ(with_offered_extension(test.chosen, "pdf"), test.offered) << test.chosen;
  EXPECT_EQ(with_offered_extension("/srv/backups", ""), "/srv/backups");
}

TEST(FileCommands, CheckTheUsersChoice) {
  TempFolder folder;
  const std::string accented = folder.file("Sauvegardes été");
  // Cancelling is a success with a null value, not an error. The commands add no ending
  // themselves: the choice "backup" is refused, so a bare name has to be completed before it
  // reaches them. A chosen file named only .pdf is refused, though the same name is accepted as a
  // suggestion. Paths with a NUL are refused because C file functions would stop reading there and
  // use /srv/a instead. Their literals are given with a length, such as 12 for /srv/a, the NUL and
  // .json, so that the NUL is kept.
  const Choice cases[] = {
      {"cancelled save", Command::Json, json_call("a.json", "x"), std::optional<std::string>(), Json(nullptr)},
      {"cancelled folder", Command::Folder, {}, std::optional<std::string>(), Json(nullptr)},
      {"relative json path", Command::Json, json_call("a.json", "x"), std::optional<std::string>("a.json"),
       fail("Choose A JSON File")},
      {"json path of another kind", Command::Json, json_call("a.json", "x"),
       std::optional<std::string>(folder.file("a.txt")), fail("Choose A JSON File")},
      {"json file named only .json", Command::Json, json_call("a.json", "x"),
       std::optional<std::string>(folder.file(".json")), fail("Choose A JSON File")},
      {"pdf file named only .pdf", Command::Pdf, pdf_call("a.pdf", "%PDF-"),
       std::optional<std::string>(folder.file(".pdf")), fail("Choose A PDF File")},
      {"json path without extension", Command::Json, json_call("a.json", "x"),
       std::optional<std::string>(folder.file("backup")), fail("Choose A JSON File")},
      {"png chosen for a csv", Command::Export, export_call("a.csv", "x"),
       std::optional<std::string>(folder.file("a.png")), fail("Choose A Matching File Extension")},
      {"relative export path", Command::Export, export_call("a.png", "x"), std::optional<std::string>("a.png"),
       fail("Choose A Matching File Extension")},
      {"pdf path of another kind", Command::Pdf, pdf_call("a.pdf", "%PDF-"),
       std::optional<std::string>(folder.file("a.pdf.txt")), fail("Choose A PDF File")},
      {"relative folder", Command::Folder, {}, std::optional<std::string>("backups"),
       fail("Choose An Absolute Backup Folder")},
      {"accented folder", Command::Folder, {}, std::optional<std::string>(accented), Json(accented)},
      {"folder not UTF-8", Command::Folder, {}, std::optional<std::string>("/srv/caf\xe9"),
       fail("Choose An Absolute Backup Folder")},
      {"folder holding a NUL", Command::Folder, {}, std::optional<std::string>(std::string("/srv/a\0b", 8)),
       fail("Choose An Absolute Backup Folder")},
      {"file not UTF-8", Command::Export, export_call("a.csv", "x"), std::optional<std::string>("/srv/\xff.csv"),
       fail("Choose A Matching File Extension")},
      {"json path holding a NUL", Command::Json, json_call("a.json", "x"),
       std::optional<std::string>(std::string("/srv/a\0.json", 12)), fail("Choose A JSON File")},
      {"pdf path holding a NUL", Command::Pdf, pdf_call("a.pdf", "%PDF-"),
       std::optional<std::string>(folder.file("a") + std::string("\0.pdf", 5)), fail("Choose A PDF File")},
      {"save dialog not shown", Command::Json, json_call("a.json", "x"), fail("no display"),
       fail("Unable To Open The Save File Dialog")},
      {"export dialog not shown", Command::Export, export_call("a.csv", "x"), fail("no display"),
       fail("Unable To Open The Save File Dialog")},
      {"pdf dialog not shown", Command::Pdf, pdf_call("a.pdf", "%PDF-"), fail("no display"),
       fail("Unable To Open The Save PDF Dialog")},
      {"folder dialog not shown", Command::Folder, {}, fail("no display"),
       fail("Unable To Open The Backup Folder Dialog")},
  };
  for (const auto& test : cases) {
    DialogScript script;
    script.answer = test.answer;
    auto answer = run(test.command, test.call, script.dialogs());
    // Success or failure has to agree first, since the branches below read either the value or the
    // error of both results.
    ASSERT_EQ(answer.ok(), test.expected.ok()) << test.name;
    if (answer.ok()) {
      EXPECT_EQ(*answer, *test.expected) << test.name;
    } else {
      EXPECT_EQ(answer.error(), test.expected.error()) << test.name;
    }
  }
  // Many rows choose paths in this folder, so a file left by any of them shows up here. The
  // accepted accented folder is also inside it, which means choosing a backup folder does not
  // create it.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << "a refused or cancelled choice wrote a file";
}

}  // namespace
}  // namespace quorin
