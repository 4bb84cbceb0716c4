// The program's fixed numbers: commands, timers, dialogs and controls. Everything that
// names one of these numbers uses the constant from here.
#pragma once

#include <array>
#include <cstddef>

namespace qdl::ids {

// Widgets and actions carry readable object names; each group below keeps a table from its
// numbers to those names, so code and tests can go from an id to its widget.
struct NamedId {
    int id;
    const char* name;
};

namespace naming {

// The name of `id` in `table`, or nullptr when the table has none.
template <std::size_t N> constexpr const char* NameIn(const std::array<NamedId, N>& table, int id) {
    for (const NamedId& entry : table)
        if (entry.id == id)
            return entry.name;
    return nullptr;
}

constexpr bool SameName(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

template <std::size_t N>
constexpr bool HasName(const std::array<NamedId, N>& table, const char* name) {
    for (const NamedId& entry : table)
        if (SameName(entry.name, name))
            return true;
    return false;
}

// True when every entry has a name and no name repeats across the tables, nor an id within
// one table (a window's tables may share numbers, never names).
template <std::size_t N, std::size_t... M>
constexpr bool Distinct(const std::array<NamedId, N>& table,
                        const std::array<NamedId, M>&... others) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].name == nullptr || *table[i].name == 0)
            return false;
        for (std::size_t j = i + 1; j < N; ++j)
            if (table[i].id == table[j].id || SameName(table[i].name, table[j].name))
                return false;
        if ((HasName(others, table[i].name) || ...))
            return false;
    }
    if constexpr (sizeof...(M) > 0)
        return Distinct(others...);
    return true;
}

// Not constexpr: reached only for an id missing from its table, which stops the build.
void NoObjectNameForThisId();

} // namespace naming

// An id with its name, taken from a constant id when the program is built, so a fixed id
// without a name does not compile.
template <const auto& kTable> struct Named {
    consteval Named(int number) : id(number), name(naming::NameIn(kTable, number)) {
        if (name == nullptr)
            naming::NoObjectNameForThisId();
    }
    int id;
    const char* name;
};

// Commands.
inline constexpr int kCmdSettings = 773;        // "Datalogger Setting" (menu, tool bar)
inline constexpr int kCmdSettingsContext = 201; // same, instrument context menu
inline constexpr int kCmdReadData = 774;        // "&Read Datalogger Data"
inline constexpr int kCmdReadDataContext = 203; // same, instrument context menu
inline constexpr int kCmdOpenFile = 202;
inline constexpr int kCmdSave = 778;
inline constexpr int kCmdPrintPreview = 771;
inline constexpr int kCmdTogglePane = 779;
inline constexpr int kCmdHelp = 784;
inline constexpr int kCmdOpenInstrument = 792;

// The instrument controller runs the logger session's and discovery's timers on one timer
// host, so their ids differ; each owner names its own.
namespace session {
inline constexpr int kTimerRepeat = 2;     // repeat the last frame
inline constexpr int kTimerStoreBlock = 5; // store a received block, request the next
inline constexpr int kTimerFirstBlock = 7; // open progress, request the first block
inline constexpr int kStoreBlockDelayMs = 10;
inline constexpr int kFirstBlockDelayMs = 10;
} // namespace session

namespace discovery {
inline constexpr int kTimerReopen = 1;    // reopen the open instrument after a discovery
inline constexpr int kTimerDiscovery = 6; // run discovery after arrival or removal
inline constexpr int kReopenDelayMs = 200;
inline constexpr int kArrivalDiscoveryDelayMs = 1000;
inline constexpr int kRemovalDiscoveryDelayMs = 10;

// Opening a port that was just plugged in: udev rules or a program probing new ports may
// hold it for a moment, so a refused open is tried again a few times before the message.
inline constexpr int kTimerOpenRetry = 8;     // try the refused open again
inline constexpr int kTimerArrivalWindow = 9; // running while an arrival is recent
inline constexpr int kOpenRetryDelayMs = 250;
inline constexpr int kOpenRetryTries = 4;
inline constexpr int kArrivalWindowMs = 5000;
} // namespace discovery

