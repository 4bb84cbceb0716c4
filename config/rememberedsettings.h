// The remembered-settings file: where it lives and how its section and key names are made.
// Every name begins with the model code, so each model keeps its own values; keys of one
// channel put the channel's catalogue name (spaces included) after the model code.
#pragma once

#include "inifile.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace qdl {

inline constexpr char kRememberedFileName[] = "QUORVANELOGGER.ini";
inline constexpr char kRememberedFolder[] = "quorvane-datalogger";
inline constexpr char kRememberedPathVariable[] = "DATALOGGER_INI_PATH";

// $DATALOGGER_INI_PATH when set, else QUORVANELOGGER.ini in the program's folder of the
// per-user configuration directory ($XDG_CONFIG_HOME, default ~/.config).
QString RememberedSettingsPath();

// One remembered value: key suffix and section suffix.
struct RememberedName {
    const char* key;
    const char* section;
};

namespace remembered {
inline constexpr RememberedName kDateFormat{"DATEFORMAT", "DATEINFO"};
inline constexpr RememberedName kSampleRate{"SAMPRATE", "SAMPRATEINFO"};
inline constexpr RememberedName kTimeUnit{"TIMEUNIT", "TIMEUNITINFO"};
inline constexpr RememberedName kChannelUnit{"CHANNELUNIT", "CHANNELUNITINFO"}; // + index
inline constexpr RememberedName kHighCheck{"ALARMHICHECK", "ALARMINFO"};
inline constexpr RememberedName kLowCheck{"ALARMLOWCHECK", "ALARMINFO"};
inline constexpr RememberedName kHigh{"ALARMHI", "ALARMINFO"};
inline constexpr RememberedName kLow{"ALARMLOW", "ALARMINFO"};
inline constexpr RememberedName kOverwrite{"OVERWRITE", "OVERWRITEINFO"};
inline constexpr RememberedName kPowerOff{"POWEROFF", "POWEROFFINFO"};
inline constexpr RememberedName kAutoStart{"AUTOSTART", "STARTINFO"};
inline constexpr RememberedName kFlashTime{"FLASHTIME", "FLASHINFO"};
inline constexpr RememberedName kAlarmDelay{"ALARMDELAYTIME", "ALARMDELAYTIMEINFO"};
inline constexpr RememberedName kRecordHumidity{"ISRECHUM", "ISRECHUMINFO"};
} // namespace remembered

// Reads one model's remembered values; a missing entry gives the default.
class RememberedReader {
public:
    RememberedReader(const IniDocument& doc, QString modelCode)
        : m_doc(doc), m_model(std::move(modelCode)) {}

    int Int(RememberedName name, int def) const;
    QString Text(RememberedName name, const QString& def) const;
    // The channel's entry: the channel name between the model code and the key suffix.
    int ChannelInt(RememberedName name, QStringView channelName, int def) const;
    // "CHANNELUNIT" followed by the channel index.
    int UnitIndex(int channel) const;

private:
    const IniDocument& m_doc;
    QString m_model;
};

// Collects one model's entries in the order they are written.
class RememberedWriter {
public:
    explicit RememberedWriter(QString modelCode) : m_model(std::move(modelCode)) {}

    void Int(RememberedName name, int value);
    void Text(RememberedName name, const QString& value);
    void ChannelInt(RememberedName name, QStringView channelName, int value);
    void UnitIndex(int channel, int value);

    std::vector<IniEntry> Take() { return std::move(m_entries); }

private:
    QString m_model;
    std::vector<IniEntry> m_entries;
};

} // namespace qdl
