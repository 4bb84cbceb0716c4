// Data files read from what is not a plain file on disk: pipes, named pipes without a
// writer, files with long tails, folders and devices, and names that are not UTF-8.
#include "datafile.h"
#include "sampledoc.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qdl::testing {
namespace {

QByteArray FileBytes(const CDataloggerDoc& doc) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteDataFile(doc, out).ok);
    return out.data();
}

CDataloggerDoc SampleDoc() {
    return MakeDoc(QStringLiteral("W4_7"), 4, {{300, 60}, {200, 10}});
}

// The header block's counts sit at fixed places after the 40-byte header text.
void DeclareSamples(QByteArray& file, std::uint32_t samples) {
    for (int i = 0; i < 4; ++i)
        file[40 + i] = static_cast<char>(samples >> (8 * i));
}

// A pipe whose writer sends bytes from its own thread, then a tail of zeros of the given
// length; the reader opens it by its /proc path, as "show /dev/stdin" does.
class PipeSource {
public:
    PipeSource(QByteArray bytes, std::uint64_t tail) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        m_read = fds[0];
        m_writer = std::thread([this, w = fds[1], bytes = std::move(bytes), tail] {
            std::signal(SIGPIPE, SIG_IGN);
            bool ok = WriteAll(w, bytes.constData(), static_cast<std::size_t>(bytes.size()));
            const QByteArray zeros(64 * 1024, '\0');
            for (std::uint64_t left = tail; ok && left > 0;) {
                const auto n = static_cast<std::size_t>(
                    std::min<std::uint64_t>(left, static_cast<std::uint64_t>(zeros.size())));
                ok = WriteAll(w, zeros.constData(), n);
                if (ok)
                    m_tailWritten += n, left -= n;
            }
            ::close(w);
        });
    }
    ~PipeSource() {
        Close();
        m_writer.join();
    }
    QString Path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_read); }
    // The reader is done: the writer learns so from a broken pipe.
    void Close() {
        if (m_read >= 0)
            ::close(m_read);
        m_read = -1;
    }
    std::uint64_t TailWritten() const { return m_tailWritten; }

private:
    static bool WriteAll(int fd, const char* p, std::size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w <= 0)
                return false;
            p += w, n -= static_cast<std::size_t>(w);
        }
        return true;
    }

    int m_read = -1;
    std::atomic<std::uint64_t> m_tailWritten{0};
    std::thread m_writer;
};

TEST(DataFileInput, AValidFileThroughAPipeLoadsAndItsTailIsNotRead) {
    const CDataloggerDoc original = SampleDoc();
    constexpr std::uint64_t kTail = 64ull << 20;
    PipeSource pipe(FileBytes(original), kTail);
    CDataloggerDoc doc;
    const FileResult r = LoadDataFile(pipe.Path(), doc);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(doc.m_values, original.m_values);
    EXPECT_EQ(doc.m_segments, original.m_segments);
    pipe.Close();
    // Only what fits the pipe and the reader's last read went out of the tail.
    EXPECT_LT(pipe.TailWritten(), 4ull << 20);
}

// A file cut anywhere short of its segment records counts them in words: "1 segment".
TEST(DataFileInput, CutFilesCountTheirSegmentsInWords) {
    QTemporaryDir dir;
    const QByteArray bytes = FileBytes(MakeDoc(QStringLiteral("W4_7"), 4, {{300, 60}}));
    QStringList messages;
    for (qsizetype keep = bytes.size() - 1; keep > 0; --keep) {
        // A new file each time: rewriting one file through truncation makes ext4 write it
        // to the disk at every close, which took this loop from a second to half a minute.
        const QString path = dir.filePath(QStringLiteral("cut%1.AsmData").arg(keep));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        f.write(bytes.left(keep));
        f.close();
        CDataloggerDoc doc;
        const FileResult r = LoadDataFile(path, doc);
        if (r.message.contains(QStringLiteral("declares")))
            messages << r.message;
        QFile::remove(path);
    }
    ASSERT_FALSE(messages.isEmpty());
    bool segments = false;
    for (const QString& m : messages) {
        EXPECT_FALSE(m.contains(QStringLiteral(" 1 segments")) ||
                     m.contains(QStringLiteral(" 1 channels")) ||
                     m.contains(QStringLiteral(" 1 samples")))
            << m.toStdString();
        segments = segments || m.contains(QStringLiteral("declares 1 segment,"));
    }
    EXPECT_TRUE(segments);
}

