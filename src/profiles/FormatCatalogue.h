#pragma once

#include "profiles/TFormat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace ferrowind {

// A catalogue larger than this is refused rather than read into memory.
inline constexpr int64_t kMaxCatalogueBytes = 16 * 1024 * 1024;

struct CatalogueLoadResult {
  bool ok = false;
  QString error;                  // one line, set when ok is false
  std::vector<TFormat> profiles;  // sorted by category and renumbered; the position is the profile index
};

// Reads `format.dat`. Any fault (unreadable, too large, truncated, a missing
// line, a bad header or number, no profile at all) gives ok = false and an
// error naming the line; nothing is ever partly loaded.
CatalogueLoadResult loadCatalogue(const QString& path);

// The same for the file's bytes (UTF-8, or Latin-1 when they are not valid UTF-8).
CatalogueLoadResult parseCatalogue(const QByteArray& bytes);

// Orders profiles by category keeping file order within a category, then
// numbers the categories 1, 2, ... in that order (starting from the first
// profile's own category), so that pages fill even if the file skips numbers.
void sortAndRenumberCategories(std::vector<TFormat>& profiles);

}  // namespace ferrowind
