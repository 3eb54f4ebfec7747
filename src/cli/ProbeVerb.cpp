#include "cli/CliVerbs.h"
#include "cli/ProfileArgument.h"
#include "common/ProgramLayout.h"
#include "profiles/FormatCatalogue.h"
#include "media/addvideo/AddVideoFiles.h"
#include "dvdtitles/DvdTitleTracks.h"
#include "sources/ItemJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace ferrowind;
using namespace ferrowind::cli;

// probe FILE... [--catalogue FORMAT.dat] [--profile N]: the items that adding
// these files to an empty list builds, as a JSON array. Skipped files are
// named on stderr; the status is 1 when files were given but none was added.
int runProbeVerb(const ParsedOptions& options) {
  const QStringList& files = options.operands;
  const QString cataloguePath =
      options.has("--catalogue") ? options.value("--catalogue") : dataFolder() + QStringLiteral("format.dat");
  const QString profileText = options.value("--profile");
  if (files.isEmpty()) return fail(usageLines(QStringLiteral("probe")));

  CatalogueLoadResult catalogue = loadCatalogue(cataloguePath);
  if (!catalogue.ok) return fail(cataloguePath + QStringLiteral(": ") + catalogue.error);
  const int profileCount = int(catalogue.profiles.size());
  const std::optional<int> profileIndex = cli::profileFromArgument(profileText, profileCount);
  if (!profileIndex) return fail(cli::profileArgumentError(profileCount));

  ItemList items;
  const AddFilesResult result = addVideoFiles(items, files, catalogue.profiles, *profileIndex, {}, Thumbnail::Skip);
  for (const SkippedFile& skipped : result.skipped) {
    QString line = QStringLiteral("ferrowind-cli: skipped %1: %2").arg(skipped.path, fileSkipText(skipped.reason));
    if (!skipped.detail.isEmpty()) line += QStringLiteral(" (") + skipped.detail + QStringLiteral(")");
    printErr(line + QLatin1Char('\n'));
  }
  QJsonArray array;
  // Beside the record, every track the file carries, which the track numbers count.
  for (const auto& item : items) {
    QJsonObject json = itemToJson(*item);
    json.insert(QStringLiteral("SourceTracks"), sourceTracksToJson(itemSourceTracks(*item)));
    array.append(json);
  }
  printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
  return result.added > 0 ? 0 : 1;
}

static ferrowind::cli::VerbRegistration kProbe("probe", &runProbeVerb);

}  // namespace
