/*
 * Tests ScanInstruments on a fake sysfs tree. A ttyUSB entry is listed only when it is bound to
 * the cp210x driver, its port fits in 8 bits, and its serial splits at the first underscore into
 * an accepted model code and a serial number of valid UTF-8 without control bytes. The list is
 * sorted by port, capped at kMaxInstruments and skips broken entries. A missing tty class yields
 * no table at all, and a device path pattern fills only its first %d.
 */
#include "fakesysfstree.h"
#include "qstringprinter.h"
#include "sysfsscan.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qdl::testing {
namespace {

class SysfsScanTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeSysfs tree{dir.path()};
};

struct BridgeCase {
    const char* name;
    QByteArray serial;
    int port;
    std::string driver;
    bool listed;
    const char* code;
    QString serialNumber;
};

// For example "W4_A_B" gives code "W4" and serial "A_B". "590_00123" and "590b_00123" are refused
// because the part before the underscore is not an accepted code in that case. A 240-character
// serial number is kept but one of 4000 is refused, and port 255 is listed but 256 is not.
TEST(SysfsScan, EachBridgeIsListedOnlyWithAnAcceptedCleanSerial) {
    const QByteArray longSerial = "590B_" + QByteArray(240, 'x');
    const BridgeCase cases[] = {
        {"plain", "590B_00123", 7, "cp210x", true, "590B", "00123"},
        {"serial keeps later underscores", "W4_A_B", 2, "cp210x", true, "W4", "A_B"},
        {"empty serial number", "K63_", 0, "cp210x", true, "K63", ""},
        {"utf-8 serial", "590QX_Z\xc3\xbcrich", 3, "cp210x", true, "590QX",
         QString::fromUtf8("Z\xc3\xbcrich")},
        {"long serial within bounds", longSerial, 4, "cp210x", true, "590B", QString(240, u'x')},
        {"highest port that fits", "V7260_1", 255, "cp210x", true, "V7260", "1"},
        {"no underscore", "59000123", 7, "cp210x", false, "", ""},
        {"family code only", "590_00123", 7, "cp210x", false, "", ""},
        {"code in other case", "590b_00123", 7, "cp210x", false, "", ""},
        {"other driver", "590B_00123", 7, "ftdi_sio", false, "", ""},
        {"control byte",
         QByteArray("590B_00\x01"
                    "23"),
         7, "cp210x", false, "", ""},
        {"embedded nul",
         QByteArray("590B_00\0"
                    "23",
                    10),
         7, "cp210x", false, "", ""},
        {"invalid utf-8", "590B_\xff\xfe", 7, "cp210x", false, "", ""},
        {"oversized serial", "590B_" + QByteArray(4000, '1'), 7, "cp210x", false, "", ""},
        {"port beyond 8 bits", "590B_00123", 256, "cp210x", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case scans its own tree, so entries from earlier cases cannot show up.
        QTemporaryDir dir;
        FakeSysfs tree(dir.path());
        tree.Plug(c.port, c.serial, c.driver);
        const auto table = ScanInstruments(DeviceSettings{dir.path()});
        ASSERT_TRUE(table.has_value());
        if (!c.listed) {
            EXPECT_TRUE(table->empty());
            continue;
        }
        ASSERT_EQ(table->size(), 1u);
        const InstrumentRecord& r = table->front();
        EXPECT_EQ(r.modelCode, QString::fromLatin1(c.code));
        EXPECT_EQ(r.serialNumber, c.serialNumber);
        EXPECT_EQ(r.comPort, c.port);
        EXPECT_EQ(r.devicePath, "/dev/ttyUSB" + QString::number(c.port));
    }
}

TEST_F(SysfsScanTest, SerialWithoutTrailingNewlineIsTakenAsIs) {
    tree.Plug(1, "K63_77", "cp210x", false);
    const auto table = ScanInstruments(DeviceSettings{dir.path()});
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ(table->front().serialNumber, "77");
}

TEST_F(SysfsScanTest, ListsInPortOrderWhateverTheDirectoryOrder) {
    // The ports are plugged out of order to show the scan sorts by port number.
    for (int n : {12, 3, 7, 10})
        tree.Plug(n, "W2_" + QByteArray::number(n));
    const auto table = ScanInstruments(DeviceSettings{dir.path()});
    ASSERT_EQ(table->size(), 4u);
    EXPECT_EQ((*table)[0].comPort, 3);
    EXPECT_EQ((*table)[1].comPort, 7);
    EXPECT_EQ((*table)[2].comPort, 10);
    EXPECT_EQ((*table)[3].comPort, 12);
}

TEST_F(SysfsScanTest, KeepsTheFirstHundredAcceptedLoggers) {
    tree.Plug(0, "CP2102_0"); // another product on the same bridge: not counted
    // 105 loggers on ports 1 to 105; only ports 1 to 100 are kept.
    for (int n = 1; n <= 105; ++n)
        tree.Plug(n, "590B_" + QByteArray::number(n));
    const auto table = ScanInstruments(DeviceSettings{dir.path()});
    ASSERT_EQ(table->size(), static_cast<size_t>(kMaxInstruments));
    EXPECT_EQ(table->front().comPort, 1);
    EXPECT_EQ(table->back().comPort, 100);
}

TEST_F(SysfsScanTest, BrokenEntriesAreSkippedAndTheRestListed) {
    namespace fs = std::filesystem;
    tree.Plug(1, "590B_1");
    tree.Plug(2, "590B_2");
    tree.Plug(3, "590B_3");
    tree.Plug(4, "590B_4");
    tree.Plug(5, "590B_5");
    fs::remove(tree.UsbDir(2) / "serial"); // attribute missing
    fs::remove_all(tree.UsbDir(3));        // half unplugged: dangling link
    fs::remove(tree.UsbDir(4) / "serial"); // a FIFO must not stall the scan
    ASSERT_EQ(::mkfifo((tree.UsbDir(4) / "serial").c_str(), 0600), 0);
    fs::remove(tree.UsbDir(5) / "1-5:1.0" / "ttyUSB5" / "driver"); // no driver bound
    // Non-USB ttys and odd names live in the same folder.
    fs::create_directory(tree.Root() / "class" / "tty" / "ttyS0");
    // Neither ttyS0 nor the zero-padded ttyUSB01 is listed, as the count of 1 shows.
    fs::create_directory(tree.Root() / "class" / "tty" / "ttyUSB01");
    const auto table = ScanInstruments(DeviceSettings{dir.path()});
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ(table->front().comPort, 1);
}

// An empty directory has no class/tty, so the scan fails instead of returning an empty list.
TEST(SysfsScan, MissingTtyClassIsAFailedScanNotAnEmptyOne) {
    QTemporaryDir dir;
    EXPECT_FALSE(ScanInstruments(DeviceSettings{dir.path()}).has_value());
}

// Only the first %d gets the port; later %d, %s and %n stay as written. A pattern without %d would
// give every port the same path, so /dev/ttyUSB<n> is used.
TEST_F(SysfsScanTest, DevicePathComesFromThePatternWithOnlyTheFirstPlaceholderFilled) {
    tree.Plug(7, "590B_1");
    struct {
        const char* pattern;
        const char* path;
    } const cases[] = {
        {"/tmp/qdl/port%d", "/tmp/qdl/port7"},
        {"/tmp/%s/%d/%d%n", "/tmp/%s/7/%d%n"},
        {"/tmp/fixed", "/dev/ttyUSB7"}, // cannot tell ports apart: the default is used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto table =
            ScanInstruments(DeviceSettings{dir.path(), QString::fromLatin1(c.pattern)});
        ASSERT_EQ(table->size(), 1u);
        EXPECT_EQ(table->front().devicePath, QString::fromLatin1(c.path));
    }
}

} // namespace
} // namespace qdl::testing
