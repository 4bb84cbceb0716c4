/*
 * Checks how IniDocument parses INI text into sections and entries, looks them up without regard
 * to case, turns values into integers or strings with defaults, and serializes back with untouched
 * lines kept byte for byte. Set edits the parsed lines in place: it replaces the first matching
 * entry or appends to its section or to the end. IniFile reads a document from a path and writes a
 * list of section, key and value triples; a write either completes or leaves the old file as it
 * was, and a failure is reported in a FileResult with its reason. The last test covers how
 * RememberedSettingsPath chooses the file.
 */
#include "inifile.h"
#include "rememberedsettings.h"

#include "qstringprint.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdl::testing {
namespace {

// Gives an empty array for a missing or unreadable file, so a comparison fails with a diff rather
// than aborting.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Entries before the first section belong to none, an entry with an empty key is never found, and
// repeated keys and sections are searched in file order so the first value wins; surrounding
// blanks and a trailing CR are trimmed, while the double quotes are removed and the blanks inside
// them are kept.
TEST(IniDocument, LookupRules) {
    const IniDocument doc = IniDocument::Parse("garbage without equals\n"
                                               "orphan=before any section\n"
                                               "[K63DateInfo]\r\n"
                                               "  k63dateformat = 1 \r\n"
                                               "K63DATEFORMAT=2\n"
                                               "[broken\n"
                                               "=no key\n"
                                               "[590QXALARMINFO]\n"
                                               "590QXTK1 TemperatureALARMHI=85\n"
                                               "quoted=\"  7 \"\n"
                                               "empty=\n"
                                               "[K63DATEINFO]\n"
                                               "K63OTHER=9\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"K63DATEINFO", "K63DATEFORMAT", "1"}, // case ignored, blanks trimmed, first wins
        {"k63dateinfo", "K63DateFormat", "1"},
        {"590QXALARMINFO", "590qxtk1 temperatureALARMHI", "85"}, // spaces kept in names
        {"590QXALARMINFO", "590QXTK1TemperatureALARMHI", std::nullopt},
        {"590QXALARMINFO", "quoted", "  7 "},
        {"590QXALARMINFO", "empty", ""},
        {"K63DATEINFO", "K63OTHER", "9"}, // a repeated section is searched too
        {"K63DATEINFO", "orphan", std::nullopt},
        {"NOSECTION", "K63DATEFORMAT", std::nullopt},
        {"broken", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.Value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.value)
            << c.section << "/" << c.key;
}

// ReadInt takes an optional sign and digits, or hex after 0x, and stops at the first other
// character, so "1.9" gives 1 and "99999999999" saturates at INT_MAX; "abc" and "- 4" give 0, and
// only an empty or missing value gives the default 55.
TEST(IniDocument, IntegersAndDefaults) {
    const IniDocument doc = IniDocument::Parse("[S]\n"
                                               "a=42\nb=-17\nc=abc\nd=12abc\ne= +8\nf=0x1F\n"
                                               "g=99999999999\nh=\ni=1.9\nj=- 4\n");
    struct Case {
        const char* key;
        int expected;
    };
    const Case cases[] = {{"a", 42}, {"b", -17}, {"c", 0},          {"d", 12},
                          {"e", 8},  {"f", 31},  {"g", 2147483647}, {"h", 55},
                          {"i", 1},  {"j", 0},   {"missing", 55}};
    for (const Case& c : cases)
        EXPECT_EQ(doc.ReadInt(u"S", QString::fromLatin1(c.key), 55), c.expected) << c.key;
    // ReadString likewise falls back to the default on an empty value or a missing section, and
    // returns any other text as it stands.
    EXPECT_EQ(doc.ReadString(u"S", u"h", "dflt"), "dflt");
    EXPECT_EQ(doc.ReadString(u"S", u"c", "dflt"), "abc");
    EXPECT_EQ(doc.ReadString(u"T", u"c", "dflt"), "dflt");
}

TEST(IniDocument, HostileContentReadsWithoutHarm) {
    // The input holds a 1 MiB value, a line of NUL, 0xFF and control bytes, a 1 MiB line with no
    // "=", and a last entry without a newline.
    QByteArray content = "[S]\nK=" + QByteArray(1 << 20, '7') + "\n";
    content += QByteArray("\0\xff\xfe[S]\x01=\x80\n", 10);
    content += "K2=5\n" + QByteArray(1 << 20, 'x') + "\n[S]\nK3=6";
    const IniDocument doc = IniDocument::Parse(content);
    // A long value is cut to kMaxStringChars, while the same digits read as an integer saturate at
    // INT_MAX instead of overflowing.
    EXPECT_EQ(doc.ReadString(u"S", u"K", "").size(), IniDocument::kMaxStringChars);
    EXPECT_EQ(doc.ReadInt(u"S", u"K", 0), 2147483647);
    EXPECT_EQ(doc.ReadInt(u"S", u"K2", 0), 5);
    EXPECT_EQ(doc.ReadInt(u"S", u"K3", 0), 6);
    EXPECT_EQ(doc.Serialize(), content); // untouched lines round-trip byte for byte
}

// Set keeps the file's own spelling of the section and key and its CRLF line end, and adds a new
// key after the section's last entry but before its trailing comment. It appends a missing section
// at the end after ending the unterminated last line, and keeps only the first line of a value, so
// a newline cannot inject a section.
TEST(IniDocument, SetReplacesFirstOccurrenceAndKeepsEverythingElse) {
    const QByteArray before = "; remembered settings\r\n"
                              "[Other]\n"
                              "foreign=keep me\n"
                              "[k63dateinfo]\r\n"
                              "k63DateFormat=0\r\n"
                              "K63DATEFORMAT=1\n"
                              "; trailing comment\n"
                              "[Tail]\n"
                              "x=1";
    IniDocument doc = IniDocument::Parse(before);
    doc.Set(u"K63DATEINFO", u"K63DATEFORMAT", u"2");
    doc.Set(u"K63DATEINFO", u"K63NEW", u"5");
    doc.Set(u"K63SAMPRATEINFO", u"K63SAMPRATE", u"10\n[Injected]\nx=1");
    EXPECT_EQ(doc.Serialize(), QByteArray("; remembered settings\r\n"
                                          "[Other]\n"
                                          "foreign=keep me\n"
                                          "[k63dateinfo]\r\n"
                                          "k63DateFormat=2\r\n"
                                          "K63DATEFORMAT=1\n"
                                          "K63NEW=5\n"
                                          "; trailing comment\n"
                                          "[Tail]\n"
                                          "x=1\n"
                                          "[K63SAMPRATEINFO]\n"
                                          "K63SAMPRATE=10\n"));
    // Lookups see the edited first occurrence, 2, and not the untouched duplicate 1.
    EXPECT_EQ(doc.ReadInt(u"K63DATEINFO", u"K63DATEFORMAT", 9), 2);
}

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndFirstWriteCreatesFileAndFolder) {
    const IniFile file(Path("sub/folder/QUORVANELOGGER.ini"));
    EXPECT_FALSE(file.Read().Value(u"A", u"B"));
    ASSERT_TRUE(file.Write({{"ADATEINFO", "ADATEFORMAT", "1"}, {"ADATEINFO", "B", "x y"}}).ok);
    // In a new file, entries are grouped under their section in the order given, with LF line
    // ends.
    EXPECT_EQ(ReadAll(file.Path()), "[ADATEINFO]\nADATEFORMAT=1\nB=x y\n");
    EXPECT_EQ(file.Read().ReadInt(u"adateinfo", u"adateformat", 0), 1);
}

// The foreign section and the blank line survive, and the folder listing shows that no temporary
// file is left beside the file.
TEST_F(IniFileTest, RewriteKeepsForeignLinesAndLeavesNoTemporaryFile) {
    const QString path = Path("QUORVANELOGGER.ini");
    WriteAll(path, "[Foreign]\nkey=value\n\n[K63DATEINFO]\nK63DATEFORMAT=0\n");
    const IniFile file(path);
    ASSERT_TRUE(file.Write({{"K63DATEINFO", "K63DATEFORMAT", "2"}}).ok);
    EXPECT_EQ(ReadAll(path), "[Foreign]\nkey=value\n\n[K63DATEINFO]\nK63DATEFORMAT=2\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"QUORVANELOGGER.ini"});
}

TEST_F(IniFileTest, FailedWriteReportsAndChangesNothing) {
    // The "folder" the file should go into is a plain file.
    WriteAll(Path("blocker"), "not a folder");
    // The folder cannot be created because a plain file already has its name, so Write reports
    // failure and the blocker keeps its content.
    EXPECT_FALSE(IniFile(Path("blocker/QUORVANELOGGER.ini")).Write({{"S", "K", "1"}}).ok);
    EXPECT_EQ(ReadAll(Path("blocker")), "not a folder");
}

// What stands where the file belongs; reading must neither hang nor run out of memory,
// and a write must fail with its reason and leave the thing as it was.
struct SpecialCase {
    const char* label;
    std::function<void(const QString& path)> make;
    bool readsEntries; // the file's entries are still read
};

// With no writer, opening the pipe for reading would block; reading through the link to /dev/zero
// never ends; and a folder cannot be read as a file. The sparse file over kMaxFileBytes still
// yields its entry.
const SpecialCase kSpecialCases[] = {
    {"NamedPipe",
     [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
     false},
    {"LinkToDevZero",
     [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); }, false},
    {"Folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, false},
    {"OverTheSizeLimit",
     [](const QString& p) {
         WriteAll(p, "[S]\nK=7\n");
         // resize pads the file with zeros that take no disk blocks, so the limit is crossed
         // without writing megabytes.
         ASSERT_TRUE(QFile::resize(p, IniFile::kMaxFileBytes + 1)); // sparse
     },
     true},
};

class IniFileSpecial : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(IniFileSpecial, ReadsWithoutWaitingAndRefusesToWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QUORVANELOGGER.ini"));
    GetParam().make(path);
    const IniFile file(path);
    // -1 is the default, so it shows that the entry could not be read at all.
    EXPECT_EQ(file.Read().ReadInt(u"S", u"K", -1), GetParam().readsEntries ? 7 : -1);
    struct stat before {};
    // lstat describes the path itself and not a link's target, so an unchanged inode, mode and
    // size show that the object was neither replaced nor written through.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
    const FileResult r = file.Write({{"S", "K", "1"}});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(path)) << r.message.toStdString();
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
}

INSTANTIATE_TEST_SUITE_P(Ini, IniFileSpecial, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(IniFileTest, FullDiskKeepsTheOldFileAndSaysWhy) {
    const QString path = Path("QUORVANELOGGER.ini");
    QByteArray old;
    // More than 10000 bytes of small sections, so rewriting the file must cross the 4096-byte
    // limit set below.
    for (int i = 0; old.size() < 10000; ++i)
        old += "[S" + QByteArray::number(i) + "]\nK=" + QByteArray::number(i) + "\n";
    WriteAll(path, old);
    // A disk that fills after 4 kB: the file-size limit makes the crossing write fail.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult r = IniFile(path).Write({{"S0", "K", "new"}});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("File too large"))) << r.message.toStdString();
    // The old content is intact, and no partial temporary file remains beside it.
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"QUORVANELOGGER.ini"});
}

// The override variable wins; without it, the path is built under XDG_CONFIG_HOME. That variable's
// earlier state is restored afterwards, with isNull telling an unset variable from an empty one.
TEST(RememberedSettingsPath, OverrideAndPerUserDefault) {
    qputenv(kRememberedPathVariable, "/tmp/somewhere/x.ini");
    EXPECT_EQ(RememberedSettingsPath(), "/tmp/somewhere/x.ini");
    qunsetenv(kRememberedPathVariable);
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdgconf");
    EXPECT_EQ(RememberedSettingsPath(), "/tmp/xdgconf/quorvane-datalogger/QUORVANELOGGER.ini");
    if (oldXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldXdg);
}

} // namespace
} // namespace qdl::testing
