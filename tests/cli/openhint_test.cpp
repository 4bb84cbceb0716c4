// The command line's words for a port it may not open: the fix that fits where the rule is
// and how the user is logged in, every line with the program's prefix.
#include "openhint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace qdl::cli {
namespace {

// installed is a real empty file with the rule's name. absent sits in an etc/ subfolder that is
// never made, so the candidate list alone decides whether the rule counts as installed.
TEST(OpenHint, PermissionHintFitsTheMachine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString installed = dir.filePath(QLatin1StringView(kUdevRuleName));
    QFile rule(installed);
    ASSERT_TRUE(rule.open(QIODevice::WriteOnly));
    rule.close();
    const QString absent = dir.filePath(QStringLiteral("etc/") + QLatin1StringView(kUdevRuleName));
    struct Case {
        const char* label;
        QStringList candidates;
        bool seat;
        QStringList says;
        QStringList never;
    };
    const Case cases[] = {
        {"installed, at the desktop",
         {absent, installed},
         true,
         {installed, "plug it in again", "dialout"},
         {"packaging/", "Install the udev rule"}},
        {"installed, over ssh or cron",
         {absent, installed},
         false,
         {installed, "outside a desktop session", "dialout"},
         {"packaging/"}},
        {"not installed", {absent}, true, {"Install the udev rule", "dialout"}, {"packaging/"}},
    };
    // For each case, an EACCES failure must give every text in says and none in never, prefix
    // every line, and name the port.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // seat is turned off in the second case to get the wording for a login outside a desktop
        // session.
        const QString text = OpenFailureText(QStringLiteral("/dev/ttyUSB0"), EACCES,
                                             PermissionContext{c.candidates, c.seat});
        for (const QString& part : c.says)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        for (const QString& part : c.never)
            EXPECT_FALSE(text.contains(part)) << text.toStdString();
        for (const QString& line : text.split(u'\n'))
            EXPECT_TRUE(line.startsWith(QStringLiteral("datalogger-cli: "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("/dev/ttyUSB0"))) << text.toStdString();
    }
}

// EBUSY is not a permission failure, so even with no candidates and no seat the text must keep the
// shared message and must not advise the dialout group.
TEST(OpenHint, OtherFailuresKeepTheSharedMessage) {
    const QString busy =
        OpenFailureText(QStringLiteral("/dev/ttyUSB1"), EBUSY, PermissionContext{{}, false});
    EXPECT_TRUE(busy.contains(QStringLiteral("Another program holds the port")));
    EXPECT_FALSE(busy.contains(QStringLiteral("dialout")));
    EXPECT_TRUE(busy.startsWith(QStringLiteral("datalogger-cli: ")));
}

} // namespace
} // namespace qdl::cli
