#pragma once

#include "conversion/BuildContext.h"

#include <QJsonObject>

namespace ferrowind {

// Reads the main window's state by its control names ("VBR_CHECK",
// "Vbr_value", "Norm", "Audio_Encoder", "EDIT1", "DVDMode", "Merge",
// "Processors") over `context`, which holds the values for absent keys.
// Refuses unknown keys, wrong kinds and positions outside the combos.
bool contextFromJson(const QJsonObject& json, BuildContext* context, QString* error);

// The context under the main window's control names, as contextFromJson
// reads it. Processors are left out: each machine counts its own.
QJsonObject contextToJson(const BuildContext& context);

}  // namespace ferrowind
