/*
 * Keeps track of the open logger's name, port and index across rebuilds: Replace matches the new
 * records by name, and MarkSelectedOpened records what was opened.
 */
#include "instrumenttable.h"

namespace qdl {

bool InstrumentTable::Replace(std::vector<InstrumentRecord> found) {
    m_entries.clear();
    m_entries.reserve(found.size());
    int refound = -1;
    for (auto& record : found) {
        const ModelInfo* model = record.Model();
        // Records without a known model are left out, so the indexes count only the entries shown.
        if (!model)
            continue;
        InstrumentEntry entry{std::move(record), QString(), model->iconPair};
        entry.treeText = entry.record.InstrumentName();
        // Two bridges could report the same serial string; the one on the open port wins.
        if (!m_openName.isEmpty() && entry.treeText == m_openName &&
            (refound < 0 || entry.record.comPort == m_openPort))
            refound = Count();
        m_entries.push_back(std::move(entry));
    }
    // The old items are gone; the open icon comes back when the instrument is reopened.
    m_activeIndex = -1;
    if (refound < 0) {
        // The open logger is gone, so nothing stays selected.
        ForgetOpenInstrument();
        m_selected = -1;
        return false;
    }
    // The entry found again becomes selected and open, but not active until it is reopened.
    m_selected = refound;
    m_openIndex = refound;
    return true;
}

void InstrumentTable::ForgetOpenInstrument() {
    m_openName.clear();
    m_openIndex = -1;
    m_activeIndex = -1;
}

InstrumentRecord* InstrumentTable::SelectedRecord() {
    // An index of -1 or one out of range gives nullptr.
    return IsValidIndex(m_selected) ? &m_entries[static_cast<size_t>(m_selected)].record : nullptr;
}

const InstrumentRecord* InstrumentTable::SelectedRecord() const {
    return IsValidIndex(m_selected) ? &m_entries[static_cast<size_t>(m_selected)].record : nullptr;
}

int InstrumentTable::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (m_entries[static_cast<size_t>(i)].treeText == name)
            return i;
    return -1;
}

void InstrumentTable::MarkSelectedOpened() {
    const InstrumentRecord* r = SelectedRecord();
    if (!r)
        return;
    // The port is kept so the next Replace can tell apart two entries with the same name.
    m_openPort = r->comPort;
    m_openName = r->InstrumentName();
    m_openIndex = m_selected;
    m_activeIndex = m_selected;
}

} // namespace qdl
