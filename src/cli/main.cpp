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

struct Verb {
  const char* usage;
  VerbFunction function;
};

std::map<QString, Verb>& verbs() {
  static std::map<QString, Verb> table;
  return table;
}

int printUsage() {
  QString text = QStringLiteral("usage: ferrowind-cli VERB [ARGS...]\n");
  for (const auto& [name, verb] : verbs()) text += QStringLiteral("  %1\n").arg(QString::fromUtf8(verb.usage));
  printErr(text);
  return 2;
}

}  // namespace

VerbRegistration::VerbRegistration(const char* name, const char* usage, VerbFunction function) {
  verbs()[QString::fromUtf8(name)] = Verb{usage, function};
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
  if (args.isEmpty()) return printUsage();
  const QString name = args.takeFirst();
  const auto it = verbs().find(name);
  if (it == verbs().end()) {
    fail(QStringLiteral("unknown verb \"%1\"").arg(name));
    return printUsage();
  }
  return it->second.function(args);
}
