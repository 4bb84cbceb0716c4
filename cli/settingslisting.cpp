/*
 * Lists a settings form as aligned text lines, each field marked as set by an option or taken from
 * the remembered or default values. SettingsListing reads the form, model and controls from
 * SettingsLogic and chooses the fields by the model's settings dialog kind. Listing asks the
 * parser which options lie behind each field and formats the line. The title line is built
 * separately and placed before the Listing's lines.
 */
#include "settingslisting.h"

#include "settingsrules.h"

#include <algorithm>

namespace qdl::cli {

namespace {

// An index outside the list, such as a stored value the table lacks, is shown as its number.
QString Pick(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names[index] : QString::number(index);
}

class Listing {
public:
    Listing(const QCommandLineParser& parser, Origin others)
        : m_parser(parser), m_others(others == Origin::Remembered ? QStringLiteral("remembered")
                                                                  : QStringLiteral("default")) {}

    // One field: its label, its value, and "option" when one of the options set it.
    void Field(const QString& label, const QString& value, QStringList options, int indent = 2) {
        // A field counts as given when any one of its options is set; for the sampling rate,
        // --time-unit alone is enough.
        const bool given = std::any_of(options.begin(), options.end(),
                                       [&](const QString& o) { return m_parser.isSet(o); });
        // An empty option list gives no origin column at all, as for the clock and the log time.
        Add(label, value,
            options.isEmpty() ? QString()
            : given           ? QStringLiteral("option")
                              : m_others,
            indent);
    }
    // A per-channel field: "option" when a CH=... value of the option names this channel.
    void ChannelField(const QString& label, const QString& value, const QString& option,
                      int channel) {
        bool given = false;
        // Only the text before the first "=" is compared, after trimming, with the channel number,
        // so a value "2=..." marks channel 2, and any matching value suffices.
        for (const QString& v : m_parser.values(option))
            given = given || v.section(u'=', 0, 0).trimmed() == QString::number(channel);
        Add(label, value, given ? QStringLiteral("option") : m_others, 4);
    }
    void Heading(const QString& text) { m_lines << QStringLiteral("  ") + text; }
    // Moving out leaves the listing empty, so a second Take returns no lines.
    QStringList Take() { return std::move(m_lines); }

private:
    void Add(const QString& label, const QString& value, const QString& origin, int indent) {
        // The label and colon are padded to 24 minus the indent, so values start in column 24
        // whatever the indent; the line is padded to 58 before the origin. leftJustified never
        // truncates, so a longer label pushes its value right.
        QString line = QString(indent, u' ') + (label + u':').leftJustified(24 - indent) + value;
        if (!origin.isEmpty())
            line = line.leftJustified(58) + u' ' + origin;
        m_lines << line;
    }

