/*
 * Keeps one dataset's file path, display name and the windows showing it. Setting the path or the
 * name emits titleChanged so the windows can retitle themselves. The frame list holds guarded
 * pointers, so windows already destroyed drop out of Frames().
 */
#include "datadocument.h"

#include "tabframe.h"

#include <QFileInfo>

namespace qdl {

DataDocument::DataDocument(int untitledNumber, QObject* parent)
    : DocumentChanges(parent), m_untitledNumber(untitledNumber) {}

void DataDocument::SetPath(const QString& path) {
    m_path = path;
    emit titleChanged();
}

void DataDocument::SetName(const QString& name) {
    m_name = name;
    emit titleChanged();
}

// A file path wins over a name, and a name wins over the number. For example, untitled document 3
// with neither gives "Datalogger3".
QString DataDocument::Title() const {
    if (!m_path.isEmpty())
        return QFileInfo(m_path).fileName();
    if (!m_name.isEmpty())
        return m_name;
    return QStringLiteral("Datalogger%1").arg(m_untitledNumber);
}

QList<CTabFrame*> DataDocument::Frames() const {
    QList<CTabFrame*> frames;
    for (const auto& f : m_frames)
        if (f)
            frames << f.data();
    return frames;
}

void DataDocument::AddFrame(CTabFrame* frame) {
    m_frames << frame;
}

void DataDocument::RemoveFrame(CTabFrame* frame) {
    // Besides the given frame, the removal also prunes entries whose window was already destroyed
    // and whose pointer became null.
    m_frames.removeIf([frame](const QPointer<CTabFrame>& f) { return !f || f == frame; });
}

} // namespace qdl
