// A logger's history as one dataset: every archived download of the instrument read from
// its data file, newest first, and merged (HistoryMerger). Files the index lists but that
// cannot be read, and downloads whose channels differ from the newest, are left out and
// named.
#pragma once

#include "archiveindex.h"
#include "dataloggerdoc.h"

#include <QString>
#include <QStringList>

namespace qdl::archive {

struct ArchiveHistory {
    CDataloggerDoc doc;  // the merged dataset; no segment when nothing could be read
    int downloads = 0;   // downloads listed for the instrument
    int merged = 0;      // downloads read and merged (wholly covered ones count too)
    QStringList skipped; // one line per download left out: the file and why
    QString error;       // the index could not be read
};

// folder: the archive folder the index's file names are relative to.
ArchiveHistory LoadArchiveHistory(ArchiveIndex& index, const QString& folder,
                                  const QString& instrument);

} // namespace qdl::archive
