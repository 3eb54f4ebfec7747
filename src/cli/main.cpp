#include "cli/CliVerbs.h"
#include "settings/AppSettings.h"

#include <QCoreApplication>
#include <QTextStream>

#include <clocale>
#include <cstdio>
#include <map>

extern "C" {
#include <libavutil/log.h>
}

namespace ferrowind::cli {
namespace {

// A verb runs with its words as they came or as the table sorted them.
struct Verb {
  VerbFunction plain = nullptr;
  ParsedVerbFunction parsed = nullptr;
};

std::map<QString, Verb>& verbs() {
  // Created on first use, because registrations in other source files may run before this file's
  // own statics are initialised.
  static std::map<QString, Verb> table;
  return table;
}

// A usage mistake: what was wrong (a line of its own), then the usage when
// given, and the status 2.
int usageError(const QString& message, const QString& usage) {
  printErr(QStringLiteral("ferrowind-cli: %1\n").arg(message) + usage);
  return 2;
}

int runVerb(const QString& name, const QStringList& args) {
  const VerbSpec* spec = findVerb(name);
  const auto it = verbs().find(name);
  if (!spec || it == verbs().end()) return usageError(QStringLiteral("unknown verb \"%1\"").arg(name), programUsage());
  if (asksForHelp(*spec, args)) {
    printOut(verbUsage(*spec));
    return 0;
  }
  QString error;
  const std::optional<ParsedOptions> parsed = parseOptions(*spec, args, &error);
  if (!parsed) return usageError(error, QString());
  return it->second.parsed ? it->second.parsed(*parsed) : it->second.plain(args);
}

}  // namespace

VerbRegistration::VerbRegistration(const char* name, VerbFunction function) {
  verbs()[QString::fromUtf8(name)] = Verb{function, nullptr};
}

VerbRegistration::VerbRegistration(const char* name, ParsedVerbFunction function) {
  verbs()[QString::fromUtf8(name)] = Verb{nullptr, function};
}

int fail(const QString& message) {
  printErr(QStringLiteral("ferrowind-cli: %1\n").arg(message));
  return 1;
}

void printOut(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
}

void printErr(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

}  // namespace ferrowind::cli

int main(int argc, char** argv) {
  using namespace ferrowind::cli;
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  // Every verb says what went wrong in its own lines; the media libraries'
  // own log lines ("moov atom not found") would mix with them.
  av_log_set_level(AV_LOG_QUIET);
  // A settings file that cannot be read or saved is told once, with its place.
  ferrowind::settings::setProblemHandler([](const ferrowind::settings::SettingsProblem& problem) {
    printErr(QStringLiteral("ferrowind-cli: %1\n").arg(ferrowind::settings::problemText(problem)));
  });
  QStringList args = app.arguments();
  args.removeFirst();
  if (args.isEmpty()) {
    printErr(programUsage());
    return 2;
  }
  const QString first = args.takeFirst();
  if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
    printOut(programUsage());
    return 0;
  }
  if (first == QLatin1String("--version")) {
    printOut(versionText());
    return 0;
  }
  if (first.startsWith(QLatin1Char('-'))) {
    return usageError(QStringLiteral("unknown option %1: before a verb only --help and --version are understood").arg(first),
                      programUsage());
  }
  return runVerb(first, args);
}
