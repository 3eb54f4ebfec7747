/*
 * Prints a format catalogue as JSON on stdout, taken from the one path operand or, without one,
 * from format.dat in the data folder; a second operand or a catalogue that does not load ends in
 * status 1.
 */
#include "cli/CliVerbs.h"
#include "common/ProgramLayout.h"
#include "profiles/CatalogueJson.h"
#include "profiles/FormatCatalogue.h"

namespace {

int runCatalogueVerb(const ferrowind::cli::ParsedOptions& options) {
  using namespace ferrowind;
  const QStringList& args = options.operands;
  if (args.size() > 1) return cli::fail(cli::usageLines(QStringLiteral("catalogue")));
  const QString path = args.isEmpty() ? dataFolder() + QStringLiteral("format.dat") : args.front();
  const CatalogueLoadResult catalogue = loadCatalogue(path);
  if (!catalogue.ok) return cli::fail(catalogue.error);
  cli::printOut(QString::fromUtf8(catalogueToJson(catalogue.profiles)));
  return 0;
}

}  // namespace

static ferrowind::cli::VerbRegistration kCatalogue("catalogue", &runCatalogueVerb);
