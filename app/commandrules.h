// Which of the main frame's commands are enabled, from the few facts that decide it.
// Plain data in, plain data out, so the rules are tested without windows.
#pragma once

#include <QString>

namespace qdl {

struct CommandFacts {
    bool instrumentOpen = false;   // an instrument is open (its name is not empty)
    bool downloading = false;      // a download runs
    bool selectedIsActive = false; // the selected tree item is the one with the open icon
    QString openModel;             // model code of the open instrument
    bool activeDocument = false;   // the active data window has a document
    bool activeView = false;       // the active data window shows a view
};

struct CommandStates {
    bool readData = false;        // 774
    bool readDataContext = false; // 203
    bool openInstrument = false;  // 792
    bool settings = false;        // 773
    bool settingsContext = false; // 201
    bool save = false;            // 778, 57603
    bool print = false;           // 57607, 771
};

// The context menu of a tree item: without "&Datalogger Setting" when the catalogue says
// the item's model takes no settings frame.
bool ItemMenuHasSettings(const QString& itemText);

CommandStates EnabledCommands(const CommandFacts& facts);

} // namespace qdl
