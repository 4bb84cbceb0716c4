/*
 * Drives InstrumentDiscovery with fakes: a FakeSysfs tree it scans, a FakeTimerHost whose Advance
 * runs timers in test time, and a FakePort that records each open. The fixture wires the message,
 * reset and removal hooks to counters. Tests plug or unplug, call DiscoverInstruments,
 * OnDeviceArrival or OnDeviceRemoval, then advance timers and inspect the table. The timings shown
 * are a 1000 ms delay before the scan after an arrival, 200 ms more before the open logger is
 * reopened, and 10 ms after a removal.
 */
#include "fakesysfstree.h"
#include "faketimerhost.h"
#include "ids.h"
#include "instrumentdiscovery.h"
#include "qstringprinter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <deque>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// Opens succeed unless a result is queued; every call is recorded.
class FakePort : public IInstrumentPort {
public:
    // Error codes queued here are returned by the next opens, oldest first. With none queued an
    // open returns 0.
    std::deque<int> results;
    QStringList openedPaths;
    std::vector<int> bauds;
    bool open = false;

    int Open(const QString& devicePath, std::int32_t baud) override {
        openedPaths << devicePath;
        bauds.push_back(baud);
        int r = 0;
        if (!results.empty()) {
            r = results.front();
            results.pop_front();
        }
        // Tracks only the latest attempt, so a failed open leaves the port closed.
        open = r == 0;
        return r;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
};

class DiscoveryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeSysfs tree{dir.path()};
    FakeTimerHost timers;
    FakePort port;
    QStringList messages;
    int resets = 0;
    int removals = 0;
    InstrumentDiscovery discovery{timers, port,
                                  DiscoveryHooks{
                                      [this](const QString& m) { messages << m; },
                                      [this] { ++resets; },
                                      [this] { ++removals; },
                                      {},
                                  },
                                  DeviceSettings{dir.path()}};

    DiscoveryTest() {
        // Each timer that fires must be one OnTimer accepts; any id it rejects fails the test.
        timers.SetHandler([this](int id) { EXPECT_TRUE(discovery.OnTimer(id)); });
    }
    const InstrumentTable& table() const { return discovery.Table(); }
    int Opens() const { return static_cast<int>(port.openedPaths.size()); }

    // One 590B on ttyUSB3, discovered and opened.
    void OpenOne() {
        tree.Plug(3, "590B_00123");
        discovery.DiscoverInstruments();
        ASSERT_TRUE(discovery.ChooseInstrument(0));
    }
};

TEST_F(DiscoveryTest, OpeningFillsTheRecordAndMarksTheEntryOpen) {
    OpenOne();
    EXPECT_EQ(port.openedPaths, QStringList{"/dev/ttyUSB3"});
    EXPECT_EQ(port.bauds, std::vector<int>{115200});
    // The reset hook runs on each successful open; after the reopen in the next test it reaches 2.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(table().OpenName(), "590B_00123");
    EXPECT_EQ(table().OpenPort(), 3);
    EXPECT_EQ(table().ImageOf(0), 1);
    const InstrumentRecord& r = table().Entries()[0].record;
    EXPECT_EQ(r.channelCount, 2);
    EXPECT_EQ(r.channelName[1], "Relative Humidity");
    EXPECT_EQ(table().Entries()[0].treeText, "590B_00123");
    EXPECT_EQ(table().Entries()[0].icons, IconPair::Family590);

    // Double-clicking the open entry does nothing.
    EXPECT_FALSE(discovery.ChooseInstrument(0));
    EXPECT_EQ(Opens(), 1);
}

// The 999/1 and 199/1 steps pin the scan at 1000 ms after the arrival and the reopen 200 ms after
// that.
TEST_F(DiscoveryTest, SecondLoggerArrivingListsBothAndReopensTheOpenOneAfter1200ms) {
    OpenOne();
    tree.Plug(1, "K63_9");
    discovery.OnDeviceArrival();
    timers.Advance(999);
    EXPECT_EQ(table().Count(), 1);
    timers.Advance(1);
    // The K63 on port 1 is listed before the 590B on port 3, so the open entry moves to index 1
    // and the selection follows it.
    ASSERT_EQ(table().Count(), 2);
    EXPECT_EQ(table().Entries()[0].treeText, "K63_9");
    EXPECT_EQ(table().Selected(), 1);
    EXPECT_EQ(table().ImageOf(1), 2); // idle until the reopen
    timers.Advance(199);
    EXPECT_EQ(Opens(), 1);
    timers.Advance(1);
    ASSERT_EQ(Opens(), 2);
    EXPECT_EQ(port.openedPaths.back(), "/dev/ttyUSB3");
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(table().ActiveIndex(), 1);
    EXPECT_EQ(table().ImageOf(1), 3);
    EXPECT_EQ(table().ImageOf(0), 0);
    EXPECT_FALSE(timers.IsTimerRunning(ids::discovery::kTimerReopen));
}

