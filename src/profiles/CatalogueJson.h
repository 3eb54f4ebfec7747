#pragma once

#include "profiles/TFormat.h"

#include <QByteArray>

#include <vector>

namespace ferrowind {

// The catalogue as a JSON array in catalogue order, one object per profile
// whose keys are the TFormat field names in declaration order (UTF-8, one
// profile per line).
QByteArray catalogueToJson(const std::vector<TFormat>& profiles);

}  // namespace ferrowind
