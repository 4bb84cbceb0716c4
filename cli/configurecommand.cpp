/*
 * Applies command-line options to a logger's settings by driving the model's settings dialog logic
 * as a user would, then sends the resulting frame over the logger link. RunConfigure loads the
 * remembered values into a SettingsLogic first. Configurer then changes only the options that were
 * given, each through the dialog's own handlers, so the dialog's clamping and the links between
 * fields still apply. The logic's Ok check then either refuses, which RefusedValue names by
 * option, or yields a frame. The frame is printed with --dry-run, otherwise sent, remembered and,
 * for demo loggers, stored as demo state.
 */
#include "clicommon.h"
#include "coldchainsettingslogic.h"
#include "commands.h"
#include "demologgers.h"
#include "demostate.h"
#include "exitcodes.h"
#include "inifile.h"
#include "instrumentchoice.h"
#include "interrupt.h"
#include "loggerlink.h"
#include "rememberedsettings.h"
#include "settingslisting.h"
#include "settingslogic.h"
#include "settingsrules.h"

namespace qdl::cli {

namespace {

// A refused option: the message and the exit code.
struct Refusal {
    QString text;
    // Every refusal built in this file keeps this default; only the text differs.
    int code = kExitUsage;
};

// Picks `values` entry by name; -1 when absent.
int IndexOf(const QStringList& names, const QString& value) {
    return names.indexOf(value);
}

// Splits "CH=VALUE"; false when the form is wrong.
bool SplitChannel(const QString& text, int& channel, QString& value) {
    // eq <= 0 rejects both a missing '=' and an empty channel such as "=5". "1=off" gives channel
    // 1 and value "off", and "1=" gives an empty value that the callers then refuse.
    const auto eq = text.indexOf(u'=');
    if (eq <= 0)
        return false;
    bool ok = false;
    channel = text.left(eq).toInt(&ok);
    value = text.mid(eq + 1);
    return ok && channel >= 0 && channel < kMaxChannels;
}

// Shows catalogue channel `channel` in the dialog's channel list; false when the dialog
// does not list it.
bool SelectChannel(SettingsLogic& logic, int channel) {
    // The dialog's list rows need not match catalogue channels, so each row is selected in turn
    // and the logic is asked which channel it shows. On success that row stays selected, which
    // SetUnit and SetAlarm rely on. On failure the last row tried stays selected.
    for (int i = 0; i < logic.ChannelNames().size(); ++i) {
        logic.Form().selectedChannel = i;
        logic.OnChannelSelected();
        if (logic.SelectedChannel() == channel)
            return true;
    }
    return false;
}

// Sets one field of the form at a time, calling the handler the dialog would call after each
// change. Apply must run before Warnings is read, because only Apply fills the warnings.
class Configurer {
public:
    Configurer(SettingsLogic& logic, const QCommandLineParser& parser)
        : m_logic(logic), m_parser(parser) {}

