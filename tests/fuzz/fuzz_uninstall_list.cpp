// Uninstall.txt as the uninstaller finds it: lines, header, entry kinds and
// the folder chains of "<SDIR>" entries, without removing anything.
#include "uninstaller/RemovalSteps.h"
#include "uninstaller/UninstallList.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace ferrowind::uninstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines = splitListLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  hasListHeader(lines);
  for (const QString& line : lines) {
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
    const UninstallEntry entry = classifyLine(line);
    if (!isRemovablePath(entry.path) || entry.kind != EntryKind::FolderWithParents) continue;
    // The chain starts at the folder and climbs one parent at a time, never
    // past the root and never to a relative path.
    const QStringList chain = folderChain(entry.path);
    FUZZ_CHECK(!chain.isEmpty() && chain.first() == entry.path);
    for (qsizetype i = 1; i < chain.size(); ++i) {
      FUZZ_CHECK(chain[i].startsWith(QLatin1Char('/')) && chain[i].size() < chain[i - 1].size());
      FUZZ_CHECK(chain[i - 1].startsWith(chain[i] + QLatin1Char('/')));
    }
  }
  return 0;
}
