// The update manifest as the server sends it: whatever it says, a download it
// allows lands inside the program folder, over HTTPS.
#include "update/UpdateDecision.h"

#include "FuzzCheck.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

using namespace ferrowind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString folder = QStringLiteral("/opt/ferrowind/");
  const UpdateDecision decision =
      decideUpdate(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), 6.1, folder);
  if (decision.outcome != UpdateOutcome::Download) FUZZ_CHECK(decision.downloads.empty());
  for (const DownloadTarget& target : decision.downloads) {
    FUZZ_CHECK(target.address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
    FUZZ_CHECK(target.path.startsWith(folder) && target.path.size() > folder.size());
    FUZZ_CHECK(QDir::cleanPath(target.path) == target.path);
    FUZZ_CHECK(!target.path.split(QLatin1Char('/')).contains(QLatin1String("..")));
  }
  return 0;
}
