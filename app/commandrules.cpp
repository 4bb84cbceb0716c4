#include "commandrules.h"

#include "settingsframe.h"

namespace qdl {

bool ItemMenuHasSettings(const QString& itemText) {
    // The menu is chosen by the text's first two characters, as the tree shows it.
    const QStringView head = QStringView(itemText).left(2);
    return head != u"W2" && head != u"W4";
}

CommandStates EnabledCommands(const CommandFacts& facts) {
    CommandStates s;
    const bool idle = !facts.downloading;
    s.readData = facts.instrumentOpen && idle;
    s.readDataContext = facts.selectedIsActive && idle;
    s.openInstrument = !facts.selectedIsActive && idle;
    s.settings = facts.instrumentOpen && TakesSettingsFrame(facts.openModel) && idle;
    s.settingsContext = s.settings && facts.selectedIsActive;
    s.save = facts.activeDocument;
    s.print = facts.activeView;
    return s;
}

} // namespace qdl
