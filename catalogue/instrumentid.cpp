/*
 * Splits a name into model and serial, rejoins them and looks the model up in the catalogue.
 */
#include "instrumentid.h"

namespace qdl {

InstrumentId InstrumentId::Parse(QStringView name) {
    const qsizetype at = name.indexOf(u'_');
    if (at < 0)
        return {std::nullopt, name.toString()};
    // A leading "_" keeps an empty model part, so Name() still gives the name back.
    return {name.left(at).toString(), name.mid(at + 1).toString()};
}

QString InstrumentId::Name() const {
    return model ? *model + u'_' + serial : serial;
}

const ModelInfo* InstrumentId::Model() const {
    return model ? FindModel(*model) : nullptr;
}

} // namespace qdl
