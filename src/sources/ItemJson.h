#pragma once

#include "sources/TDVDItem.h"

#include <QJsonObject>

namespace ferrowind {

// The item's fields under their record names (the effect values flat, by
// their own names). The thumbnail is left out; TitleInfo keeps its picture
// and stream facts.
QJsonObject itemToJson(const TDVDItem& item);

}  // namespace ferrowind
