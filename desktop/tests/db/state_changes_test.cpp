// Changes applied to the written state text: the text road must give exactly
// write_json of the parsed state with the changes applied, and the outline
// must take only texts written as write_json writes them.
#include <gtest/gtest.h>

#include <random>

#include "base/state_outline.h"
#include "db/state_changes.h"
#include "state_changes_reference.h"

namespace quorin {
namespace {

// The form is left out, so the elements hold their own text: the tests below pass a temporary
// string and go on using the state after it is gone.
std::optional<OutlinedState> outline(const std::string& text) {
  return outline_written_state(text);
}

// Depth 2 gives "[[]]". The object around it in the cases below counts as one more level, so
// kMaxJsonDepth - 1 arrays just reach the limit and kMaxJsonDepth arrays pass it by one.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(StateOutline, TakesOnlyTextsAsTheWriterWritesThem) {
  struct Case {
    const char* name;
    std::string text;
    bool taken;
  };
  const Case cases[] = {
      {"empty object", "{}", true},
      {"writer's text", R"({"a":[1,{"b":null,"c":true}],"b":"x","c":-12.5})", true},
      {"short escapes and control characters", R"({"a":"\"\\\b\f\n\r\t\u0001\u001f"})", true},
      {"raw UTF-8 and delete", "{\"a\":\"\xC3\xA9\xF0\x9D\x84\x9E\x7F\"}", true},
      {"integer limits", R"({"a":[18446744073709551615,-9223372036854775808,0]})", true},
      {"floats as written", R"({"a":[1.5,1e+100,-0.0,0.1]})", true},
      {"deepest nesting read", "{\"a\":" + nested(kMaxJsonDepth - 1) + "}", true},
      {"escaped key in order", R"({"a\"":1,"a\\":2})", true},
      {"space", R"({"a": 1})", false},
      {"newline after", "{\"a\":1}\n", false},
      {"keys out of order", R"({"b":1,"a":2})", false},
      {"nested keys out of order", R"({"a":{"d":1,"c":2}})", false},
      {"repeated key", R"({"a":1,"a":2})", false},
      {"repeated nested key", R"({"a":{"c":1,"c":2}})", false},
      {"escaped slash", R"({"a":"\/"})", false},
      {"escaped letter", R"({"a":"\u0041"})", false},
      {"upper-case escape", R"({"a":"\u001F"})", false},
      {"long form of a short escape", R"({"a":"\u000a"})", false},
      {"raw control character", "{\"a\":\"\x01\"}", false},
      {"overlong UTF-8", "{\"a\":\"\xC0\x80\"}", false},
      {"surrogate in UTF-8", "{\"a\":\"\xED\xA0\x80\"}", false},
      {"past U+10FFFF", "{\"a\":\"\xF4\x90\x80\x80\"}", false},
      {"cut UTF-8", "{\"a\":\"\xE2\x82\"}", false},
      {"minus zero", R"({"a":-0})", false},
      {"leading zero", R"({"a":01})", false},
      {"float not as written", R"({"a":1.50})", false},
      {"upper-case exponent", R"({"a":1E5})", false},
      {"unsigned overflow", R"({"a":18446744073709551616})", false},
      {"negative overflow", R"({"a":-9223372036854775809})", false},
      {"not an object", "[1]", false},
      {"trailing text", "{}{}", false},
      {"byte-order mark", "\xEF\xBB\xBF{}", false},
      {"zero byte after", std::string("{}\0", 3), false},
      {"cut literal", R"({"a":tru})", false},
      {"cut text", R"({"a":[1,)", false},
      {"nested too deep", "{\"a\":" + nested(kMaxJsonDepth) + "}", false},
  };
  for (const Case& c : cases) EXPECT_EQ(outline(c.text).has_value(), c.taken) << c.name;
}

