#include "commandrules.h"

#include "instrumentid.h"
#include "modelcatalogue.h"
#include "settingsframe.h"

namespace qdl {

bool ItemMenuHasSettings(const QString& itemText) {
    // The entry's model decides: a model that takes no settings frame gets the menu
    // without the settings command.
    return TakesSettingsFrame(InstrumentId::Parse(itemText).ModelText());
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
