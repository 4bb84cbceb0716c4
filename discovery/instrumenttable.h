// The instrument table as the instrument pane shows it: one entry per listed logger, the
// instrument the commands act on, and which one is open.
#pragma once

#include "instrumentrecord.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace qdl {

struct InstrumentEntry {
    InstrumentRecord record;
    QString treeText; // the instance text as found: model code, "_", serial number
    IconPair icons;
};

class InstrumentTable {
public:
    // Replaces the table with a new discovery's result. When the open instrument is among
    // the new entries it becomes the selected one and the result is true; otherwise the
    // open name is emptied (the logger is gone) and nothing counts as selected.
    bool Replace(std::vector<InstrumentRecord> found);
    // A discovery that could not scan: the entries stay, the open instrument counts as gone.
    void ForgetOpenInstrument();

    const std::vector<InstrumentEntry>& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsValidIndex(int i) const { return i >= 0 && i < Count(); }

    // The instrument the commands act on; -1 when none.
    int Selected() const { return m_selected; }
    void SetSelected(int index) { m_selected = IsValidIndex(index) ? index : -1; }
    InstrumentRecord* SelectedRecord();
    const InstrumentRecord* SelectedRecord() const;
    // Index of the entry whose instance text is name; -1 when none.
    int IndexOf(const QString& name) const;

    // "MODEL_SERIAL" of the open instrument, empty when none.
    const QString& OpenName() const { return m_openName; }
    std::uint8_t OpenPort() const { return m_openPort; }
    // The entry of the open instrument as the last discovery refound it; -1 when none.
    int OpenIndex() const { return m_openIndex; }
    // The entry showing the open icon; -1 when none.
    int ActiveIndex() const { return m_activeIndex; }
    void SetActiveIndex(int index) { m_activeIndex = IsValidIndex(index) ? index : -1; }

    // Records a successful opening of the selected instrument: it becomes the open one
    // and shows the open icon.
    void MarkSelectedOpened();

    // Image of entry i in the tree's image list: 2i idle, 2i + 1 open.
    int ImageOf(int i) const { return 2 * i + (i == m_activeIndex ? 1 : 0); }

private:
    std::vector<InstrumentEntry> m_entries;
    int m_selected = -1;
    QString m_openName;
    std::uint8_t m_openPort = 0;
    int m_openIndex = -1;
    int m_activeIndex = -1;
};

} // namespace qdl