TEST_F(DiscoveryTest, UnplugDuringDownloadEndsItAndReplugListsTheLoggerUnopened) {
    OpenOne();
    tree.Unplug(3);
    discovery.OnDeviceRemoval();
    // The removal hook runs at once, but the table changes only after 10 ms.
    EXPECT_EQ(removals, 1); // the session ends its download at once
    timers.Advance(9);
    EXPECT_EQ(table().Count(), 1);
    timers.Advance(1);
    EXPECT_EQ(table().Count(), 0);
    EXPECT_TRUE(table().OpenName().isEmpty());
    EXPECT_EQ(table().Selected(), -1);

    tree.Plug(3, "590B_00123");
    discovery.OnDeviceArrival();
    timers.Advance(1000);
    ASSERT_EQ(table().Count(), 1);
    // Ten more seconds bring no open: with the open name cleared by the removal, the replugged
    // logger is only listed.
    timers.Advance(10000);
    EXPECT_EQ(Opens(), 1);
    EXPECT_EQ(table().ActiveIndex(), -1);
    EXPECT_EQ(table().ImageOf(0), 0);
}

TEST_F(DiscoveryTest, FailedScanKeepsTheListButForgetsTheOpenLogger) {
    OpenOne();
    // Without class/ the scan fails, which keeps the old list but clears the open name. No reopen
    // is scheduled and no message is shown.
    std::filesystem::remove_all(tree.Root() / "class");
    discovery.DiscoverInstruments();
    EXPECT_EQ(table().Count(), 1);
    EXPECT_TRUE(table().OpenName().isEmpty());
    EXPECT_FALSE(timers.IsTimerRunning(ids::discovery::kTimerReopen));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DiscoveryTest, FailedOpenKeepsTheOpenInstrumentAndIcons) {
    OpenOne();
    tree.Plug(5, "W4_1");
    discovery.DiscoverInstruments();
    // The W4 on port 5 follows the 590B on port 3, so it is index 1, and the reopen finishes
    // before it is chosen.
    timers.Advance(200); // reopen of the 590B
    port.results = {ENOENT};
    EXPECT_FALSE(discovery.ChooseInstrument(1));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Warning:Can't open /dev/ttyUSB5!\n")) << messages[0];
    EXPECT_EQ(table().OpenName(), "590B_00123");
    EXPECT_EQ(table().ActiveIndex(), 0);
}

struct OpenFailureCase {
    const char* name;
    bool afterArrival;
    std::deque<int> results;
    int opens; // attempts in all
    bool opened;
    const char* hint; // in the message; nullptr: no message
};

// A refused open with no arrival just before is tried once. After an arrival, EBUSY and EACCES are
// retried up to five attempts in all within 5000 ms, while ENOENT is not retried. Two EBUSY
// results then a free port give 3 opens and no message.
TEST_F(DiscoveryTest, RefusedOpensAreRetriedOnlyRightAfterAnArrival) {
    const OpenFailureCase cases[] = {
        {"denied, no arrival", false, {EACCES}, 1, false, "dialout"},
        {"busy after arrival, then free", true, {EBUSY, EBUSY}, 3, true, nullptr},
        {"busy throughout", true, {EBUSY, EBUSY, EBUSY, EBUSY, EBUSY}, 5, false, "ModemManager"},
        {"denied throughout",
         true,
         {EACCES, EACCES, EACCES, EACCES, EACCES},
         5,
         false,
         "60-quorvane-datalogger.rules"},
        {"port vanished", true, {ENOENT}, 1, false, "No such file"},
    };
    tree.Plug(3, "590B_00123");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        discovery.DiscoverInstruments();
        // Runs every timer left from the previous case before this one starts.
        timers.Advance(100000);
        port.openedPaths.clear();
        messages.clear();
        port.results = c.results;
        if (c.afterArrival) {
            discovery.OnDeviceArrival();
            timers.Advance(1000); // the discovery it schedules
        }
        discovery.Table().SetSelected(0);
        discovery.OpenInstrument();
        timers.Advance(5000);
        EXPECT_EQ(Opens(), c.opens);
        EXPECT_EQ(table().ActiveIndex() == 0, c.opened);
        if (c.hint) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith("Warning:Can't open /dev/ttyUSB3!\n"));
            EXPECT_TRUE(messages[0].contains(c.hint)) << messages[0];
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
        // Close the instrument again so the next case starts with none open.
        tree.Unplug(3);
        discovery.DiscoverInstruments();
        tree.Plug(3, "590B_00123");
    }
}

TEST_F(DiscoveryTest, RetryOfALoggerUnpluggedMeanwhileReportsItGone) {
    tree.Plug(3, "590B_00123");
    discovery.OnDeviceArrival();
    timers.Advance(1000);
    port.results = {EBUSY};
    EXPECT_FALSE(discovery.ChooseInstrument(0));
    // The EBUSY came right after an arrival, so a retry is waiting.
    EXPECT_TRUE(discovery.RetryPending());
    tree.Unplug(3);
    discovery.DiscoverInstruments();
    timers.Advance(1000);
    // The retry finds the logger gone and does not open again, but reports the failure once.
    EXPECT_EQ(Opens(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Warning:Can't open /dev/ttyUSB3!\n")) << messages[0];
    EXPECT_FALSE(discovery.RetryPending());
}

} // namespace
} // namespace qdl::testing