    std::optional<Refusal> Apply() {
        const SettingsDialogKind kind = m_logic.Model().settingsDialog;
        const QString model = m_logic.ModelCode();
        // Refuses an option the model's dialog does not have, e.g. --led on a model with the
        // General dialog gives "--led is not a setting of the <model>", before any field is
        // touched.
        auto offeredBy = [&](const char* option, bool offered) -> std::optional<Refusal> {
            if (m_parser.isSet(QString::fromLatin1(option)) && !offered)
                return Refusal{QStringLiteral("--%1 is not a setting of the %2")
                                   .arg(QString::fromLatin1(option), model)};
            return std::nullopt;
        };
        // The whole list is built before the loop, so every check runs, but the first refusal in
        // list order is the one returned.
        for (auto r : {offeredBy("when-full", kind == SettingsDialogKind::General),
                       offeredBy("power-off", kind == SettingsDialogKind::General),
                       offeredBy("led", kind != SettingsDialogKind::General),
                       offeredBy("alarm-delay", kind == SettingsDialogKind::ColdChain),
                       offeredBy("humidity", kind == SettingsDialogKind::ColdChain)})
            if (r)
                return r;

        // Choose stores the position of the chosen name in its list: --date-format dmy stores 1,
        // --start auto stores 1, --power-off on stores 1.
        LoggerSettings& f = m_logic.Form();
        if (auto r = Choose("date-format", {"ymd", "dmy", "mdy"}, f.dateFormat))
            return r;
        bool rateChanged = false;
        std::optional<int> askedRate;
        // Only the text field is set here; the dialog's clamping runs once in OnRateOrUnitChanged
        // below, after both the rate and the unit are known.
        if (m_parser.isSet("rate")) {
            bool ok = false;
            const int rate = m_parser.value("rate").toInt(&ok);
            if (!ok)
                return Refusal{QStringLiteral("--rate needs a whole number, not '%1'")
                                   .arg(m_parser.value("rate"))};
            f.sampleRateText = QString::number(rate);
            askedRate = rate;
            rateChanged = true;
        }
        if (m_parser.isSet("time-unit")) {
            if (auto r = Choose("time-unit", {"second", "minute", "hour"}, f.timeUnit))
                return r;
            rateChanged = true;
        }
        if (rateChanged) {
            m_logic.OnRateOrUnitChanged();
            // The dialog's clamping: say what is sent instead of the value asked for.
            if (askedRate && f.sampleRateText.toInt() != *askedRate)
                m_warnings << QStringLiteral("--rate %1 is out of range for the %2; %3 %4 is sent")
                                  .arg(m_parser.value("rate"), model, f.sampleRateText,
                                       QStringList{"second", "minute", "hour"}.value(f.timeUnit));
        }
        if (auto r = Choose("start", {"manual", "auto"}, f.autoStart))
            return r;
        if (auto r = Choose("when-full", {"stop", "overwrite"}, f.overwriteWhenFull))
            return r;
        if (auto r = Choose("power-off", {"off", "on"}, f.autoPowerOff))
            return r;
        // ledFlashCycle is a byte while Choose writes an int, hence the copy. --led 20 stores 2,
        // the position of "20" in the list.
        int led = f.ledFlashCycle;
        if (auto r = Choose("led", {"off", "10", "20", "30"}, led))
            return r;
        f.ledFlashCycle = static_cast<std::uint8_t>(led);
        auto* coldChain = dynamic_cast<ColdChainSettingsLogic*>(&m_logic);
        if (coldChain && m_parser.isSet("humidity")) {
            if (auto r = Choose("humidity", {"no", "yes"}, f.recordHumidity))
                return r;
            // The handler runs after the field changes, as it would after the dialog's check box.
            coldChain->OnRecordHumidityChanged();
        }
        // Units and alarms are applied in the order given, so a repeated option for the same
        // channel ends with its last value.
        for (const QString& unit : m_parser.values("unit"))
            if (auto r = SetUnit(unit))
                return r;
        for (const QString& alarm : m_parser.values("high-alarm"))
            if (auto r = SetAlarm(alarm, AlarmSide::High))
                return r;
        for (const QString& alarm : m_parser.values("low-alarm"))
            if (auto r = SetAlarm(alarm, AlarmSide::Low))
                return r;
        // The delay is read last, in the time unit chosen above.
        if (coldChain && m_parser.isSet("alarm-delay")) {
            const DelayPull pull = coldChain->PullAlarmDelay(m_parser.value("alarm-delay"));
            if (pull.result != DelayPull::Taken)
                return Refusal{QStringLiteral("--alarm-delay: ") + pull.message};
        }
        // The clock is set last, from the current time, after every option has been applied.
        m_logic.UpdateClock(CurrentClockTime());
        return std::nullopt;
    }

private:
    // Returns nothing and leaves field unchanged when the option was not given; a value outside
    // names is refused with the allowed names joined by '|'.
    std::optional<Refusal> Choose(const char* option, QStringList names, int& field) {
        const QString name = QString::fromLatin1(option);
        if (!m_parser.isSet(name))
            return std::nullopt;
        const int i = IndexOf(names, m_parser.value(name));
        if (i < 0)
            return Refusal{QStringLiteral("--%1 must be one of %2, not '%3'")
                               .arg(name, names.join(u'|'), m_parser.value(name))};
        field = i;
        return std::nullopt;
    }