    const QCommandLineParser& m_parser;
    QString m_others;
    QStringList m_lines;
};

QString Alarm(bool enabled, int value, const QString& unit) {
    return QStringLiteral("%1, %2 %3").arg(enabled ? u"on" : u"off").arg(value).arg(unit);
}

} // namespace

QStringList SettingsListing(const SettingsLogic& logic, const QString& instrumentName,
                            const QCommandLineParser& parser, Origin others) {
    const LoggerSettings& f = logic.Form();
    const ModelInfo& model = logic.Model();
    const SettingsDialogKind kind = model.settingsDialog;
    Listing l(parser, others);
    QStringList lines{QStringLiteral("Settings for %1 (option: given here; %2)")
                          .arg(instrumentName, others == Origin::Remembered
                                                   ? QStringLiteral("remembered: last written "
                                                                    "to this model")
                                                   : QStringLiteral("default: nothing "
                                                                    "remembered for this "
                                                                    "model yet"))};
    l.Field(QStringLiteral("Clock"), f.currentTimeText.trimmed() + QStringLiteral(" (local time)"),
            {});
    l.Field(QStringLiteral("Date format"), Pick(DateFormatNames(), f.dateFormat), {"date-format"});
    // Rate text that is not a number gives 0. The seconds are multiplied as long long so the
    // product cannot overflow int; a rate of 5 in a unit of 60 seconds shows "(300 s)".
    const int rate = f.sampleRateText.toInt();
    const int unitSeconds = SecondsPerUnit(f.timeUnit);
    l.Field(QStringLiteral("Sampling rate"),
            QStringLiteral("%1 %2 (%3 s)")
                .arg(rate)
                .arg(Pick(TimeUnitNames(), f.timeUnit))
                .arg(static_cast<long long>(rate) * unitSeconds),
            {"rate", "time-unit"});
    l.Field(QStringLiteral("Log time"), f.logTimeText, {});
    l.Field(QStringLiteral("Start"),
            f.autoStart ? QStringLiteral("Automatic") : QStringLiteral("Manual"), {"start"});
    // The dialog kind decides the rows: memory-full for all but ColdChain, auto power-off only for
    // General, LED cycle for all but General, humidity and alarm delay only for ColdChain.
    if (kind != SettingsDialogKind::ColdChain)
        l.Field(QStringLiteral("Memory full"),
                f.overwriteWhenFull ? QStringLiteral("Continue & overwrite oldest point")
                                    : QStringLiteral("Stop"),
                {"when-full"});
    if (kind == SettingsDialogKind::General)
        l.Field(QStringLiteral("Auto power-off"),
                f.autoPowerOff ? QStringLiteral("On") : QStringLiteral("Off"), {"power-off"});
    if (kind != SettingsDialogKind::General)
        l.Field(QStringLiteral("LED flash cycle"),
                Pick({"No Light", "10s", "20s", "30s"}, f.ledFlashCycle), {"led"});
    if (kind == SettingsDialogKind::ColdChain) {
        l.Field(QStringLiteral("Record humidity"),
                f.recordHumidity ? QStringLiteral("Yes") : QStringLiteral("No"), {"humidity"});
        l.Field(QStringLiteral("Alarm delay"),
                QStringLiteral("%1 %2 (%3 s)")
                    .arg(f.alarmDelay)
                    .arg(Pick(TimeUnitNames(), f.timeUnit))
                    .arg(static_cast<long long>(f.alarmDelay) * unitSeconds),
                {"alarm-delay", "time-unit"});
    }
    // The channels the dialog lists, by their catalogue index (the index --unit takes).
    for (int c = 0; c < model.channels.channelCount; ++c) {
        // Channels keep their catalogue index c even when some are skipped, so the headings match
        // the numbers --unit takes.
        const QString& name = model.channels.names[c];
        // The general dialog keeps every channel's unit; the 590 family lists its channels.
        if (kind != SettingsDialogKind::General && !logic.ChannelNames().contains(name))
            continue;
        // A unit index at or beyond kMaxUnits falls back to the channel's first unit.
        const QString unit =
            model.channels.units[c][f.unitIndex[c] < kMaxUnits ? f.unitIndex[c] : 0];
        l.Heading(QStringLiteral("Channel %1 %2").arg(c).arg(name));
        l.ChannelField(QStringLiteral("Unit"), unit, QStringLiteral("unit"), c);
        if (kind == SettingsDialogKind::General) {
            // The general dialog's one pair of alarms belongs to the first channel of a
            // model that has alarms.
            if (c != 0 || !logic.Controls().highCheck)
                continue;
            // In the general kind only channel 0 of a model whose controls have the high check
            // gets alarm lines, taken from the form's single pair; other channels show only their
            // unit.
            l.ChannelField(QStringLiteral("High alarm"),
                           Alarm(f.highAlarmEnabled, f.highAlarm.toInt(), unit),
                           QStringLiteral("high-alarm"), c);
            l.ChannelField(QStringLiteral("Low alarm"),
                           Alarm(f.lowAlarmEnabled, f.lowAlarm.toInt(), unit),
                           QStringLiteral("low-alarm"), c);
            continue;
        }
        // The other kinds show each listed channel's own high and low alarm from the per-channel
        // arrays.
        l.ChannelField(QStringLiteral("High alarm"),
                       Alarm(f.channelHighAlarmEnabled[c], f.channelHighAlarm[c], unit),
                       QStringLiteral("high-alarm"), c);
        l.ChannelField(QStringLiteral("Low alarm"),
                       Alarm(f.channelLowAlarmEnabled[c], f.channelLowAlarm[c], unit),
                       QStringLiteral("low-alarm"), c);
    }
    // The title line comes first, then every field, heading and channel line in the order added.
    return lines + l.Take();
}

} // namespace qdl::cli
