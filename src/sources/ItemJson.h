#pragma once

#include "sources/TDVDItem.h"

#include <QJsonObject>

namespace ferrowind {

// The item's fields by their record names, in record order. The thumbnail is
// left out; TitleInfo keeps its picture and stream facts.
QJsonObject itemToJson(const TDVDItem& item);

}  // namespace ferrowind