TEST(StateOutline, PiecesGiveEachMemberAndElement) {
  const std::string text = R"({"a\"b":[{"x":[1]},"y",[]],"c":{"d":[2,3]},"e":[]})";
  // The same checks run on both forms, and those that compare with form are where the two differ:
  // where the element text lies, and whether the state is tied to a base.
  for (ElementPieces form : {ElementPieces::copied, ElementPieces::in_text}) {
    std::optional<OutlinedState> state = outline_written_state(text, form);
    ASSERT_TRUE(state);
    // The text is passed along because an in_text piece has no text of its own and can be read
    // only through the text it was outlined from.
    auto element = [&](size_t member, size_t at) {
      return std::string(piece_text(state->members[member]->elements[at], text));
    };
    ASSERT_EQ(state->members.size(), 3u);
    // The key is held unescaped: a\"b in the text becomes a"b here, so it can be compared with the
    // keys of parsed changes.
    EXPECT_EQ(state->members[0]->key, "a\"b");
    EXPECT_TRUE(state->members[0]->is_array);
    ASSERT_EQ(state->members[0]->elements.size(), 3u);
    EXPECT_EQ(element(0, 0), R"({"x":[1]})");
    EXPECT_EQ(element(0, 2), "[]");
    EXPECT_EQ(state->members[0]->elements[0].text == nullptr, form == ElementPieces::in_text);
    EXPECT_FALSE(state->members[1]->is_array);
    // A member that is no array is kept as one piece of written text in both forms, with nothing
    // inside it outlined, so the inner list [2,3] gets no elements of its own.
    EXPECT_EQ(*state->members[1]->value, R"({"d":[2,3]})");
    EXPECT_TRUE(state->members[2]->is_array);
    EXPECT_TRUE(state->members[2]->elements.empty());
    EXPECT_EQ(written_text(*state, text), text);
    // The size is found without the text at hand, so it has to be right for in_text pieces too.
    EXPECT_EQ(written_size(*state), text.size());
    EXPECT_EQ(state->base.has_value(), form == ElementPieces::in_text);
    EXPECT_EQ(state->is_whole_base, form == ElementPieces::in_text);
    // The 0 is the generation, the one a state has when outlined without naming any. A copied
    // state has no base to mismatch, so it also accepts the longer text and the other generation
    // below, which an in_text state must refuse.
    EXPECT_TRUE(is_base_of(text, 0, *state));
    EXPECT_EQ(is_base_of(text + " ", 0, *state), form == ElementPieces::copied);
    // A text of the same size is not the base unless it is of the same generation.
    EXPECT_EQ(is_base_of(text, 1, *state), form == ElementPieces::copied);
  }
  EXPECT_EQ(written_text(*outline("{}")), "{}");
  EXPECT_EQ(written_size(*outline("{}")), 2u);
}

// Random states and random changes, applied again and again to the state each
// commit leaves, as the kept state is between commits: holding its elements'
// text, or lying in the text last stored, rebased on each whole write.
TEST(StateChanges, TheTextRoadWritesWhatTheParsedRoadWrites) {
  // The seed is fixed, so a failure comes back at the same round and step that its message names.
  std::mt19937 random(29);
  RandomStates states(random);
  for (int round = 0; round < 1000; ++round) {
    Json expected = states.state();
    std::string base = write_json(expected);
    const bool in_base = round % 2 == 1;
    std::optional<OutlinedState> text =
        outline_written_state(base, in_base ? ElementPieces::in_text : ElementPieces::copied);
    ASSERT_TRUE(text) << base;
    for (int step = 0; step < 4; ++step) {
      // The changes are drawn from the state as it stands at this step, so their runs lie within
      // its arrays and a refusal here is a failure of the text road.
      const Json changes = states.changes(expected);
      Result<StateChanges> read = read_state_changes(changes);
      ASSERT_TRUE(read) << write_json(changes);
      Result<OutlinedState> applied = apply_state_changes(*text, *read);
      ASSERT_TRUE(applied) << applied.error() << " for " << write_json(changes);
      // Holds even when the random changes turn out empty: a state that went through a commit no
      // longer counts as its base unaltered.
      ASSERT_FALSE(applied->is_whole_base);
      // The changes as a pending row holds them: every kind, as the writer writes them.
      const Json every_kind{{"set", changes.value("set", Json::object())},
                            {"remove", changes.value("remove", Json::array())},
                            {"lists", changes.value("lists", Json::object())}};
      ASSERT_EQ(written_state_changes(*read, *applied), write_json(every_kind)) << "round " << round << " step " << step;
      expected = apply_changes_reference(expected, changes);
      // Elements kept from before may still lie in base, so base has to stay the text that the
      // state was last outlined from or rebased on, not the text written at the previous step.
      const std::string written = written_text(*applied, base);
      ASSERT_EQ(written, write_json(expected)) << "round " << round << " step " << step;
      ASSERT_EQ(written_size(*applied), written.size());
      // The pieces given are the ones read from the text.
      std::optional<OutlinedState> reread = outline(written);
      ASSERT_TRUE(reread);
      ASSERT_EQ(reread->members.size(), applied->members.size());
      for (size_t i = 0; i < reread->members.size(); ++i) {
        // From here read is a member outlined afresh from the written text and given is the one
        // the commit produced; the parsed changes of the same name are hidden inside this loop.
        const OutlineMember& read = *reread->members[i];
        const OutlineMember& given = *applied->members[i];
        EXPECT_EQ(read.key, given.key);
        ASSERT_EQ(read.is_array, given.is_array);
        if (!read.is_array) EXPECT_EQ(*read.value, *given.value);
        ASSERT_EQ(read.elements.size(), given.elements.size());
        for (size_t e = 0; e < read.elements.size(); ++e) {
          // Each piece is read through its own text: the fresh ones through written, the commit's
          // through base. One text for both would give wrong bytes in the in_text rounds.
          EXPECT_EQ(piece_text(read.elements[e], written), piece_text(given.elements[e], base));
        }
      }
      // Rebasing after steps 1 and 3 only lets steps 0 and 2 start from a state that is its whole
      // base, and steps 1 and 3 from one already changed by a commit but not yet rebased.
      if (in_base && step % 2 == 1) {
        RebasedState rebased = written_as_base(*applied, base);
        ASSERT_EQ(rebased.text, written);
        ASSERT_TRUE(rebased.state.is_whole_base);
        // Text and state are replaced together, and only after written_as_base has read the old
        // base: the new state's elements lie in the new text, and the old state's in the old one.
        base = std::move(rebased.text);
        text = std::move(rebased.state);
      } else {
        text = std::move(*applied);
      }
    }
  }
}

