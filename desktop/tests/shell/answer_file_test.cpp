// A large answer's file holds the answer in ASCII, whole, and cannot be changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "shell/answer_file.h"
#include "shell/ascii_json.h"

namespace quorin::testing {
namespace {

std::string read_all(int fd) {
  std::string text;
  char buffer[65536];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  return text;
}

// Long runs of ASCII between characters beyond it, so that runs and escapes
// fall across the parts the file is written in.
std::string long_text(size_t runs, size_t run_bytes) {
  std::string text = "[\"";
  for (size_t run = 0; run < runs; ++run) text += std::string(run_bytes, 'a' + run % 26) + "\xC3\xA9\xF0\x9F\x9A\x90";
  return text + "\"]";
}

TEST(AnswerFileTest, HoldsTheAnswerInAscii) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"ascii alone", R"({"name":"Nimal Perera"})"},
      {"sinhala and an emoji", "[\"\xE0\xB7\x81\xE0\xB7\x8A \xF0\x9F\x98\x80\"]"},
      {"short runs past the gathered size", long_text(400'000, 3)},
      {"runs longer than the gathered size", long_text(3, 1'500'000)},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<OwnedDescriptor> file = ascii_answer_file(c.text);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(read_all(file->fd), ascii_json_text(c.text));
  }
}

TEST(AnswerFileTest, IsSealedAgainstChange) {
  std::optional<OwnedDescriptor> file = ascii_answer_file(R"(["Kandy"])");
  ASSERT_TRUE(file.has_value());
  const int seals = fcntl(file->fd, F_GET_SEALS);
  EXPECT_EQ(seals & (F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL),
            F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
  EXPECT_LT(pwrite(file->fd, "x", 1, 0), 0);
  EXPECT_NE(ftruncate(file->fd, 0), 0);
}

TEST(AnswerFileTest, RefusesBytesThatAreNotUtf8) {
  EXPECT_FALSE(ascii_answer_file("[\"\xC3(\"]").has_value());
  EXPECT_FALSE(ascii_answer_file(long_text(2, 1'500'000) + "\"\x80\"").has_value());
}

}  // namespace
}  // namespace quorin::testing
