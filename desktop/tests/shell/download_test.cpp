// Links to the page's own bytes in a real WebKit web view, pressed with the
// mouse: a link asks where to save it, by its own name or, when it gives
// none, as "attachment" of its type; a name the engine cut at a NUL gets its
// type's extension back and one too long for a file is shortened, keeping
// its extension. Its bytes replace the chosen file whole or not at all. A
// cancelled choice writes nothing; a failed write is told and leaves the file
// there as it was; a link at the chosen path is replaced, not followed;
// damaged data is refused before anything is asked.
// A script's click on such a link asks nothing, a link to data is never
// shown as a page, and a link to another site goes nowhere.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <thread>

#include "base/encoding.h"
#include "base/json.h"
#include "commands/temp_folder.h"
#include "shell/app.h"
#include "shell/compressed_asset.h"
#include "shell/data_address.h"
#include "support/files.h"
#include "support/small_disk.h"
#include "support/xvfb.h"

namespace quorin {
namespace {

using testing::brotli;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Every link is a row of this height, one under the other from the top.
constexpr int kRowHeight = 40;

constexpr const char* kStyle = "body { margin: 0 } a { display: block; height: 40px; width: 400px }";

// Each click is told once the shell has decided where it goes: a task queued
// by the click's own handler runs after its navigation was asked about.
// Links marked so are clicked by the page's script before the page is ready.
// The names that markup cannot carry (a NUL) are given by the script, from
// the table `namesByScript` put before it.
constexpr const char* kProbe = R"JS(window.addEventListener("load", async () => {
  const ipc = (command, args) => window.__QUORIN_IPC__.invoke(command, args || {});
  for (const [id, name] of Object.entries(namesByScript)) document.getElementById(id).download = name;
  document.addEventListener("click", (event) => {
    const link = event.target.closest("a");
    setTimeout(() => ipc("clicked", { id: link.id, trusted: event.isTrusted }));
  });
  for (const link of document.querySelectorAll("a[data-scripted]")) link.click();
  setTimeout(() => ipc("ready"));
});)JS";

struct Link {
  std::string id;
  std::string href;
  std::optional<std::string> download;  // the link's own name
  bool scripted = false;                // clicked by the page, not pressed
  std::optional<std::string> answer;    // the path chosen when asked; none: cancelled
  bool ends = true;                     // a download is told to end
};

struct Outcome {
  std::optional<std::string> asked;  // the name the save was asked under
  std::optional<Result<std::optional<std::string>>> ended;
  bool clicked = false;
  bool trusted = false;
};

struct Presses {
  std::vector<Outcome> links;
  std::vector<std::string> asked_unpressed;  // asked while no link was being pressed
  std::vector<std::string> clicked_from;     // the page each click was told from
  int loads_started = 0;
  int exit_code = -1;
};

std::string escaped(const std::string& text) {
  std::string result;
  for (char c : text) result += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : std::string(1, c);
  return result;
}

bool holds_nul(const std::string& name) { return name.find('\0') != std::string::npos; }

std::string probe_of(const std::vector<Link>& links) {
  Json names = Json::object();
  for (const Link& link : links) {
    if (link.download && holds_nul(*link.download)) names[link.id] = *link.download;
  }
  return "const namesByScript = " + names.dump() + ";\n" + kProbe;
}

std::string page_of(const std::vector<Link>& links) {
  std::string page = R"(<!doctype html><html><head><meta charset="utf-8"><link rel="stylesheet" href="/style.css">)"
                     R"(<script src="/probe.js"></script></head><body>)";
  for (const Link& link : links) {
    page += "<a id=\"" + link.id + "\" href=\"" + escaped(link.href) + "\"";
    if (link.download && !holds_nul(*link.download)) page += " download=\"" + escaped(*link.download) + "\"";
    if (link.scripted) page += " data-scripted";
    page += ">" + link.id + "</a>";
  }
  return page + "</body></html>";
}

// A press of the first mouse button at (x, y) of `view`, as the user's own.
void press_at(GtkWidget* view, double x, double y) {
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(view)));
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(view)));
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

