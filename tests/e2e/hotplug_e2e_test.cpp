// The demo loggers through discovery, the real port and the file-system watcher: all
// seven listed, one opened, another unplugged and plugged in again, and the open one
// reopened after that arrival.
#include "comportadapter.h"
#include "demologgers.h"
#include "devicewatcher.h"
#include "instrumentdiscovery.h"
#include "qttimerhost.h"
#include "rununtil.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qdl::testing {
namespace {

TEST(E2e, DemoLoggersAreListedOpenedAndFollowedThroughPlugAndUnplug) {
    sim::DemoLoggers demo;
    ASSERT_TRUE(demo.IsValid()) << demo.ErrorText().toStdString();

    PortLink port;
    ComPortAdapter adapter(port);
    QtTimerHost timers;
    int removals = 0, opens = 0;
    InstrumentDiscovery discovery(timers, adapter,
                                  DiscoveryHooks{{}, [&] { ++opens; }, [&] { ++removals; }, {}},
                                  demo.Devices());
    timers.SetHandler([&](int id) { discovery.OnTimer(id); });
    DeviceWatcher watcher;
    discovery.StartWatching(watcher);
    EXPECT_EQ(watcher.CurrentSource(), DeviceWatcher::Source::FileWatch);

    const InstrumentTable& table = discovery.Table();
    ASSERT_EQ(table.Count(), 7);
    for (int i = 0; i < demo.Count(); ++i)
        EXPECT_GE(table.IndexOf(demo.ModelCode(i) + u'_' + demo.SerialNumber(i)), 0) << i;

    const QString qx = QStringLiteral("590QX_") + demo.SerialNumber(demo.IndexOf("590QX"));
    ASSERT_TRUE(discovery.ChooseInstrument(table.IndexOf(qx)));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(table.OpenName(), qx);
    EXPECT_EQ(opens, 1);

    const int w2 = demo.IndexOf("W2");
    demo.Unplug(w2);
    ASSERT_TRUE(RunUntil([&] { return table.Count() == 6; }));
    EXPECT_GE(removals, 1);
    EXPECT_EQ(table.OpenName(), qx);

    // The W2 comes back: listed, not opened; the open 590QX is reopened.
    ASSERT_TRUE(demo.Plug(w2)) << demo.ErrorText().toStdString();
    ASSERT_TRUE(RunUntil([&] { return table.Count() == 7 && opens >= 2; }));
    EXPECT_EQ(table.OpenName(), qx);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DevicePath(), demo.PortPath(demo.IndexOf("590QX")));
    port.Close();
}

} // namespace
} // namespace qdl::testing
