// The demo set: seven loggers on distinct ports with sysfs entries and links in a private
// folder, plugged and unplugged at run time, all removed with the set.
#include "demologgers.h"
#include "ptyclient.h"
#include "simtestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(DemoLoggers, CreatesPlugsUnplugsAndRemovesItsTree) {
    qputenv("DATALOGGER_PORT_PATTERN", "/before/%d");
    qunsetenv("DATALOGGER_SYSFS_ROOT");
    QString root;
    {
        sim::DemoLoggers demo;
        ASSERT_TRUE(demo.IsValid()) << demo.ErrorText().toStdString();
        root = demo.SysfsRoot();
        // The demo is handed to the programs that show it; the user's settings stay.
        EXPECT_EQ(demo.Devices().sysfsRoot, demo.SysfsRoot());
        EXPECT_EQ(demo.Devices().portPattern, demo.PortPattern());
        EXPECT_EQ(qgetenv("DATALOGGER_PORT_PATTERN"), "/before/%d");
        EXPECT_FALSE(qEnvironmentVariableIsSet("DATALOGGER_SYSFS_ROOT"));
        EXPECT_EQ(QFileInfo(QFileInfo(root).path()).permissions() &
                      (QFile::ReadOther | QFile::ReadGroup),
                  0);
        ASSERT_EQ(demo.Count(), 7);
        for (int i = 0; i < demo.Count(); ++i) {
            const QString tty = root + "/class/tty/ttyUSB" + QString::number(demo.PortNumber(i));
            EXPECT_TRUE(QFileInfo(tty).isSymLink()) << i;
            EXPECT_EQ(ReadText(tty + "/device/../../serial"),
                      demo.ModelCode(i) + "_" + demo.SerialNumber(i) + "\n");
            EXPECT_EQ(QFileInfo(tty + "/device/driver").canonicalFilePath().section('/', -1),
                      "cp210x");
            EXPECT_TRUE(QFileInfo(demo.PortPath(i)).isSymLink()) << i;
            EXPECT_EQ(demo.PortPath(i),
                      QString(demo.PortPattern()).replace("%d", QString::number(i)));
        }
        EXPECT_EQ(demo.SerialNumber(0), "00001");
        EXPECT_GE(demo.IndexOf("590B"), 0);

        // A logger answers through its port; unplugged it is gone, plugged back it has
        // the same memory.
        const int i = demo.IndexOf("K63");
        std::vector<std::uint8_t> image;
        demo.Runner(i)->WithEmulator([&](sim::LoggerEmulator& emu) { image = emu.Image(); });
        {
            PtyClient client(demo.PortPath(i));
            ASSERT_TRUE(client.Write(StatusRequest(*FindModel(u"K63"))));
            EXPECT_EQ(client.Read(24).size(), 24u);
            demo.Unplug(i);
            EXPECT_TRUE(client.WaitForHangUp());
        }
        EXPECT_FALSE(demo.IsPlugged(i));
        EXPECT_EQ(demo.Runner(i), nullptr);
        EXPECT_FALSE(QFileInfo(root + "/class/tty/ttyUSB" + QString::number(i)).isSymLink());
        EXPECT_FALSE(QFileInfo(demo.PortPath(i)).isSymLink());
        ASSERT_TRUE(demo.Plug(i));
        std::vector<std::uint8_t> again;
        demo.Runner(i)->WithEmulator([&](sim::LoggerEmulator& emu) { again = emu.Image(); });
        EXPECT_EQ(again, image);
        EXPECT_TRUE(QFileInfo(root + "/class/tty/ttyUSB" + QString::number(i)).isSymLink());
    }
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(root).path()));
    qunsetenv("DATALOGGER_PORT_PATTERN");
}

// The tree lives in the user's runtime folder when there is one (in memory on a desktop),
// in another place when that folder is missing or refused, and goes with the set.
TEST(DemoLoggers, PutsItsTreeInTheRuntimeFolderElseFallsBack) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString missing = runtime.path() + "/missing";
    struct Case {
        QString runtimeDir;
        bool inRuntime;
    };
    for (const Case& c : {Case{runtime.path(), true}, Case{missing, false},
                          Case{QStringLiteral("relative/folder"), false}, Case{QString(), false}}) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtimeDir));
        QString folder;
        {
            sim::DemoLoggers demo;
            ASSERT_TRUE(demo.IsValid()) << c.runtimeDir.toStdString();
            folder = QFileInfo(demo.SysfsRoot()).path();
            EXPECT_EQ(QFileInfo(folder).path() == runtime.path(), c.inRuntime)
                << folder.toStdString();
            EXPECT_TRUE(QFileInfo(demo.PortPath(0)).isSymLink());
        }
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    }
    EXPECT_TRUE(QDir(runtime.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace qdl::testing