// Timer of the settings dialogs: the clock read-out.
inline constexpr int kTimerClock = 1;
inline constexpr int kClockPeriodMs = 1000;

// Settings dialog resources.
inline constexpr int kDlgColdChainSettings = 179;

// Each window's numbers in its own block below, so the windows can grow independently.

// Main frame, data window, document commands, menus and the progress window.
namespace mainframe {
// Resources bound at start-up.
inline constexpr int kMenuMain = 128;     // main menu, accelerators, tool bar
inline constexpr int kMenuDocument = 129; // document menu
inline constexpr int kDlgAbout = 100;
inline constexpr int kDlgProgress = 165;
inline constexpr int kDlgTabBar = 139;
inline constexpr int kMenuContextNoSettings = 171; // W2 and W4
inline constexpr int kMenuContext = 174;

// Framework commands.
inline constexpr int kCmdNew = 57600;
inline constexpr int kCmdOpen = 57601;
inline constexpr int kCmdClose = 57602;
inline constexpr int kCmdFileSave = 57603;
inline constexpr int kCmdPrintSetup = 57606;
inline constexpr int kCmdPrint = 57607;
inline constexpr int kCmdPrintPreviewFramework = 57609;
inline constexpr int kCmdUndo = 57643;
inline constexpr int kCmdCut = 57635;
inline constexpr int kCmdCopy = 57634;
inline constexpr int kCmdPaste = 57637;
inline constexpr int kCmdNewWindow = 57648;
inline constexpr int kCmdCascade = 57650;
inline constexpr int kCmdTile = 57651;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdAbout = 57664;
inline constexpr int kCmdNextPane = 57680;
inline constexpr int kCmdPrevPane = 57681;
inline constexpr int kCmdToolBar = 59392;
inline constexpr int kCmdStatusBar = 59393;
inline constexpr int kCmdSegmentList = 796;
inline constexpr int kCmdExportReport = 32801; // File > "Export Report...": the PDF report
// File > "Export Workbook...": the active document as a spreadsheet workbook.
inline constexpr int kCmdExportWorkbook = 810;
// File > "Open from Archive...": a download or a logger's history from the archive.
inline constexpr int kCmdOpenFromArchive = 811;

// Tool bar placeholders that carry the file list label and the segment list.
inline constexpr int kToolFileListSlot = 797;
inline constexpr int kToolSegmentSlot = 795;
inline constexpr int kFileListWidth = 60;
inline constexpr int kSegmentListWidth = 200;
inline constexpr int kToolImageSize = 28;
inline constexpr int kBmpToolHot = 169;
inline constexpr int kBmpToolNormal = 170;
inline constexpr int kSettingsImageEnabled = 3;
inline constexpr int kSettingsImageDisabled = 7; // past the six images: no picture

// Controls.
inline constexpr int kCtlToolBar = 0xE800;
inline constexpr int kCtlStatusBar = 59393;
inline constexpr int kCtlInstrumentPane = 123;
inline constexpr int kCtlTree = 1058;
inline constexpr int kCtlFileListLabel = 200;
inline constexpr int kCtlSegmentList = 796;
inline constexpr int kCtlTabStrip = 1000;
inline constexpr int kCtlProgressBar = 1071;
inline constexpr int kIconInstrumentPage = 173;
inline constexpr int kTreeIconWidth = 30;
inline constexpr int kTreeIconHeight = 33;
inline constexpr int kPaneWidth = 230;
inline constexpr int kPaneHeight = 260;

// The data window: the tab switch across several windows of one document.
inline constexpr int kTimerTabSwitch = 1;
inline constexpr int kTabSwitchPeriodMs = 50;
inline constexpr int kViewBottomGap = 20; // the view stops this short of the display area
inline constexpr int kViewExtraWidth = 5;

inline constexpr int kRecentFileCount = 4;

// Object names. The main window and its main menu share their number, so windows, the
// menus and controls inside them, and the commands' actions each have a table.
inline constexpr auto kWindowNames = std::to_array<NamedId>({
    {kMenuMain, "mainWindow"},
    {kDlgAbout, "aboutDialog"},
    {kDlgProgress, "progressDialog"},
});
inline constexpr auto kControlNames = std::to_array<NamedId>({
    {kMenuMain, "mainMenu"},
    {kMenuDocument, "documentMenu"},
    {kCtlToolBar, "toolBar"},
    {kCtlStatusBar, "statusBar"},
    {kCtlInstrumentPane, "instrumentPane"},
    {kCtlTree, "instrumentTree"},
    {kCtlFileListLabel, "fileListLabel"},
    {kCtlSegmentList, "segmentCombo"},
    {kCtlTabStrip, "tabBar"},
    {kCtlProgressBar, "progressBar"},
});
inline constexpr auto kActionNames = std::to_array<NamedId>({
    {kCmdSettings, "settingsAction"},
    {kCmdSettingsContext, "settingsContextAction"},
    {kCmdReadData, "readDataAction"},
    {kCmdReadDataContext, "readDataContextAction"},
    {kCmdOpenFile, "openFileAction"},
    {kCmdSave, "saveAction"},
    {kCmdPrintPreview, "printPreviewAction"},
    {kCmdTogglePane, "instrumentPaneAction"},
    {kCmdHelp, "helpAction"},
    {kCmdOpenInstrument, "openInstrumentAction"},
    {kCmdNew, "newAction"},
    {kCmdOpen, "openAction"},
    {kCmdClose, "closeAction"},
    {kCmdFileSave, "fileSaveAction"},
    {kCmdPrintSetup, "printSetupAction"},
    {kCmdPrint, "printAction"},
    {kCmdUndo, "undoAction"},
    {kCmdCut, "cutAction"},
    {kCmdCopy, "copyAction"},
    {kCmdPaste, "pasteAction"},
    {kCmdNewWindow, "newWindowAction"},
    {kCmdCascade, "cascadeAction"},
    {kCmdTile, "tileAction"},
    {kCmdExit, "exitAction"},
    {kCmdAbout, "aboutAction"},
    {kCmdNextPane, "nextPaneAction"},
    {kCmdPrevPane, "previousPaneAction"},
    {kCmdToolBar, "toolBarAction"},
    {kCmdStatusBar, "statusBarAction"},
    {kCmdExportReport, "exportReportAction"},
    {kCmdExportWorkbook, "exportWorkbookAction"},
    {kCmdOpenFromArchive, "openFromArchiveAction"},
});
static_assert(naming::Distinct(kWindowNames, kControlNames, kActionNames));
// A fixed id's name, checked when built; the lookups serve ids found at run time.
using WindowName = Named<kWindowNames>;
using ControlName = Named<kControlNames>;
using ActionName = Named<kActionNames>;
constexpr const char* WindowObjectName(int id) {
    return naming::NameIn(kWindowNames, id);
}
constexpr const char* ControlObjectName(int id) {
    return naming::NameIn(kControlNames, id);
}
constexpr const char* ActionObjectName(int id) {
    return naming::NameIn(kActionNames, id);
}
} // namespace mainframe

