#include "archivehistory.h"

#include "datafile.h"
#include "historymerge.h"

#include <QDir>
#include <algorithm>

namespace qdl::archive {

ArchiveHistory LoadArchiveHistory(ArchiveIndex& index, const QString& folder,
                                  const QString& instrument) {
    ArchiveHistory history;
    std::optional<std::vector<DownloadEntry>> downloads = index.Downloads(instrument);
    if (!downloads) {
        history.error = index.Error();
        return history;
    }
    // Newest first: the download read last stands where downloads overlap (a file imported
    // later keeps the time it was downloaded).
    std::sort(downloads->begin(), downloads->end(),
              [](const DownloadEntry& a, const DownloadEntry& b) {
                  return std::pair(a.downloaded, a.id) > std::pair(b.downloaded, b.id);
              });
    history.downloads = static_cast<int>(downloads->size());
    const QDir root(folder);
    HistoryMerger merger;
    for (const DownloadEntry& entry : *downloads) {
        const QString path = root.filePath(entry.file);
        const QString shown = QDir::toNativeSeparators(path);
        // One download at a time: memory holds the merged samples and one file.
        CDataloggerDoc download;
        const FileResult read = LoadDataFile(path, download);
        if (!read.ok) {
            // The reader's messages name the file, except the one for a foreign file.
            history.skipped << (read.status == FileStatus::InvalidFormat
                                    ? QStringLiteral("%1: %2").arg(shown, read.message)
                                    : read.message);
            continue;
        }
        switch (merger.Add(download)) {
        case HistoryMerger::Added::LayoutDiffers:
            history.skipped
                << QStringLiteral("%1: its channels differ from the newest download's").arg(shown);
            break;
        case HistoryMerger::Added::TooManySamples:
            history.skipped
                << QStringLiteral("%1: more samples than one dataset can hold").arg(shown);
            break;
        default:
            ++history.merged;
            break;
        }
    }
    history.doc = merger.Take();
    return history;
}

} // namespace qdl::archive