    std::optional<Refusal> SetUnit(const QString& text) {
        int channel = 0;
        QString unit;
        if (!SplitChannel(text, channel, unit))
            return Refusal{QStringLiteral("--unit needs CH=UNIT, not '%1'").arg(text)};
        // "0=C" becomes the degree-sign form, so it can match the catalogue's unit names.
        if (unit == u"C" || unit == u"F")
            unit = QChar(0x00B0) + unit;
        const ModelInfo& m = m_logic.Model();
        if (channel >= m.channels.channelCount)
            return Refusal{QStringLiteral("--unit: the %1 has no channel %2")
                               .arg(m_logic.ModelCode())
                               .arg(channel)};
        // Only non-empty catalogue entries are offered, so index is the unit's position among
        // those.
        QStringList units;
        for (const QString& u : m.channels.units[channel])
            if (!u.isEmpty())
                units << u;
        const int index = units.indexOf(unit);
        if (index < 0)
            return Refusal{QStringLiteral("--unit: channel %1 (%2) offers the units %3, not '%4'")
                               .arg(channel)
                               .arg(m.channels.names[channel], units.join(u", "), unit)};
        // The 590 family sets units through its channel list; the general dialog keeps
        // every channel's unit.
        if (m.settingsDialog != SettingsDialogKind::General) {
            if (!SelectChannel(m_logic, channel))
                return Refusal{
                    QStringLiteral("--unit: the unit of channel %1 is not a setting of the %2")
                        .arg(channel)
                        .arg(m_logic.ModelCode())};
            const int listIndex = m_logic.UnitNames().indexOf(unit);
            if (listIndex < 0)
                return Refusal{
                    QStringLiteral("--unit: the unit of channel %1 is not a setting of the %2")
                        .arg(channel)
                        .arg(m_logic.ModelCode())};
            m_logic.OnUnitSelected(listIndex);
        } else {
            m_logic.Form().unitIndex[channel] = static_cast<std::uint8_t>(index);
        }
        return std::nullopt;
    }

    std::optional<Refusal> SetAlarm(const QString& text, AlarmSide side) {
        const QString option = side == AlarmSide::High ? QStringLiteral("--high-alarm")
                                                       : QStringLiteral("--low-alarm");
        int channel = 0;
        QString value;
        if (!SplitChannel(text, channel, value))
            return Refusal{
                QStringLiteral("%1 needs CH=VALUE or CH=off, not '%2'").arg(option, text)};
        bool isNumber = false;
        const int number = value.toInt(&isNumber);
        if (value != u"off" && !isNumber)
            return Refusal{
                QStringLiteral("%1 needs a whole number or off, not '%2'").arg(option, value)};
        // The channel's row must be selected before Controls is read, because the check boxes
        // shown belong to the selected channel.
        if (!SelectChannel(m_logic, channel))
            return Refusal{
                QStringLiteral("%1: the alarms of channel %2 are not a setting of the %3")
                    .arg(option)
                    .arg(channel)
                    .arg(m_logic.ModelCode())};
        LoggerSettings& f = m_logic.Form();
        const AlarmControls& c = m_logic.Controls();
        if (!(side == AlarmSide::High ? c.highCheck : c.lowCheck))
            return Refusal{QStringLiteral("%1 is not a setting of channel %2 of the %3")
                               .arg(option)
                               .arg(channel)
                               .arg(m_logic.ModelCode())};
        // The check box is set and handled before the text, so "1=25" switches the alarm on and
        // then sets 25, while "1=off" switches it off and leaves the limit text as it was.
        int& enabled = side == AlarmSide::High ? f.highAlarmEnabled : f.lowAlarmEnabled;
        enabled = value == u"off" ? 0 : 1;
        m_logic.OnAlarmCheckClicked(side);
        if (isNumber) {
            (side == AlarmSide::High ? f.highAlarm : f.lowAlarm) = QString::number(number);
            m_logic.OnAlarmTextChanged(side);
        }
        return std::nullopt;
    }

public:
    const QStringList& Warnings() const { return m_warnings; }

private:
    SettingsLogic& m_logic;
    const QCommandLineParser& m_parser;
    QStringList m_warnings;
};

// Names what OK refused as the option that sets it, with the value when one was refused,
// and says when that value was not given here but remembered: the same refusal whichever
// way the value came.
QString RefusedValue(const QCommandLineParser& parser, const std::optional<OkRefusal>& refusal,
                     Origin others) {
    // E.g. a refused high alarm 50 on channel 1 that was not given as a number here prints
    // "--high-alarm 1=50 (remembered)" when the model has remembered values.
    const QString notGiven = others == Origin::Remembered ? QStringLiteral(" (remembered)")
                                                          : QStringLiteral(" (default)");
    using Field = OkRefusal::Field;
    if (!refusal || refusal->field == Field::AlarmOrder)
        return QStringLiteral("--high-alarm, --low-alarm");
    if (refusal->field == Field::AlarmDelay)
        return QStringLiteral("--alarm-delay %1%2")
            .arg(refusal->value)
            .arg(parser.isSet(QStringLiteral("alarm-delay")) ? QString() : notGiven);
    const QString option = refusal->field == Field::HighAlarm ? QStringLiteral("high-alarm")
                                                              : QStringLiteral("low-alarm");
    bool given = false;
    // Only a numeric value given for the refused channel counts as given; "1=off" does not, so the
    // refused value is marked as remembered or default.
    for (const QString& v : parser.values(option)) {
        int channel = -1;
        QString value;
        bool isNumber = false;
        if (SplitChannel(v, channel, value) && channel == refusal->channel) {
            value.toInt(&isNumber);
            given = given || isNumber;
        }
    }
    return QStringLiteral("--%1 %2=%3%4")
        .arg(option)
        .arg(refusal->channel)
        .arg(refusal->value)
        .arg(given ? QString() : notGiven);
}

// Upper-case bytes separated by spaces: {0x0a, 0xff} gives "0A FF".
QString Hex(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex(' ')
                                   .toUpper());
}

} // namespace

