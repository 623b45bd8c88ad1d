/*
 * Keeps db.handed_views, a bounded list running from the name remembered longest ago to the
 * latest, each entry tying a revision and view text to one state generation of a business. Handing
 * out a name and following a save both end in remember_view_locked, which alone adds entries and
 * trims the list. handed_out_for only looks entries up, so a name trimmed away answers false just
 * like one never handed out.
 */
#include "db/handed_views.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/random.h"
#include "db/statement.h"

namespace quorin {
namespace {

// The bytes of a new view text, written as 16 hexadecimal digits.
constexpr size_t kViewTextBytes = 8;

}  // namespace

std::optional<ViewName> read_view_name(const Json& revision, const Json& view) {
  if (!revision.is_number_integer() || !view.is_string()) return std::nullopt;
  return ViewName{revision.get<int64_t>(), view.get<std::string>()};
}

void put_view_name(Json& into, const ViewName& name) {
  into["revision"] = name.revision;
  into["view"] = name.view;
}

Result<ViewName> hand_out_view(Database& db, const std::string& business_id, int64_t revision,
                               int64_t state_generation) {
  return with_lock(db, [&](Database& db) -> Result<ViewName> {
    return hand_out_view_locked(db, business_id, revision, state_generation);
  });
}

ViewName hand_out_view_locked(Database& db, const std::string& business_id, int64_t revision,
                              int64_t state_generation) {
  const std::vector<HandedView>& handed = db.handed_views;
  // Searched from the end, so when several names stand for this state the latest remembered is
  // reused.
  const auto known = std::find_if(handed.rbegin(), handed.rend(), [&](const HandedView& earlier) {
    return earlier.business == business_id && earlier.revision == revision &&
           earlier.state_generation == state_generation;
  });
  ViewName name = known != handed.rend()
                      ? ViewName{revision, known->view}
                      : ViewName{revision, to_hex(random_bytes(kViewTextBytes))};
  // A known name is remembered again too: that moves it to the end, away from the next trimming.
  remember_view_locked(db, business_id, name, state_generation);
  return name;
}

void remember_view_locked(Database& db, const std::string& business_id, const ViewName& name,
                          int64_t state_generation) {
  std::vector<HandedView>& handed = db.handed_views;
  // The generation is left out of the match, so a name never stands for two generations. Erasing
  // before the size check keeps a repeated name from pushing out another entry of a full list.
  std::erase_if(handed, [&](const HandedView& earlier) {
    return earlier.business == business_id && earlier.revision == name.revision && earlier.view == name.view;
  });
  if (handed.size() >= kHandedViewsKept) handed.erase(handed.begin());
  handed.push_back(HandedView{business_id, name.revision, name.view, state_generation});
}

bool handed_out_for(const Database& db, const std::string& business_id, const ViewName& name,
                    int64_t state_generation) {
  return std::any_of(db.handed_views.begin(), db.handed_views.end(), [&](const HandedView& handed) {
    return handed.business == business_id && handed.revision == name.revision && handed.view == name.view &&
           handed.state_generation == state_generation;
  });
}

void follow_views_locked(Database& db, const std::string& business_id, int64_t revision, int64_t state_generation,
                         int64_t written_generation) {
  // Collected first, since remember_view_locked erases from and appends to the list being walked.
  // With views a and b at revision 7, this adds 8/a and 8/b.
  std::vector<ViewName> followed;
  for (const HandedView& handed : db.handed_views) {
    if (handed.business == business_id && handed.revision == revision && handed.state_generation == state_generation) {
      followed.push_back(ViewName{revision + 1, handed.view});
    }
  }
  for (const ViewName& name : followed) remember_view_locked(db, business_id, name, written_generation);
}

void forget_handed_views(Database& db) { db.handed_views.clear(); }

}  // namespace quorin
