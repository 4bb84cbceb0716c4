// Where the savers write, whatever the target's name is: a plain file, a symbolic link (the
// file it names is replaced, the link stays), a link to a file not there yet in another
// folder, a name whose bytes are not UTF-8, a folder that cannot be written. The temporary
// file never stays behind.
#include "atomicfile.h"
#include "bytepathfiles.h"
#include "datafile.h"
#include "sampledoc.h"
#include "savecommand.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qdl::testing {
namespace {

struct Saver {
    const char* label;
    std::function<FileResult(CDataloggerDoc&, const FilePath&)> save;
    const char* suffix; // what the saver appends to the name it is given
};

const Saver kSavers[] = {
    {"DataFile", [](CDataloggerDoc& d, const FilePath& p) { return SaveDataFile(d, p); }, ""},
    {"TextExport", [](CDataloggerDoc& d, const FilePath& p) { return SaveTextExport(d, p); }, ""},
    {"Csv", [](CDataloggerDoc& d, const FilePath& p) { return SaveCsvExport(d, p, true); }, ""},
    // The pair: the data file's name stands for both.
    {"Dataset", [](CDataloggerDoc& d, const FilePath& p) { return SaveDataset(d, p); }, ".AsmData"},
};

// Each target: made in a scratch folder s with a second folder "other" in it; the name
// handed to the saver is the one prepare gives, the files are that name plus the saver's
// suffix (ext).
struct LinkTarget {
    const char* label;
    std::function<QByteArray(const QByteArray& s, const QByteArray& ext)> prepare;
    // The file that must then hold the new contents; none when the save must fail.
    std::function<QByteArray(const QByteArray& s, const QByteArray& ext)> written;
};

const LinkTarget kLinkTargets[] = {
    {"Plain", [](const QByteArray& s, const QByteArray&) { return s + "/out"; },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/out" + ext; }},
    {"LinkToAFile",
     [](const QByteArray& s, const QByteArray& ext) {
         EXPECT_TRUE(PutBytes(s + "/real" + ext, "old"));
         EXPECT_EQ(::symlink(("real" + ext).constData(), (s + "/link" + ext).constData()), 0);
         return s + "/link";
     },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/real" + ext; }},
    {"LinkToALink",
     [](const QByteArray& s, const QByteArray& ext) {
         EXPECT_TRUE(PutBytes(s + "/other/real" + ext, "old"));
         EXPECT_EQ(
             ::symlink((s + "/other/real" + ext).constData(), (s + "/other/hop" + ext).constData()),
             0);
         EXPECT_EQ(::symlink(("other/hop" + ext).constData(), (s + "/link" + ext).constData()), 0);
         return s + "/link";
     },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/other/real" + ext; }},
    {"LinkToAMissingFileInAnotherFolder",
     [](const QByteArray& s, const QByteArray& ext) {
         EXPECT_EQ(::symlink(("other/new" + ext).constData(), (s + "/link" + ext).constData()), 0);
         return s + "/link";
     },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/other/new" + ext; }},
    {"NameNotUtf8", [](const QByteArray& s, const QByteArray&) { return s + "/caf\xe9\xff"; },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/caf\xe9\xff" + ext; }},
    {"UnwritableFolder",
     [](const QByteArray& s, const QByteArray&) { return UnwritableFolder(s) + "/out"; }, nullptr},
    {"LinkLoop",
     [](const QByteArray& s, const QByteArray& ext) {
         EXPECT_EQ(::symlink(("loop" + ext).constData(), (s + "/loop" + ext).constData()), 0);
         return s + "/loop";
     },
     nullptr},
};

class AtomicTargets : public ::testing::TestWithParam<std::tuple<Saver, LinkTarget>> {};

TEST_P(AtomicTargets, WriteTheFileTheNameLeadsTo) {
    const auto& [saver, target] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray s = QFile::encodeName(dir.path());
    // Emptied by bytes before the folder goes: it may hold a name that is not valid text.
    const EmptiedOnExit emptied{s};
    const QByteArray ext = saver.suffix;
    ASSERT_EQ(::mkdir((s + "/other").constData(), 0755), 0);
    const QByteArray name = target.prepare(s, ext);
    const std::vector<QByteArray> links = {s + "/link" + ext, s + "/other/hop" + ext};
    const std::vector<bool> wasLink = {IsLink(links[0]), IsLink(links[1])};
    const std::vector<QByteArray> before = Entries(s), otherBefore = Entries(s + "/other");

    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{10, 1}});
    const FileResult r = saver.save(doc, FilePath(name, QStringLiteral("shown name")));

    if (!target.written) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, FileStatus::IoError);
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("Cannot write \"shown name")))
            << r.message.toStdString();
        EXPECT_EQ(Entries(s), before);
        EXPECT_EQ(Entries(s + "/other"), otherBefore);
        return;
    }
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Read by its bytes: a name that is not UTF-8 must name exactly them, not a look-alike.
    const QByteArray bytes = ReadBytes(target.written(s, ext));
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_NE(bytes, QByteArray("old"));
    // The links stay links; only the named files changed, and nothing temporary is left.
    for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ(IsLink(links[i]), wasLink[i]) << links[i].toStdString();
    for (const QByteArray& folder : {s, s + "/other"})
        for (const QByteArray& entry : Entries(folder))
            EXPECT_FALSE(entry.startsWith('.')) << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Savers, AtomicTargets,
                         ::testing::Combine(::testing::ValuesIn(kSavers),
                                            ::testing::ValuesIn(kLinkTargets)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) + "_" +
                                    std::get<1>(info.param).label;
                         });

