/*
 * Implements the list command: it discovers the connected loggers, on the demo's devices with
 * --demo or on the machine's otherwise, fills an InstrumentTable with them and prints one row per
 * entry, either as tab-separated text or as one indented JSON array on stdout. It ends with
 * kExitOk even when no logger is found.
 */
#include "clicommon.h"
#include "commands.h"
#include "demologgers.h"
#include "exitcodes.h"
#include "instrumentcontroller.h"
#include "instrumentopener.h"
#include "instrumenttable.h"
#include "modelcatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qdl::cli {

int RunList(const QStringList& args) {
    QCommandLineParser parser;
    AddDemoOption(parser);
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the table as JSON.")});
    if (auto code = ParseCommand(parser, args, QStringLiteral("Lists the connected loggers.")))
        return *code;
    bool failed = false;
    const auto demo = StartDemoIfAsked(parser, failed);
    if (failed)
        return kExitNoInstrument;

    InstrumentTable table;
    const InstrumentController controller(DevicesOf(demo.get()));
    // A discovery that returns nullopt leaves the table empty, the same as finding none.
    if (auto found = controller.FindInstruments())
        table.Replace(std::move(*found));
    const bool json = parser.isSet(QStringLiteral("json"));
    QJsonArray rows;
    for (const InstrumentEntry& e : table.Entries()) {
        const InstrumentRecord& r = e.record;
        // A record with no known model reports line speed 0 and, in JSON, no channels.
        const int speed = r.Model() ? r.Model()->lineSpeed : 0;
        if (json) {
            // The channels by the index the configure options take, with their units.
            QJsonArray channels;
            if (const ModelInfo* model = r.Model())
                for (int c = 0; c < model->channels.channelCount; ++c) {
                    QJsonArray units;
                    for (const QString& u : model->channels.units[c])
                        if (!u.isEmpty())
                            units.append(u);
                    channels.append(QJsonObject{
                        {"channel", c}, {"name", model->channels.names[c]}, {"units", units}});
                }
            rows.append(QJsonObject{{"instrument", r.InstrumentName()},
                                    {"model", r.modelCode},
                                    {"serialNumber", r.serialNumber},
                                    {"port", int(r.comPort)},
                                    {"devicePath", DevicePathOf(r)},
                                    {"lineSpeed", speed},
                                    {"channels", channels}});
        } else {
            PrintOut(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                         .arg(e.treeText, r.modelCode, r.serialNumber, DevicePathOf(r))
                         .arg(speed));
        }
    }
    // JSON prints the array even when it is empty; text mode instead tells stderr that no logger
    // was found and leaves stdout empty.
    if (json)
        PrintOut(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented)).trimmed());
    else if (table.Entries().empty())
        PrintErr(QStringLiteral("no logger found"));
    return kExitOk;
}

} // namespace qdl::cli
