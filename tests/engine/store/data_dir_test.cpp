/*
 * Checks defaultDataDir() under four settings of XDG_DATA_HOME while HOME is held fixed: an
 * absolute value becomes the base folder, and an unset, empty or relative one falls back to
 * .local/share under HOME.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/store.h"

namespace kerbside {
namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // or unsetenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DataDirCase {
    const char* xdgDataHome;
    const char* expected;
};

TEST(DefaultDataDirTest, FollowsXdgDataHomeElseHome) {
    const DataDirCase cases[] = {
        {"/srv/data", "/srv/data/kerbside"},
        {nullptr, "/home/learner/.local/share/kerbside"},
        {"", "/home/learner/.local/share/kerbside"},
        {"relative/data", "/home/learner/.local/share/kerbside"},  // invalid by the XDG rules
    };
    ScopedEnv home("HOME", "/home/learner");
    for (const DataDirCase& c : cases) {
        SCOPED_TRACE(c.xdgDataHome != nullptr ? c.xdgDataHome : "(unset)");
        // Lives for one pass of the loop, so the earlier value is back before the next case; null
        // unsets the variable, which differs from setting it to "".
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace kerbside