// Summary and data list views, printing.
namespace tables {
inline constexpr int kListControl = 159; // the data list's virtual list control

inline constexpr auto kObjectNames = std::to_array<NamedId>({
    {kListControl, "dataListTable"},
});
static_assert(naming::Distinct(kObjectNames));
using Name = Named<kObjectNames>;
constexpr const char* ObjectName(int id) {
    return naming::NameIn(kObjectNames, id);
}
} // namespace tables

// Graph view, its scroll bars, button bar and dialogs.
namespace graph {
inline constexpr int kDlgButtonBar = 144;    // the button bar above every graph
inline constexpr int kHScroll = 152;         // horizontal scroll bar under the plot
inline constexpr int kVScrollLeft = 153;     // vertical scroll bar of axis 0
inline constexpr int kVScrollRight = 154;    // vertical scroll bar of axis 1
inline constexpr int kBtnScaleFormat = 1018; // "Set Scale Format"
inline constexpr int kBtnGraphFormat = 1019; // "Set Graph Format"
inline constexpr int kBtnUndoZoom = 1022;    // "Undo Zoom"
inline constexpr int kBtnZoomTool = 1048;    // zoom tool
inline constexpr int kBtnReadoutTool = 1049; // read-out tool
inline constexpr int kButtonBarHeight = 41;  // pixels, across the view's top
inline constexpr int kDlgReadout = 152;      // the read-out window of the read-out tool
inline constexpr int kReadoutChannel = 1055;
inline constexpr int kReadoutTime = 1052;
inline constexpr int kReadoutNumber = 1053;
inline constexpr int kReadoutValue = 1054;
inline constexpr int kReadoutX = 32; // place and size in the view, pixels
inline constexpr int kReadoutY = 42;
inline constexpr int kReadoutWidth = 200;
inline constexpr int kReadoutHeight = 90;
inline constexpr int kTimerDrag = 1; // cancels a drag that strays from the plot
inline constexpr int kDragPeriodReadoutMs = 200;
inline constexpr int kDragPeriodZoomMs = 10;
inline constexpr int kDlgScaleFormat = 157;
inline constexpr int kDlgGraphFormat = 164;

// Object names; the read-out window shares its number with the scroll bar and is named
// by its class.
inline constexpr auto kObjectNames = std::to_array<NamedId>({
    {kDlgButtonBar, "graphButtonBar"},
    {kHScroll, "horizontalScrollBar"},
    {kVScrollLeft, "leftScrollBar"},
    {kVScrollRight, "rightScrollBar"},
    {kBtnScaleFormat, "scaleFormatButton"},
    {kBtnGraphFormat, "graphFormatButton"},
    {kBtnUndoZoom, "undoZoomButton"},
    {kBtnZoomTool, "zoomToolButton"},
    {kBtnReadoutTool, "readoutToolButton"},
    {kReadoutChannel, "readoutChannelLabel"},
    {kReadoutTime, "readoutTimeLabel"},
    {kReadoutNumber, "readoutNumberLabel"},
    {kReadoutValue, "readoutValueLabel"},
    {kDlgScaleFormat, "scaleFormatDialog"},
    {kDlgGraphFormat, "graphFormatDialog"},
});
static_assert(naming::Distinct(kObjectNames));
using Name = Named<kObjectNames>;
constexpr const char* ObjectName(int id) {
    return naming::NameIn(kObjectNames, id);
}
} // namespace graph

