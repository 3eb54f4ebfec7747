#include "cli/CliVerbs.h"
#include "common/ProgramLayout.h"
#include "profiles/CatalogueJson.h"
#include "profiles/FormatCatalogue.h"

namespace {

int runCatalogueVerb(const QStringList& args) {
  using namespace ferrowind;
  if (args.size() > 1) return cli::fail(QStringLiteral("usage: catalogue [FORMAT.dat]"));
  const QString path = args.isEmpty() ? dataFolder() + QStringLiteral("format.dat") : args.front();
  const CatalogueLoadResult catalogue = loadCatalogue(path);
  if (!catalogue.ok) return cli::fail(catalogue.error);
  cli::printOut(QString::fromUtf8(catalogueToJson(catalogue.profiles)));
  return 0;
}

}  // namespace

static ferrowind::cli::VerbRegistration kCatalogue("catalogue", "catalogue [FORMAT.dat]", &runCatalogueVerb);
