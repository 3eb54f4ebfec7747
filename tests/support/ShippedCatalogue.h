#pragma once

#include "profiles/FormatCatalogue.h"

#include <QString>
#include <vector>

// The catalogue the program ships, read once per test program, for suites that
// link the profiles library.
namespace testcatalogue {

inline const std::vector<ferrowind::TFormat>& shippedCatalogue() {
  static const std::vector<ferrowind::TFormat> profiles =
      ferrowind::loadCatalogue(QStringLiteral(FERROWIND_SOURCE_DIR "/data/format.dat")).profiles;
  return profiles;
}

// The index of the shipped profile named `name`, -1 when there is none.
inline int profileByName(const QString& name) {
  const auto& profiles = shippedCatalogue();
  for (size_t i = 0; i < profiles.size(); ++i) {
    if (profiles[i].Name == name) return int(i);
  }
  return -1;
}

}  // namespace testcatalogue
