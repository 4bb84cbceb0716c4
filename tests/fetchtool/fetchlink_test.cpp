// The fetch link keeps the tool's 200 ms read interval unless a test shortens it.
#include "fetchlink.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FetchLink, ReadIntervalIsTheToolsUnlessAValidShorterOneIsSet) {
    struct Case {
        const char* value; // nullptr: unset
        std::chrono::milliseconds interval;
    };
    const Case cases[] = {
        {nullptr, 200ms}, {"10", 10ms},  {"1", 1ms},     {"200", 200ms},
        {"0", 200ms},     {"-5", 200ms}, {"201", 200ms}, {"ten", 200ms},
    };
    for (const Case& c : cases) {
        if (c.value)
            qputenv("DATALOGGER_FETCH_READ_INTERVAL_MS", c.value);
        else
            qunsetenv("DATALOGGER_FETCH_READ_INTERVAL_MS");
        EXPECT_EQ(qdl::fetch::FetchReadInterval(), c.interval) << (c.value ? c.value : "unset");
    }
    qunsetenv("DATALOGGER_FETCH_READ_INTERVAL_MS");
}