// The graph's scale format dialog (157); its controls carry the names of the table below.
namespace scaleformat {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kStartDate = 1073;
inline constexpr std::array<int, 3> kStartEdits{1081, 1013, 1082}; // hour, minute, second
inline constexpr std::array<int, 3> kStartSpins{1074, 1075, 1076};
inline constexpr int kEndDate = 1077;
inline constexpr std::array<int, 3> kEndEdits{1015, 1016, 1017};
inline constexpr std::array<int, 3> kEndSpins{1078, 1079, 1080};
inline constexpr int kTimeAuto = 1005;
inline constexpr int kTimeCustom = 1178;
inline constexpr int kChannel = 1063;
inline constexpr int kUnit = 1131;
inline constexpr int kAxis = 1064;
inline constexpr int kAxisCaption = 1091;
inline constexpr int kMinimum = 1084;
inline constexpr int kMaximum = 1008;
inline constexpr int kVerticalAuto = 1083;
inline constexpr int kVerticalCustom = 1177;

inline constexpr auto kObjectNames = std::to_array<NamedId>({
    {kOk, "okButton"},
    {kCancel, "cancelButton"},
    {kStartDate, "startDateEdit"},
    {kStartEdits[0], "startHourEdit"},
    {kStartEdits[1], "startMinuteEdit"},
    {kStartEdits[2], "startSecondEdit"},
    {kStartSpins[0], "startHourSpin"},
    {kStartSpins[1], "startMinuteSpin"},
    {kStartSpins[2], "startSecondSpin"},
    {kEndDate, "endDateEdit"},
    {kEndEdits[0], "endHourEdit"},
    {kEndEdits[1], "endMinuteEdit"},
    {kEndEdits[2], "endSecondEdit"},
    {kEndSpins[0], "endHourSpin"},
    {kEndSpins[1], "endMinuteSpin"},
    {kEndSpins[2], "endSecondSpin"},
    {kTimeAuto, "timeAutoRadio"},
    {kTimeCustom, "timeCustomRadio"},
    {kChannel, "channelCombo"},
    {kUnit, "unitCombo"},
    {kAxis, "axisCombo"},
    {kAxisCaption, "axisLabel"},
    {kMinimum, "minimumEdit"},
    {kMaximum, "maximumEdit"},
    {kVerticalAuto, "verticalAutoRadio"},
    {kVerticalCustom, "verticalCustomRadio"},
});
static_assert(naming::Distinct(kObjectNames));
using Name = Named<kObjectNames>;
constexpr const char* ObjectName(int id) {
    return naming::NameIn(kObjectNames, id);
}
} // namespace scaleformat

