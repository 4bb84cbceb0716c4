/*
 * Checks how a port number becomes a device path. DevicePathFromPattern puts the number into the
 * first "%d" of a pattern taken as plain text. A pattern with no "%d", including the empty one,
 * falls back to "/dev/ttyUSB" plus the number. DevicePathForPort reads the pattern from the
 * variable named by kPortPatternVariable, and each of its checks sets that variable for one scope
 * and restores it afterwards.
 */
#include "devicepath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace qdl::testing {
namespace {

struct PatternCase {
    const char* pattern;
    int port;
    const char* path;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.pattern << " " << c.port;
}

class DevicePathTest : public ::testing::TestWithParam<PatternCase> {};

// Only the first "%d" is replaced; the pattern is never a printf format, so other
// directives stay literal text and cannot read or write memory.
TEST_P(DevicePathTest, ReplacesFirstDirectiveOnly) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(DevicePathFromPattern(QString::fromUtf8(c.pattern), c.port).toStdString(), c.path);
}

// The first "%d" is found by plain search. In "/tmp/%%d" it is the second '%' with its 'd', so 6
// replaces those two characters and "/tmp/%6" results. A negative port is written with its sign.
INSTANTIATE_TEST_SUITE_P(Patterns, DevicePathTest,
                         ::testing::Values(PatternCase{"/dev/ttyUSB%d", 0, "/dev/ttyUSB0"},
                                           PatternCase{"/dev/ttyUSB%d", 12, "/dev/ttyUSB12"},
                                           PatternCase{"/tmp/x/ttyUSB%d", 3, "/tmp/x/ttyUSB3"},
                                           PatternCase{"/tmp/%s%n/tty%d", 4, "/tmp/%s%n/tty4"},
                                           PatternCase{"/tmp/%d/tty%d", 5, "/tmp/5/tty%d"},
                                           PatternCase{"/tmp/%%d", 6, "/tmp/%6"},
                                           PatternCase{"/tmp/ttyUSB", 7, "/dev/ttyUSB7"},
                                           PatternCase{"", 8, "/dev/ttyUSB8"},
                                           PatternCase{"/dev/ttyUSB%d", -1, "/dev/ttyUSB-1"}));

// Sets the pattern variable for one test and restores what was there.
class PatternEnvironment {
public:
    // The old value is copied into a std::string before setenv or unsetenv runs, because the
    // pointer getenv returned may not stay valid after the environment changes.
    explicit PatternEnvironment(const char* value) {
        if (const char* old = std::getenv(kPortPatternVariable)) {
            m_old = old;
        }
        if (value) {
            ::setenv(kPortPatternVariable, value, 1);
        } else {
            ::unsetenv(kPortPatternVariable);
        }
    }
    // Restoring in the destructor puts the variable back however the scope ends, including after a
    // failed ASSERT returns early.
    ~PatternEnvironment() {
        if (m_old) {
            ::setenv(kPortPatternVariable, m_old->c_str(), 1);
        } else {
            ::unsetenv(kPortPatternVariable);
        }
    }

private:
    // Empty when the variable was unset, so the destructor unsets it instead of setting an empty
    // value.
    std::optional<std::string> m_old;
};

// Each block holds its own PatternEnvironment, so the variable is restored before the next block
// sets it. A fixed pattern without "%d" gives the same default path as an unset variable.
TEST(DevicePathForPortTest, FollowsEnvironmentPattern) {
    {
        const PatternEnvironment env(nullptr);
        EXPECT_EQ(DevicePathForPort(3).toStdString(), "/dev/ttyUSB3");
    }
    {
        const PatternEnvironment env("/tmp/x/ttyUSB%d");
        EXPECT_EQ(DevicePathForPort(3).toStdString(), "/tmp/x/ttyUSB3");
    }
    {
        const PatternEnvironment env("/tmp/x/fixed");
        EXPECT_EQ(DevicePathForPort(3).toStdString(), "/dev/ttyUSB3");
    }
}

} // namespace
} // namespace qdl::testing
