#pragma once

#include "sources/TDVDItem.h"

#include <QJsonObject>
#include <QString>

namespace ferrowind {

// Fills an item from a JSON object whose keys are the record's field names;
// absent fields stay zero, empty or false. TitleInfo is a nested object with
// the title record's names (AudioStreams and SubtitleStreams as arrays of
// {"StreamId", "Channels", "Language"}). An unknown key or a value of the
// wrong kind is refused with a message naming it. "Thumbnail" is ignored.
bool itemFromJson(const QJsonObject& json, TDVDItem* item, QString* error);

}  // namespace ferrowind