// A catalog saved whole: every member set as it now stands. Given as the
// runs it keeps and the elements it puts, it must make the same state.
TEST(StateChanges, ArraysSetWholeAreStoredAsWhatChangedAndMakeTheSameState) {
  std::mt19937 random(31);
  RandomStates states(random);
  for (int round = 0; round < 1000; ++round) {
    const Json before = states.state();
    const std::string base = write_json(before);
    const bool in_base = round % 2 == 1;
    std::optional<OutlinedState> text =
        outline_written_state(base, in_base ? ElementPieces::in_text : ElementPieces::copied);
    ASSERT_TRUE(text) << base;
    const Json after = apply_changes_reference(before, states.changes(before));
    Json whole = {{"set", after}};
    for (const auto& member : before.items()) {
      // Setting members cannot take one away, so those gone from the new state have to be named
      // under remove, or the result would still hold them.
      if (!after.contains(member.key())) whole["remove"].push_back(member.key());
    }
    Result<StateChanges> read = read_state_changes(whole);
    ASSERT_TRUE(read) << write_json(whole);
    const StateChanges changes = as_list_changes(*text, std::move(*read));
    for (const auto& [member, value] : changes.set) {
      // What is still set is new, changed and no array, or an array whose
      // elements lie in a text not held, so could not be compared.
      const bool was = before.contains(member);
      // In even rounds the elements can be compared, so an array replacing an array must have left
      // set even if the two share nothing. In odd rounds it may stay. A value that is no array
      // must differ from the old one in either round, as an unchanged one is dropped.
      EXPECT_TRUE(!was || before[member].is_array() != value.is_array() ||
                  (value.is_array() ? in_base : value != before[member]))
          << member << " in round " << round;
    }
    Result<OutlinedState> applied = apply_state_changes(*text, changes);
    ASSERT_TRUE(applied) << applied.error();
    ASSERT_EQ(written_text(*applied, base), write_json(after)) << "round " << round;
  }
}

TEST(StateChanges, AnArraySetWholeKeepsTheRunsOfTheArrayItReplaces) {
  const OutlinedState state = *outline(R"({"clients":["a","b","c"],"name":"Acme"})");
  struct Case {
    const char* name;
    Json set;
    const char* written;
  };
  // In the reordered case "c" is old element 2, giving [2,3], and "a" is old element 0, giving
  // [0,1]. The second "a" is put as new, because an old element is kept only once. An element
  // taken away is recorded by no run covering it: b, c, d gives [1,3] and a put of "d".
  const Case cases[] = {
      {"unchanged", {{"clients", {"a", "b", "c"}}, {"name", "Acme"}}, R"({"lists":{},"remove":[],"set":{}})"},
      {"one replaced", {{"clients", {"a", "x", "c"}}},
       R"({"lists":{"clients":[[0,1],{"put":["x"]},[2,3]]},"remove":[],"set":{}})"},
      {"one added, one taken away", {{"clients", {"b", "c", "d"}}},
       R"({"lists":{"clients":[[1,3],{"put":["d"]}]},"remove":[],"set":{}})"},
      {"reordered and repeated", {{"clients", {"c", "a", "a"}}},
       R"({"lists":{"clients":[[2,3],[0,1],{"put":["a"]}]},"remove":[],"set":{}})"},
      {"emptied", {{"clients", Json::array()}}, R"({"lists":{"clients":[]},"remove":[],"set":{}})"},
      {"a text renamed", {{"name", "Acme Ltd"}}, R"({"lists":{},"remove":[],"set":{"name":"Acme Ltd"}})"},
      {"an array no longer", {{"clients", "none"}}, R"({"lists":{},"remove":[],"set":{"clients":"none"}})"},
  };
  for (const Case& c : cases) {
    const StateChanges changes = as_list_changes(state, *read_state_changes(Json{{"set", c.set}}));
    Result<OutlinedState> applied = apply_state_changes(state, changes);
    ASSERT_TRUE(applied) << c.name;
    EXPECT_EQ(written_state_changes(changes, *applied), c.written) << c.name;
  }
  // Elements that lie in a text not held are not compared: the array is set whole.
  const std::string stored = R"({"clients":["a","b","c"]})";
  const OutlinedState in_text = *outline_written_state(stored, ElementPieces::in_text);
  // The new list is the start of the stored one and would be the single run [0,2] if the elements
  // could be compared, so its staying in set shows that no comparison was made.
  const StateChanges changes = as_list_changes(in_text, *read_state_changes(Json{{"set", {{"clients", {"a", "b"}}}}}));
  EXPECT_TRUE(changes.set.contains("clients"));
  EXPECT_TRUE(changes.lists.empty());
}