// Opens a page of `links` and presses each one not clicked by the page, in
// order, each once the last one's click and download have ended.
Presses press_links(const std::vector<Link>& links) {
  std::string index = brotli(page_of(links));
  std::string probe = brotli(probe_of(links));
  std::string style = brotli(kStyle);
  AssetTable table;
  table.files.emplace("/index.html", EmbeddedAsset{index, "text/html; charset=utf-8"});
  table.files.emplace("/probe.js", EmbeddedAsset{probe, "text/javascript"});
  table.files.emplace("/style.css", EmbeddedAsset{style, "text/css"});

  Presses presses;
  presses.links.resize(links.size());
  std::optional<size_t> pressing;
  std::shared_ptr<Application> shell;

  auto press_next = [&] {
    size_t next = pressing ? *pressing + 1 : 0;
    while (next < links.size() && links[next].scripted) ++next;
    if (next == links.size()) return shell->request_exit(0);
    pressing = next;
    auto* window = GTK_BIN(shell->native_window("main"));
    press_at(gtk_bin_get_child(window), 20, next * kRowHeight + kRowHeight / 2.0);
  };
  auto press_next_once_ended = [&] {
    if (!pressing) return;
    const Outcome& outcome = presses.links[*pressing];
    if (outcome.clicked && (outcome.ended || !links[*pressing].ends)) shell->post_to_main(press_next);
  };

  ShellOptions options;
  options.assets = &table;
  options.content_policy = "default-src 'self'";
  options.invoke = [&](const IpcCall& call, const IpcResponder& responder) {
    responder.resolve(nullptr);
    if (call.command == "ready") {
      press_next();
    } else if (call.command == "clicked") {
      presses.clicked_from.push_back(call.page_url);
      for (size_t i = 0; i < links.size(); ++i) {
        if (links[i].id != call.args.value("id", "")) continue;
        presses.links[i].clicked = true;
        presses.links[i].trusted = call.args.value("trusted", false);
      }
      press_next_once_ended();
    }
    return true;
  };
  options.choose_download_path = [&](Application&, const std::string&, const std::string& name,
                                     std::function<void(std::optional<std::string>)> choose) {
    if (!pressing) {
      presses.asked_unpressed.push_back(name);
      return choose(std::nullopt);
    }
    presses.links[*pressing].asked = name;
    choose(links[*pressing].answer);
  };
  options.on_download_ended = [&](Application&, const std::string&, Result<std::optional<std::string>> ended) {
    if (!pressing) return;
    presses.links[*pressing].ended = std::move(ended);
    press_next_once_ended();
  };
  auto built = Application::build(std::move(options));
  if (!built.ok()) {
    ADD_FAILURE() << built.error();
    return presses;
  }
  shell = *built;

  WindowSpec spec;
  spec.label = "main";
  spec.page = "index.html";
  spec.title = "downloads";
  spec.bridge = true;
  spec.on_page_load = [&](Application&, const std::string&, PageLoad event) {
    if (event == PageLoad::Started) ++presses.loads_started;
  };
  if (Status created = shell->create_window(spec); !created.ok()) {
    ADD_FAILURE() << created.error();
    return presses;
  }
  std::thread([shell] {
    std::this_thread::sleep_for(std::chrono::seconds(60));
    shell->request_exit(2);
  }).detach();
  presses.exit_code = shell->run();
  return presses;
}

// Every byte value, so that no decoding or text conversion goes unnoticed.
std::string every_byte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

std::string data_link(const std::string& type, const std::string& bytes) {
  return "data:" + type + ";base64," + to_base64(bytes);
}

