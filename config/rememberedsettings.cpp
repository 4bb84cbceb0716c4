/*
 * Builds the remembered-settings file path and the model-prefixed section and key names, and reads
 * or queues entries under them. Readers look each name up in an IniDocument with a default.
 * Writers only append IniEntry triples, which Take hands to the caller.
 */
#include "rememberedsettings.h"

#include <QStandardPaths>

namespace qdl {
namespace {

QString Section(const QString& model, RememberedName name) {
    // The section is the model code followed by the suffix, so model "M" with kHighCheck gives
    // "MALARMINFO".
    return model + QLatin1StringView(name.section);
}

QString Key(const QString& model, QStringView middle, RememberedName name) {
    // The middle part is empty for model-wide values and is the channel name for per-channel ones.
    // Model "M", channel "TK1" and kHigh give "MTK1ALARMHI".
    return model + middle.toString() + QLatin1StringView(name.key);
}

QString UnitKey(const QString& model, int channel) {
    // The unit key appends the channel index rather than its name, so channel 1 of model "M" gives
    // "MCHANNELUNIT1".
    return model + QLatin1StringView(remembered::kChannelUnit.key) + QString::number(channel);
}

} // namespace

QString RememberedSettingsPath() {
    // A non-empty variable wins; an empty one counts as unset.
    const QString overridden = qEnvironmentVariable(kRememberedPathVariable);
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QLatin1StringView(kRememberedFolder) + u'/' + QLatin1StringView(kRememberedFileName);
}

int RememberedReader::Int(RememberedName name, int def) const {
    return m_doc.ReadInt(Section(m_model, name), Key(m_model, {}, name), def);
}

QString RememberedReader::Text(RememberedName name, const QString& def) const {
    return m_doc.ReadString(Section(m_model, name), Key(m_model, {}, name), def);
}

int RememberedReader::ChannelInt(RememberedName name, QStringView channelName, int def) const {
    return m_doc.ReadInt(Section(m_model, name), Key(m_model, channelName, name), def);
}

int RememberedReader::UnitIndex(int channel) const {
    // A missing unit entry reads as 0, the channel's first unit.
    return m_doc.ReadInt(Section(m_model, remembered::kChannelUnit), UnitKey(m_model, channel), 0);
}

void RememberedWriter::Int(RememberedName name, int value) {
    // Entries are only queued in call order; nothing reaches the file until the caller writes what
    // Take returns.
    m_entries.push_back({Section(m_model, name), Key(m_model, {}, name), QString::number(value)});
}

void RememberedWriter::Text(RememberedName name, const QString& value) {
    m_entries.push_back({Section(m_model, name), Key(m_model, {}, name), value});
}

void RememberedWriter::ChannelInt(RememberedName name, QStringView channelName, int value) {
    m_entries.push_back(
        {Section(m_model, name), Key(m_model, channelName, name), QString::number(value)});
}

void RememberedWriter::UnitIndex(int channel, int value) {
    m_entries.push_back({Section(m_model, remembered::kChannelUnit), UnitKey(m_model, channel),
                         QString::number(value)});
}

} // namespace qdl