// Counts that the bytes do not hold end the load with the reader's message, from a pipe as
// from disk, without sizing anything by the count (a huge count would need ~40 GB).
TEST(DataFileInput, CountsBeyondTheBytesAreRefusedFromPipesAndFiles) {
    QTemporaryDir dir;
    const struct {
        const char* label;
        std::uint32_t samples;
        int cut;             // bytes removed from the end
        const char* message; // from the pipe
        FileStatus pipedStatus;
    } cases[] = {
        // Beyond what is read from a pipe at all: refused before reading on.
        {"huge count", 0x7FFFFFFF, 0, "at most 256 MiB are read from a pipe", FileStatus::IoError},
        {"one more sample", 501, 0, "its header declares 501", FileStatus::Damaged},
        {"cut in the samples", 500, 4000, "ends early", FileStatus::Damaged},
        {"cut in the channel records", 500, 200, "ends early, in the channel records",
         FileStatus::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray bytes = FileBytes(SampleDoc());
        DeclareSamples(bytes, c.samples);
        bytes.chop(c.cut);
        CDataloggerDoc doc;
        PipeSource pipe(bytes, 0);
        const FileResult piped = LoadDataFile(pipe.Path(), doc);
        EXPECT_FALSE(piped.ok);
        EXPECT_EQ(piped.status, c.pipedStatus);
        EXPECT_TRUE(piped.message.contains(QString::fromLatin1(c.message)))
            << piped.message.toStdString();

        const QString path = dir.filePath(QStringLiteral("cut.AsmData"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const FileResult onDisk = LoadDataFile(path, doc);
        EXPECT_FALSE(onDisk.ok);
        EXPECT_EQ(onDisk.status, FileStatus::Damaged);
        EXPECT_EQ(doc.SampleCount(), 0u) << "the record is untouched";
    }
}

// A tail after the last item is ignored (as loaders always have) and not read: a sparse
// gigabyte behind a small file loads at once.
TEST(DataFileInput, ATailOnDiskIsIgnored) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tail.AsmData"));
    const CDataloggerDoc original = SampleDoc();
    const QByteArray bytes = FileBytes(original);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    ASSERT_TRUE(f.resize(bytes.size() + (1ll << 30)));
    f.close();
    CDataloggerDoc doc;
    const FileResult r = LoadDataFile(path, doc);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(doc.m_values, original.m_values);
}

TEST(DataFileInput, WhatCannotBeReadIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("x.AsmData"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {fifo, "no program writes to it"},
        {dir.path(), "Is a directory"},
        {QStringLiteral("/dev/null"), "neither a file nor a pipe"},
        {dir.filePath(QStringLiteral("missing.AsmData")), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CDataloggerDoc doc;
        const FileResult r = LoadDataFile(c.path, doc);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, FileStatus::IoError);
        EXPECT_TRUE(r.message.contains(c.path)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.message))) << r.message.toStdString();
    }
}

TEST(DataFileInput, ANameThatIsNotUtf8Opens) {
    QTemporaryDir dir;
    const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xe9.AsmData";
    const QByteArray bytes = FileBytes(SampleDoc());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);
    CDataloggerDoc doc;
    const FileResult r = LoadDataFile(native, QFile::decodeName(native), doc);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(doc.SampleCount(), 500u);
}

} // namespace
} // namespace qdl::testing