std::vector<std::string> entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Downloads, PressedDataLinksSaveTheirBytesWhereTheOwnerChoosesAndNothingElse) {
  ASSERT_TRUE(testing::ensure_display());
  TempFolder folder;
  const std::string bytes = every_byte();
  const std::string saved = folder.file("chosen.png");
  const std::string linked = folder.file("linked.pdf");
  const std::string elsewhere = folder.file("elsewhere.pdf");
  const std::string unwritable = folder.file("no such folder/Warranty card.pdf");
  const std::string unnamed = folder.file("notes.txt");
  write_file(elsewhere, "kept");
  std::filesystem::create_symlink(elsewhere, linked);

  const std::vector<Link> links = {
      {"scripted", data_link("application/pdf", "%PDF-1.4"), "Scripted.pdf", true, folder.file("scripted.pdf"), false},
      {"saved", data_link("image/png", bytes), "Site photo (1) é.png", false, saved},
      {"cancelled", data_link("application/pdf", "%PDF-1.4"), "Quotation.pdf", false, std::nullopt},
      {"linked", data_link("application/pdf", "%PDF-1.7"), "Linked.pdf", false, linked},
      {"unwritable", data_link("application/pdf", "%PDF-1.4"), "Warranty card.pdf", false, unwritable},
      {"damaged", "data:application/pdf;base64,JVBE*Ri0=", "Damaged.pdf", false, folder.file("damaged.pdf")},
      {"unnamed", "data:text/plain,two%20words", std::nullopt, false, unnamed},
      {"unnamed page", "data:text/html;base64,PGgxPkVsc2V3aGVyZTwvaDE+", std::nullopt, false, std::nullopt},
      {"cut pdf", data_link("application/pdf", "%PDF-1.4"), std::string("Quotation\0.pdf", 14), false, std::nullopt},
      {"cut text", "data:text/plain,two%20words", std::string("Notes\0.txt", 10), false, std::nullopt},
      {"long", data_link("application/pdf", "%PDF-1.4"), std::string(300, 'x') + ".pdf", false, std::nullopt},
      {"away", "https://example.invalid/", std::nullopt, false, std::nullopt, false},
  };
  Presses presses = press_links(links);
  ASSERT_EQ(presses.exit_code, 0) << "the presses never all ended";

  EXPECT_EQ(presses.asked_unpressed, std::vector<std::string>{}) << "a script's click asked where to save";
  auto outcome = [&](const std::string& id) {
    auto found = std::find_if(links.begin(), links.end(), [&](const Link& link) { return link.id == id; });
    return presses.links[static_cast<size_t>(found - links.begin())];
  };
  EXPECT_FALSE(outcome("scripted").trusted);
  EXPECT_TRUE(outcome("saved").trusted) << "the press was not the user's own";

  struct Expected {
    const char* id;
    std::optional<std::string> asked;
    std::optional<std::string> saved;  // the path told as written
    std::optional<std::string> failure;
  };
  const Expected expected[] = {
      {"scripted", std::nullopt, std::nullopt, std::nullopt},
      {"saved", "Site photo (1) é.png", saved, std::nullopt},
      {"cancelled", "Quotation.pdf", std::nullopt, std::nullopt},
      {"linked", "Linked.pdf", linked, std::nullopt},
      {"unwritable", "Warranty card.pdf", std::nullopt, "No such file or directory"},
      {"damaged", std::nullopt, std::nullopt, kDamagedAttachmentMessage},
      {"unnamed", "attachment.txt", unnamed, std::nullopt},
      {"unnamed page", "attachment.html", std::nullopt, std::nullopt},
      {"cut pdf", "Quotation.pdf", std::nullopt, std::nullopt},
      {"cut text", "Notes.txt", std::nullopt, std::nullopt},
      {"long", std::string(251, 'x') + ".pdf", std::nullopt, std::nullopt},
      {"away", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.id);
    Outcome got = outcome(row.id);
    EXPECT_TRUE(got.clicked);
    EXPECT_EQ(got.asked, row.asked);
    const Link& link = *std::find_if(links.begin(), links.end(), [&](const Link& l) { return l.id == row.id; });
    if (!link.ends) {
      EXPECT_FALSE(got.ended.has_value());
      continue;
    }
    ASSERT_TRUE(got.ended.has_value());
    if (row.failure) {
      ASSERT_FALSE(got.ended->ok()) << "a failed save was taken as saved";
      EXPECT_EQ(got.ended->error(), *row.failure);
    } else {
      ASSERT_TRUE(got.ended->ok()) << got.ended->error();
      EXPECT_EQ(got.ended->value(), row.saved);
    }
  }

  EXPECT_EQ(read_file(saved), bytes);
  EXPECT_FALSE(std::filesystem::is_symlink(linked)) << "the link at the chosen path was followed";
  EXPECT_EQ(read_file(linked), "%PDF-1.7");
  EXPECT_EQ(read_file(elsewhere), "kept");
  EXPECT_EQ(read_file(unnamed), "two words");
  EXPECT_EQ(entries(folder.path),
            (std::vector<std::string>{"chosen.png", "elsewhere.pdf", "linked.pdf", "notes.txt"}));
  EXPECT_EQ(presses.loads_started, 1) << "a link took the window away from the interface";
  for (const std::string& page : presses.clicked_from) EXPECT_EQ(page, "quorin://localhost/index.html");
}

TEST(Downloads, ASaveThatRunsOutOfSpaceIsToldAndLeavesTheFileItWouldReplace) {
  ASSERT_TRUE(testing::ensure_display());
  TempFolder folder;
  testing::SmallDisk disk(folder.path / "disk", 2 * 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  const std::string target = folder.file("disk/Site photo.png");
  write_file(target, "the photo saved before");

  const std::vector<Link> links = {
      {"large", data_link("image/png", std::string(4 * 1024 * 1024, 'p')), "Site photo.png", false, target},
  };
  Presses presses = press_links(links);
  ASSERT_EQ(presses.exit_code, 0) << "the press never ended";

  ASSERT_TRUE(presses.links[0].ended.has_value());
  ASSERT_FALSE(presses.links[0].ended->ok()) << "a save cut short by a full disk was taken as saved";
  EXPECT_EQ(presses.links[0].ended->error(), "No space left on device");
  EXPECT_EQ(read_file(target), "the photo saved before");
  EXPECT_EQ(entries(folder.path / "disk"), std::vector<std::string>{"Site photo.png"}) << "a partial file was left";
}

}  // namespace
}  // namespace quorin
