/*
 * Tests DeviceWatcher on a fake sysfs tree inside a temporary directory. Start must choose file
 * watching, and the arrival and removal callbacks must then fire through the event loop on plug
 * and unplug. This must work even when the tree is created only after Start.
 */
#include "devicewatcher.h"
#include "fakesysfstree.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// Runs the event loop until done() or a generous deadline; the result says which.
template <typename Pred> bool SpinUntil(Pred done) {
    // Each pass waits up to 50 ms for events, so done() is rechecked often until the 20 s
    // deadline.
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

TEST(DeviceWatcher, FakeTreeReportsPlugAndUnplug) {
    QTemporaryDir dir;
    FakeSysfs tree(dir.path());
    tree.Plug(0, "590B_1");
    int arrivals = 0;
    int removals = 0;
    DeviceWatcher watcher;
    ASSERT_EQ(watcher.Start(
                  dir.path(), [&] { ++arrivals; }, [&] { ++removals; }),
              DeviceWatcher::Source::FileWatch);

    tree.Plug(4, "K63_2");
    ASSERT_TRUE(SpinUntil([&] { return arrivals > 0; }));
    EXPECT_EQ(removals, 0);

    tree.Unplug(4);
    ASSERT_TRUE(SpinUntil([&] { return removals > 0; }));
}

TEST(DeviceWatcher, TreeCreatedAfterTheStartIsPickedUp) {
    QTemporaryDir dir;
    int arrivals = 0;
    DeviceWatcher watcher;
    // Start's result is not checked here, since the watched tree does not exist yet.
    watcher.Start(
        dir.path(), [&] { ++arrivals; }, [] {});
    FakeSysfs tree(dir.path());
    tree.Plug(2, "W2_5");
    ASSERT_TRUE(SpinUntil([&] { return arrivals > 0; }));
}

} // namespace
} // namespace qdl::testing