// The graph format dialog (164).
namespace graphformat {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kBackgroundButton = 1046;
inline constexpr int kBackgroundField = 1053;
inline constexpr int kGridButton = 1054;
inline constexpr int kGridField = 1055;
inline constexpr int kHorizontalGrid = 1026;
inline constexpr int kVerticalGrid = 1027;
inline constexpr int kChannel = 1063;
inline constexpr int kChannelButton = 1047;
inline constexpr int kChannelField = 1056;
inline constexpr int kDataLine = 1073;
inline constexpr int kHighAlarmLine = 1072;
inline constexpr int kLowAlarmLine = 1071;
inline constexpr int kMarkPoints = 1074;
inline constexpr int kSaveSetting = 1086;

inline constexpr auto kObjectNames = std::to_array<NamedId>({
    {kOk, "okButton"},
    {kCancel, "cancelButton"},
    {kBackgroundButton, "backgroundColorButton"},
    {kBackgroundField, "backgroundColorSwatch"},
    {kGridButton, "gridColorButton"},
    {kGridField, "gridColorSwatch"},
    {kHorizontalGrid, "horizontalAxisCheck"},
    {kVerticalGrid, "verticalAxisCheck"},
    {kChannel, "channelCombo"},
    {kChannelButton, "channelColorButton"},
    {kChannelField, "channelColorSwatch"},
    {kDataLine, "dataLineCheck"},
    {kHighAlarmLine, "highAlarmLineCheck"},
    {kLowAlarmLine, "lowAlarmLineCheck"},
    {kMarkPoints, "markPointsCheck"},
    {kSaveSetting, "saveSettingCheck"},
});
static_assert(naming::Distinct(kObjectNames));
using Name = Named<kObjectNames>;
constexpr const char* ObjectName(int id) {
    return naming::NameIn(kObjectNames, id);
}
} // namespace graphformat

