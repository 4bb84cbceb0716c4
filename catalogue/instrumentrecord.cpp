/*
 * Resets a record's line speed, channel layout, units, axes and alarm flags from the catalogue
 * entry of its model code.
 */
#include "instrumentrecord.h"

namespace qdl {

bool FillOnOpening(InstrumentRecord& record) {
    // Returning here, before any write, is what leaves the record unchanged for an unknown code.
    const ModelInfo* model = record.Model();
    if (!model)
        return false;
    record.baudRate = model->lineSpeed;
    for (auto& units : record.unitName)
        units.fill(QString());
    record.channelCount = static_cast<std::int16_t>(model->channels.channelCount);
    record.channelName = model->channels.names;
    record.unitName = model->channels.units;
    record.unitIndex.fill(0);
    record.axisOf = model->openingAxisOf;
    for (auto& pair : record.alarmEnabled)
        pair = {false, false};
    return true;
}

} // namespace qdl
