#include "cli/CliVerbs.h"
#include "common/ProgramFolder.h"
#include "common/ProgramLayout.h"
#include "common/ProgramVersion.h"
#include "settings/AppSettings.h"
#include "update/UpdateTexts.h"
#include "updatefetch/UpdateCheck.h"

#include <QJsonDocument>

namespace {

// Runs the program's update check and prints what it found as JSON; nothing
// is downloaded or opened. A check that could not be completed also says so
// on stderr with the program's message and ends with status 1.
int runUpdateVerb(const QStringList& args) {
  using namespace ferrowind;
  const QString usage = QStringLiteral("usage: update --check [--url URL]");
  bool check = false;
  QString address;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--check") && !check) {
      check = true;
    } else if (args[i] == QLatin1String("--url") && i + 1 < args.size() && address.isEmpty()) {
      address = args[++i];
    } else {
      return cli::fail(usage);
    }
  }
  if (!check) return cli::fail(usage);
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

static ferrowind::cli::VerbRegistration kUpdate("update", "update --check [--url URL]", &runUpdateVerb);
