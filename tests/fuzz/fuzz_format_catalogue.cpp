// format.dat as it may be found beside the program: the catalogue either loads
// whole or not at all, and every profile it loads can be applied to an item
// and fill the parameter combos.
#include "profiles/CatalogueJson.h"
#include "profiles/FormatCatalogue.h"
#include "profiles/ParameterValues.h"
#include "profiles/ProfileApply.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace ferrowind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CatalogueLoadResult result =
      parseCatalogue(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  FUZZ_CHECK(result.ok == result.error.isEmpty());
  FUZZ_CHECK(result.ok == !result.profiles.empty());
  for (size_t i = 0; i < result.profiles.size(); ++i) {
    const TFormat& profile = result.profiles[i];
    // Renumbered categories rise by at most one from profile to profile.
    if (i > 0) {
      const int64_t step = int64_t(profile.Category) - result.profiles[i - 1].Category;
      FUZZ_CHECK(step == 0 || step == 1);
    }
    TDVDItem item;
    applyProfileToNewItem(item, profile, int(i));
    const ParameterFill fill = parameterFill(profile, item);
    FUZZ_CHECK(fill.size.selected < int(fill.size.entries.size()));
    FUZZ_CHECK(fill.audioEncoder.selected < int(fill.audioEncoder.entries.size()));
  }
  catalogueToJson(result.profiles);
  return 0;
}