int RunConfigure(const QStringList& args) {
    QCommandLineParser parser;
    AddDemoOption(parser);
    AddInstrumentOptions(parser);
    const auto add = [&](const char* name, const char* help, const char* value = nullptr) {
        if (value)
            parser.addOption(
                {QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(value)});
        else
            parser.addOption({QString::fromLatin1(name), QString::fromLatin1(help)});
    };
    add("date-format", "Year/Month/Day, Day/Month/Year or Month/Day/Year.", "ymd|dmy|mdy");
    add("rate", "Sample rate, in the time unit (clamped as the logger's dialog clamps it).", "N");
    add("time-unit", "Time unit of the rate and the alarm delay.", "second|minute|hour");
    add("start", "Start recording automatically or by the logger's button.", "auto|manual");
    add("when-full", "When the memory is full (K63, PHOTOPROBE).", "stop|overwrite");
    add("power-off", "Automatic power-off (K63, PHOTOPROBE).", "on|off");
    add("unit",
        "Unit of channel CH (0-based), as 'list' of the catalogue names it; C and F for degrees. "
        "Repeatable.",
        "CH=UNIT");
    add("high-alarm",
        "High alarm of channel CH: a whole number switches it on, off switches it off. Repeatable.",
        "CH=VALUE|off");
    add("low-alarm", "Low alarm of channel CH, likewise. Repeatable.", "CH=VALUE|off");
    add("led", "LED flash cycle (590 family).", "off|10|20|30");
    add("alarm-delay", "Alarm delay in the time unit, 0 to 10000 (590B).", "N");
    add("humidity", "Record humidity (590B).", "yes|no");
    add("dry-run", "Print the settings and the frame as hexadecimal bytes; send and remember "
                   "nothing.");
    AddQuietOption(parser);
    // Returns early when the parser ends the command: --help was shown, or the arguments were a
    // usage error.
    if (auto code =
            ParseCommand(parser, args, QStringLiteral("Writes new settings into a logger.")))
        return *code;
    const bool dryRun = parser.isSet("dry-run");
    const LoggerCommandStart start = StartLoggerCommand(parser, !dryRun);
    if (!start.record)
        return start.exitCode;
    const InstrumentRecord& chosen = *start.record;
    const QString model = chosen.modelCode;
    // Models with no settings dialog logic get nullptr and are refused here along with those that
    // take no settings frame.
    auto logic = SettingsLogic::Create(model);
    if (!logic || !TakesSettingsFrame(model)) {
        PrintError(QStringLiteral("the %1 takes no settings").arg(model));
        return kExitUsage;
    }
    const IniFile ini(RememberedSettingsPath());
    const IniDocument rememberedDoc = ini.Read();
    // The remembered values are loaded first, so any option not given keeps its remembered value.
    logic->Load(rememberedDoc, CurrentClockTime());
    Configurer configurer(*logic, parser);
    if (auto refusal = configurer.Apply()) {
        PrintError(refusal->text);
        return refusal->code;
    }
    for (const QString& warning : configurer.Warnings())
        PrintError(QStringLiteral("warning: ") + warning);
    // Values not given here are remembered ones once the model has been written to.
    const bool hasRemembered =
        rememberedDoc
            .Value(model + QLatin1StringView(remembered::kSampleRate.section),
                   model + QLatin1StringView(remembered::kSampleRate.key))
            .has_value();
    // Whether the model has been written to is judged by its remembered sample rate alone. The
    // result only changes how RefusedValue and the listing mark values that were not given.
    const Origin others = hasRemembered ? Origin::Remembered : Origin::Default;
    // Ok either yields a frame or a refusal with its message; in both cases it can yield entries
    // to remember.
    const OkOutcome outcome = logic->Ok(CurrentClockTime());
    if (!outcome.frame) {
        // The dialog's check refused before anything was sent: it remembers what the K63
        // rule lets it remember.
        if (!dryRun && !outcome.remember.empty())
            ini.Write(outcome.remember);
        PrintError(RefusedValue(parser, outcome.refusal, others) + QStringLiteral(": ") +
                   outcome.message);
        return kExitUsage;
    }
    // A message that comes with a frame is printed to stderr, but the settings are still sent.
    if (!outcome.message.isEmpty())
        PrintErr(outcome.message);
    if (!IsQuiet(parser)) {
        for (const QString& line : SettingsListing(*logic, chosen.InstrumentName(), parser, others))
            PrintOut(line);
    }
    if (dryRun) {
        // With --dry-run nothing is opened or written; the frame's bytes are the last line
        // printed.
        PrintOut(Hex(outcome.frame->Sent()));
        return kExitOk;
    }
    LoggerLink& link = *start.link;
    if (!link.Open(chosen)) {
        PrintErr(link.OpenError());
        return kExitPort;
    }
    // An interrupt during the send is passed to the link; the exit code it maps to is read after
    // the send returns.
    InterruptGuard interrupt([&link] { link.Interrupt(); });
    const auto ack = link.SendSettings(outcome.frame->Sent(), 5000);
    // As the dialog's OK: remembered once sent.
    const FileResult remembered = ini.Write(outcome.remember);
    // Interruption and acknowledgement are checked after the write, so an interrupted or
    // unacknowledged send still stores the values.
    if (link.WasInterrupted()) {
        PrintError(QStringLiteral("interrupted"));
        return interrupt.ExitCode();
    }
    if (!ack) {
        PrintError(QStringLiteral("the logger did not acknowledge the settings"));
        return kExitSettings;
    }
    // Only an acknowledged send reaches the demo state, so a refused or interrupted one leaves
    // what the demo logger holds unchanged.
    if (start.demo) // an automatic start sets the logger recording at once
        RememberDemoSettings(chosen.InstrumentName(), outcome.frame->Sent(),
                             logic->Form().autoStart == 1);
    PrintOut(*ack);
    // The acknowledgement is printed before this check, so a failed remember still exits kExitFile
    // after the logger has taken the settings.
    if (!remembered.ok) {
        PrintError(remembered.message +
                   QStringLiteral("; the settings were sent, but the values were not remembered"));
        return kExitFile;
    }
    return kExitOk;
}

} // namespace qdl::cli
