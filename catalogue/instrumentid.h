// An instrument's name, "MODEL_SERIAL", split once: the model code before the first "_",
// the serial number after it. A name without "_" has no model part; all of it is the
// serial number, so the model can come from elsewhere (a file's header) rather than be
// guessed from the name.
#pragma once

#include "modelcatalogue.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace qdl {

struct InstrumentId {
    std::optional<QString> model; // absent when the name has no "_"
    QString serial;

    static InstrumentId Parse(QStringView name);
    // The name again: Parse(name).Name() == name for every name.
    QString Name() const;
    // The model part, empty when there is none.
    QString ModelText() const { return model.value_or(QString()); }
    // The model's catalogue entry; nullptr without a model part or for an unknown code.
    const ModelInfo* Model() const;

    friend bool operator==(const InstrumentId&, const InstrumentId&) = default;
};

} // namespace qdl