// A replaced file keeps its permissions; a new one gets those any new file gets.
TEST(AtomicFile, KeepsTheReplacedFilesPermissions) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("kept")));
    ASSERT_TRUE(PutBytes(path, "old"));
    ASSERT_EQ(::chmod(path.constData(), 0604), 0);
    AtomicFile file(FilePath(path, QStringLiteral("kept")));
    ASSERT_TRUE(file.Open().ok);
    ASSERT_TRUE(file.Write("new").ok);
    ASSERT_TRUE(file.Commit().ok);
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadBytes(path), QByteArray("new"));
}

// Whatever step fails, the target keeps its contents and no temporary file is left.
TEST(AtomicFile, AFailedOrDiscardedWriteLeavesTheTargetAsItWas) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray path = folder + "/kept";
    ASSERT_TRUE(PutBytes(path, "old"));
    {
        AtomicFile file(FilePath(path, QStringLiteral("kept")));
        ASSERT_TRUE(file.Open().ok);
        ASSERT_TRUE(file.Write("new").ok);
    } // dropped without Commit
    {
        AtomicFile file(FilePath(path, QStringLiteral("kept")));
        ASSERT_TRUE(file.Open().ok);
        ASSERT_TRUE(file.Write("new").ok);
        file.Discard();
        EXPECT_FALSE(file.Commit().ok);
    }
    const FileResult failed =
        WriteFileAtomically(FilePath(path, QStringLiteral("kept")), [](QIODevice& out) {
            out.write("half");
            return FileResult::Failure(FileStatus::IoError, "disk full");
        });
    EXPECT_EQ(failed.message, QStringLiteral("Cannot write \"kept\": disk full"));
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    EXPECT_EQ(Entries(folder), std::vector<QByteArray>{"kept"});
}

// A folder in the target's place is refused, not renamed over.
TEST(AtomicFile, RefusesAFolderOrADevice) {
    QTemporaryDir dir;
    const struct {
        QByteArray path;
        const char* reason;
    } cases[] = {{QFile::encodeName(dir.path()), "it is a folder"},
                 {"/dev/null", "it is not a regular file"}};
    for (const auto& c : cases) {
        AtomicFile file(FilePath(c.path, QStringLiteral("x")));
        const FileResult r = file.Open();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QStringLiteral("Cannot write \"x\": ") + QString::fromUtf8(c.reason));
    }
}

} // namespace
} // namespace qdl::testing