// The three settings dialogs.
namespace settingsdlg {
inline constexpr int kDlgGeneralSettings = 162;  // CLoggerSetDlg: K63, PHOTOPROBE
inline constexpr int kDlgLedCycleSettings = 178; // CLoggerLSetDlg: 590QX, V7260

// Controls; the widgets carry the names of the table below.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kCurrentTime = 1012;
inline constexpr int kDateFormat = 1070;
inline constexpr int kSampleRate = 1065;
inline constexpr int kRateSpin = 1067;
inline constexpr int kTimeUnit = 1060;
inline constexpr int kLogTime = 1008;
inline constexpr int kMemoryStop = 1066;
inline constexpr int kMemoryOverwrite = 105;
inline constexpr int kPowerOn = 1002;
inline constexpr int kPowerOff = 1003;
inline constexpr int kStartAutomatic = 1004;
inline constexpr int kStartManual = 1005;
inline constexpr int kSelectChannel = 1063;
inline constexpr int kUnit = 1068;
inline constexpr int kHighCheck = 1061;
inline constexpr int kHighEdit = 1009;
inline constexpr int kLowCheck = 1062;
inline constexpr int kLowEdit = 1010;
inline constexpr int kLed10s = 1089;
inline constexpr int kLed20s = 1090;
inline constexpr int kLed30s = 1087;
inline constexpr int kLedNoLight = 1088;
inline constexpr int kAlarmDelay = 1011;
inline constexpr int kDelayUnit = 1092;
inline constexpr int kHumidityNo = 2006;
inline constexpr int kHumidityYes = 2007;

inline constexpr auto kObjectNames = std::to_array<NamedId>({
    {kOk, "okButton"},
    {kCancel, "cancelButton"},
    {kCurrentTime, "currentTimeEdit"},
    {kDateFormat, "dateFormatCombo"},
    {kSampleRate, "rateEdit"},
    {kRateSpin, "rateSpin"},
    {kTimeUnit, "timeUnitCombo"},
    {kLogTime, "logTimeEdit"},
    {kMemoryStop, "memoryStopRadio"},
    {kMemoryOverwrite, "memoryOverwriteRadio"},
    {kPowerOn, "powerOnRadio"},
    {kPowerOff, "powerOffRadio"},
    {kStartAutomatic, "startAutomaticRadio"},
    {kStartManual, "startManualRadio"},
    {kSelectChannel, "channelCombo"},
    {kUnit, "unitCombo"},
    {kHighCheck, "highAlarmCheck"},
    {kHighEdit, "highAlarmEdit"},
    {kLowCheck, "lowAlarmCheck"},
    {kLowEdit, "lowAlarmEdit"},
    {kLed10s, "led10sRadio"},
    {kLed20s, "led20sRadio"},
    {kLed30s, "led30sRadio"},
    {kLedNoLight, "ledNoLightRadio"},
    {kAlarmDelay, "alarmDelayEdit"},
    {kDelayUnit, "delayUnitLabel"},
    {kHumidityNo, "humidityNoRadio"},
    {kHumidityYes, "humidityYesRadio"},
});
static_assert(naming::Distinct(kObjectNames));
using Name = Named<kObjectNames>;
constexpr const char* ObjectName(int id) {
    return naming::NameIn(kObjectNames, id);
}

inline constexpr int kRateSpinMin = 1;
inline constexpr int kRateSpinMax = 60;

// The PHOTOPROBE's general dialog keeps this size at the screen's top-left corner.
inline constexpr int kPinnedWidth = 500;
inline constexpr int kPinnedHeight = 430;
} // namespace settingsdlg

// Fetchbench.
namespace fetch {
inline constexpr int kDlgFetchbench = 102;
inline constexpr int kDlgAbout = 100;
inline constexpr int kStrAboutItem = 101; // "&About Fetchbench..."
inline constexpr int kCmdAbout = 16;
inline constexpr int kIconProgram = 128;

inline constexpr int kIdOpen = 1000;
inline constexpr int kIdPortEdit = 1001;
inline constexpr int kIdStatusEdit = 1002;
inline constexpr int kIdGetData = 1003;
inline constexpr int kIdList = 1004;
inline constexpr int kIdHeaderEdit = 1005;
inline constexpr int kIdProgress = 1006;
inline constexpr int kIdExport = 1007;

inline constexpr auto kObjectNames = std::to_array<NamedId>({
    {kDlgFetchbench, "fetchbenchDialog"},
    {kDlgAbout, "aboutDialog"},
    {kIdOpen, "openButton"},
    {kIdPortEdit, "portEdit"},
    {kIdStatusEdit, "statusEdit"},
    {kIdGetData, "getDataButton"},
    {kIdList, "recordTable"},
    {kIdHeaderEdit, "headerEdit"},
    {kIdProgress, "progressBar"},
    {kIdExport, "exportButton"},
});
static_assert(naming::Distinct(kObjectNames));
using Name = Named<kObjectNames>;
constexpr const char* ObjectName(int id) {
    return naming::NameIn(kObjectNames, id);
}

// The fetch's watchdog: repeats the block request, gives up after three quiet ticks.
inline constexpr int kTimerFetch = 1;
inline constexpr int kFetchPeriodMs = 1500;
} // namespace fetch

} // namespace qdl::ids