// An element a list set whole adds is recorded as an element put, five
// levels down: the limit holds for the changes as recorded.
TEST(StateChanges, AnElementPutIsRefusedPastTheDepthLimitOfTheRecordedChanges) {
  const OutlinedState state = *outline(R"({"services":[1]})");
  // Five levels lie around the element in the record: the whole object, lists, the services array,
  // the segment object and its put array. The depths tried are thus 511 to 514. In the state
  // itself the element lies only two levels down, so a check of the state alone would let deeper
  // ones through.
  for (int levels : {506, 507, 508, 509}) {
    Json element = Json::array();
    // The empty array is already one level, so the loop starts at 1; levels of 3 would give
    // [[[]]].
    for (int level = 1; level < levels; ++level) element = Json::array({std::move(element)});
    Json set = Json::object();
    // The 1 matches the stored element, so the change is recorded as the run [0,1] and a put of
    // the new element.
    set["services"] = Json::array({1, element});
    const StateChanges changes = as_list_changes(state, *read_state_changes(Json{{"set", set}}));
    ASSERT_TRUE(changes.lists.contains("services")) << levels;
    Result<OutlinedState> applied = apply_state_changes(state, changes);
    if (5 + levels > kMaxJsonDepth) {
      ASSERT_FALSE(applied) << levels;
      EXPECT_EQ(applied.error(), kJsonTooDeepMessage) << levels;
      continue;
    }
    ASSERT_TRUE(applied) << levels << ": " << applied.error();
    // What was accepted must also be readable again as a record, or a commit could leave changes
    // that cannot be read back.
    EXPECT_TRUE(read_json(written_state_changes(changes, *applied))) << levels;
  }
}

TEST(StateChanges, MalformedChangesAreRefused) {
  const OutlinedState state = *outline(R"({"orders":[1,2,3],"settings":{"name":"Acme"}})");
  // Each text is valid JSON and wrong only as changes. Runs are half open and must hold something,
  // so [1,1] is refused as well as [2,1], and a member may be named under only one of set, remove
  // and lists.
  const char* const malformed[] = {
      R"(null)",
      R"([])",
      R"({"bogus":{}})",
      R"({"set":[]})",
      R"({"remove":{}})",
      R"({"remove":[1]})",
      R"({"lists":[]})",
      R"({"lists":{"orders":{}}})",
      R"({"lists":{"orders":[[1]]}})",
      R"({"lists":{"orders":[[0,1,2]]}})",
      R"({"lists":{"orders":[[1,1]]}})",
      R"({"lists":{"orders":[[2,1]]}})",
      R"({"lists":{"orders":[[-1,1]]}})",
      R"({"lists":{"orders":[[0,4]]}})",
      R"({"lists":{"orders":[[0.5,1]]}})",
      R"({"lists":{"orders":[["0",1]]}})",
      R"({"lists":{"orders":[{"put":1}]}})",
      R"({"lists":{"orders":[{"put":[],"more":1}]}})",
      R"({"lists":{"orders":[{"keep":[]}]}})",
      R"({"lists":{"orders":[7]}})",
      R"({"lists":{"settings":[]}})",
      R"({"lists":{"missing":[]}})",
      R"({"set":{"orders":[]},"remove":["orders"]})",
      R"({"set":{"orders":[]},"lists":{"orders":[]}})",
      R"({"remove":["orders"],"lists":{"orders":[]}})",
  };
  for (const char* text : malformed) {
    Result<StateChanges> read = read_state_changes(Json::parse(text));
    // Some faults show only against the state: [0,4] runs past the three orders, settings is no
    // array and missing is not there. The refusal may therefore come from either step, and both
    // are brought to one type so that the same message is checked.
    Result<OutlinedState> applied =
        read ? apply_state_changes(state, *read) : Result<OutlinedState>(read.failure());
    ASSERT_FALSE(applied) << text;
    EXPECT_EQ(applied.error(), "Invalid workspace state") << text;
  }
}

}  // namespace
}  // namespace quorin
