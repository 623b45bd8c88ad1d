// The bridge's message text: the byte array argument is read straight into
// bytes, everything else into the argument object as sent.

#include "shell/ipc_message.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

// Checks how the text of a message becomes a call. Each row gives a message and the two places its
// data may end up: the argument object, or the byte string taken from a bytes array directly
// inside args. The other tests cover text that is not a call, nesting that is too deep, and a full
// 16 MiB array.
struct MessageCase {
  const char* name;
  const char* text;
  Json args;
  std::optional<std::string> bytes;
};

TEST(IpcMessage, ReadsArgumentsAndByteArrays) {
  // An array becomes bytes only if every element is an integer from 0 to 255. In [1,2,256,3] the
  // third element breaks that, and the whole array, with the two good elements before it, goes
  // back into args. An empty array gives empty bytes, not nullopt. A bytes member deeper down, as
  // in body, stays where it is. When a member or args is repeated, the later one counts and bytes
  // already read from the earlier one are dropped.
  const MessageCase cases[] = {
      {"no args", R"({"command":"window_close"})", Json::object(), std::nullopt},
      {"null args", R"({"command":"window_close","args":null})", Json::object(), std::nullopt},
      {"bytes", R"({"args":{"filename":"a.pdf","bytes":[37,80,0,255]},"command":"x"})", Json{{"filename", "a.pdf"}},
       std::string("%P\0\xff", 4)},
      {"empty bytes", R"({"command":"x","args":{"bytes":[]}})", Json::object(), std::string()},
      {"element above 255", R"({"command":"x","args":{"bytes":[1,2,256,3]}})", Json{{"bytes", {1, 2, 256, 3}}},
       std::nullopt},
      {"negative element", R"({"command":"x","args":{"bytes":[-1]}})", Json{{"bytes", {-1}}}, std::nullopt},
      {"fraction", R"({"command":"x","args":{"bytes":[1.5]}})", Json{{"bytes", {1.5}}}, std::nullopt},
      {"nested array", R"({"command":"x","args":{"bytes":[1,[2]]}})", Json{{"bytes", {1, {2}}}}, std::nullopt},
      {"text", R"({"command":"x","args":{"bytes":"%PDF-"}})", Json{{"bytes", "%PDF-"}}, std::nullopt},
      {"object", R"({"command":"x","args":{"bytes":{"0":37}}})", Json{{"bytes", {{"0", 37}}}}, std::nullopt},
      {"other arrays stay", R"({"command":"x","args":{"list":[1,2],"body":{"bytes":[1]}}})",
       Json{{"list", {1, 2}}, {"body", {{"bytes", {1}}}}}, std::nullopt},
      {"later member wins", R"({"command":"x","args":{"bytes":[1],"bytes":"x"}})", Json{{"bytes", "x"}}, std::nullopt},
      {"later args win", R"({"command":"x","args":{"bytes":[1]},"args":{"a":1}})", Json{{"a", 1}}, std::nullopt},
  };
  for (const auto& test : cases) {
    auto call = read_ipc_message(test.text);
    ASSERT_TRUE(call.ok()) << test.name;
    EXPECT_EQ(call->args, test.args) << test.name;
    EXPECT_EQ(call->bytes, test.bytes) << test.name;
  }
}

TEST(IpcMessage, RefusesWhatIsNotACall) {
  // The last two texts are an object that is never closed and a complete call with something after
  // it; a valid beginning is not enough.
  for (const char* text :
       {"", "[]", "{\"command\":1}", "{\"args\":{}}", "{\"command\":\"x\"", "{\"command\":\"x\"} 1"}) {
    auto call = read_ipc_message(text);
    ASSERT_FALSE(call.ok()) << text;
    EXPECT_EQ(call.error(), "Invalid IPC message");
  }
}

TEST(IpcMessage, RefusesArgumentsNestedPastTheLimit) {
  for (const std::string& inside : {std::string(600, '['), std::string(150'000, '[')}) {
    const std::string deep = inside + std::string(inside.size(), ']');
    // The nesting is tried in the body, in args itself and in the id, so the limit holds for the
    // whole message and not just for the arguments.
    for (const std::string& text : {R"({"command":"api_call","args":{"path":"workspace","body":)" + deep + "}}",
                                    R"({"command":"x","args":)" + deep + "}", R"({"command":"x","id":)" + deep + "}"}) {
      auto call = read_ipc_message(text);
      ASSERT_FALSE(call.ok()) << inside.size();
      EXPECT_EQ(call.error(), "Invalid IPC message");
    }
  }
}

TEST(IpcMessage, SixteenMebibytesArriveAsBytes) {
  constexpr size_t kSize = 16 * 1024 * 1024;
  std::string text = R"({"command":"save_export_file","args":{"filename":"a.png","bytes":[)";
  // An element takes at most three digits and a comma, so four characters per byte, with some room
  // for the ending, avoid repeated growth.
  text.reserve(kSize * 4 + 100);
  for (size_t i = 0; i < kSize; ++i) {
    if (i) text += ',';
    text += std::to_string(i % 256);
  }
  text += "]}}";
  auto call = read_ipc_message(text);
  ASSERT_TRUE(call.ok());
  ASSERT_TRUE(call->bytes.has_value());
  ASSERT_EQ(call->bytes->size(), kSize);
  // The last index is 16,777,215, and its remainder by 256 is 255. The cast matters because a
  // plain char may be signed and would then read as -1.
  EXPECT_EQ(static_cast<unsigned char>((*call->bytes)[kSize - 1]), (kSize - 1) % 256);
  EXPECT_EQ(call->args, (Json{{"filename", "a.png"}}));
}

}  // namespace
}  // namespace quorin
