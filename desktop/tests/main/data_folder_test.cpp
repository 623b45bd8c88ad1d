// The data folder the program starts in: QUORIN_DATA_DIR when it names one,
// otherwise the per-user folder, as when the variable is set but empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "main/startup.h"

namespace quorin {
namespace {

// Sets an environment variable for the test's length, then puts it back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    ::setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(DataFolder, AnEmptyVariableCountsAsUnset) {
  ScopedVariable user_data("XDG_DATA_HOME", "/home/owner/.local/share");
  const std::pair<const char*, const char*> cases[] = {
      {"/srv/quorin-data", "/srv/quorin-data"},
      {"", "/home/owner/.local/share/com.quorinsolutions.kvt"},
  };
  for (const auto& [value, expected] : cases) {
    ScopedVariable data_folder("QUORIN_DATA_DIR", value);
    Result<std::filesystem::path> chosen = choose_data_folder();
    ASSERT_TRUE(chosen) << chosen.error();
    EXPECT_EQ(chosen->string(), expected) << "QUORIN_DATA_DIR=" << value;
  }
}

}  // namespace
}  // namespace quorin
