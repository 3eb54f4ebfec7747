#include "cli/CliVerbs.h"
#include "common/ProgramFolder.h"
#include "common/ProgramLayout.h"
#include "common/ProgramVersion.h"
#include "settings/AppSettings.h"
#include "update/UpdateTexts.h"
#include "media/updatefetch/UpdateCheck.h"

#include <QJsonDocument>

namespace {

// Runs the program's update check and prints what it found as JSON; nothing
// is downloaded or opened. A check that could not be completed also says so
// on stderr with the program's message and ends with status 1.
int runUpdateVerb(const ferrowind::cli::ParsedOptions& options) {
  using namespace ferrowind;
  if (!options.has("--check") || !options.operands.isEmpty()) return cli::fail(cli::usageLines(QStringLiteral("update")));
  QString address = options.value("--url");
  if (isSystemInstall()) return cli::fail(QStringLiteral("this installation is updated by the system's package manager"));
  if (address.isEmpty()) address = settings::updateUrl();

  const QString current = QString::fromLatin1(kProgramVersion);
  const UpdateCheck result = checkForUpdate(QUrl(address), versionNumber(current), programFolder());
  const UpdateDecision& decision = result.decision;
  const QJsonObject report = decisionReport(decision, address, current, result.fetchError.isEmpty());
  cli::printOut(QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented)));
  switch (decision.outcome) {
    case UpdateOutcome::NetworkFailure: {
      QString text = QString::fromLatin1(updatetext::kNetworkFailure);
      if (!result.fetchError.isEmpty()) text += QStringLiteral(" (") + result.fetchError + QStringLiteral(")");
      return cli::fail(text);
    }
    case UpdateOutcome::ServerUnavailable:
      return cli::fail(QString::fromLatin1(updatetext::kServerUnavailable));
    default:
      return 0;
  }
}

}  // namespace

static ferrowind::cli::VerbRegistration kUpdate("update", &runUpdateVerb);
