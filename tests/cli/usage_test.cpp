// ferrowind-cli's usage, option checks, shell completion and manual page, all
// of which come from its one option table; and where it finds its files.
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built program and compares its exit status and both output streams. The help text
// serves as the reference: listedVerbs and listedOptions pick the words out of it, and the tests
// look for those words in each verb's own help, the manual page and the bash completion. An option
// added to the help therefore has to reach the page and the completion too. The last test copies
// the program into a temporary prefix and gives it a home folder of its own.
const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

struct CliRun {
  // Stays -1 when the program does not start, crashes or runs past the time limit, so it matches
  // none of the expected codes.
  int status = -1;
  QString out;
  QString err;
};

// Blocks until the child ends, which is enough here because nothing in this process has to serve
// it. A child still running after 60 seconds is killed when the QProcess is destroyed on return.
CliRun run(const QString& program, const QStringList& args, const QProcessEnvironment& environment =
                                                             QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, args);
  CliRun result;
  if (!process.waitForFinished(60000)) return result;
  result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

// The verbs "--help" lists.
QStringList listedVerbs(const QString& help) {
  QStringList verbs;
  // Indented lines before the heading are passed over until this is set.
  bool inVerbs = false;
  for (const QString& line : help.split('\n')) {
    if (line == "Verbs:") {
      inVerbs = true;
    } else if (inVerbs && line.startsWith("  ")) {
      // Keeps the first word only: a line "  convert FILE" would give "convert".
      verbs << line.trimmed().section(' ', 0, 0);
    } else if (inVerbs) {
      // The first line without the two-space indent ends the list, so indented lines of a later
      // section are not taken for verbs.
      break;
    }
  }
  return verbs;
}

// Takes the lines that begin with exactly two spaces and a double dash, and keeps the first word,
// so a value name after the option is dropped.
QStringList listedOptions(const QString& verbHelp) {
  QStringList options;
  for (const QString& line : verbHelp.split('\n')) {
    if (line.startsWith("  --")) options << line.trimmed().section(' ', 0, 0);
  }
  return options;
}

// A file that cannot be opened reads as empty text, so callers have to check for that.
QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(CliUsage, HelpAndVersionComeFromTheTableAndEveryVerbHasItsOwnHelp) {
  const CliRun help = run(kCli, {"--help"});
  ASSERT_EQ(help.status, 0) << help.err.toStdString();
  EXPECT_TRUE(help.out.startsWith("usage: ferrowind-cli VERB")) << help.out.toStdString();
  const QStringList verbs = listedVerbs(help.out);
  // The comparison covers order as well as content, so a new verb must be added here in its place.
  EXPECT_EQ(verbs, (QStringList{"catalogue", "convert", "dvd", "effects", "info", "jobs", "options", "probe", "run-job",
                                "snapshot", "update"}));
  EXPECT_EQ(run(kCli, {"-h"}).out, help.out);

  const CliRun version = run(kCli, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "ferrowind-cli 6.1\n");

  // Without a verb the usage goes to stderr, as a mistake.
  const CliRun bare = run(kCli, {});
  // Status 2 marks a mistake in the command line; work that was understood but failed ends with 1.
  EXPECT_EQ(bare.status, 2);
  EXPECT_TRUE(bare.out.isEmpty());
  EXPECT_EQ(bare.err, help.out);

  for (const QString& verb : verbs) {
    for (const char* word : {"--help", "-h"}) {
      const CliRun verbHelp = run(kCli, {verb, word});
      EXPECT_EQ(verbHelp.status, 0) << verb.toStdString();
      EXPECT_TRUE(verbHelp.out.startsWith("usage: ferrowind-cli " + verb)) << verbHelp.out.toStdString();
      EXPECT_TRUE(verbHelp.err.isEmpty()) << verbHelp.err.toStdString();
    }
  }
  // A value that looks like --help is a value, not a request for help.
  const CliRun valued = run(kCli, {"probe", "--profile", "--help"});
  // No file is named either, so the run must fail, but which error it gives is left open.
  EXPECT_NE(valued.status, 0);
  EXPECT_FALSE(valued.out.startsWith("usage:"));
}

TEST(CliUsage, MistakesEndWithStatusTwoInOneLineThatNamesTheRealOptions) {
  // Each text is only searched for within the error, so it may be a part of the full message, as
  // in the dvd case.
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {
      {{"convert", "a.mp4", "--profil", "3"},
       "unknown option --profil: the options of convert are --profile, --output, --batch, --merge, --stall-limit, --resume, "
       "--segment-threshold, --dvd, "
       "--main-movie, --episodes, --min-length, --title, --chapters, --set, --emit-jobs (see \"ferrowind-cli convert --help\")"},
      {{"info", "a.mp4", "--json"}, "unknown option --json: info takes no options"},
      {{"dvd", "/dev/sr0", "--title", "1"}, "the options of dvd are --load, --main-movie, --episodes, --min-length, --profile"},
      {{"probe", "a.mp4", "--profile"}, "--profile needs a value (--profile N)"},
      {{"update", "--check", "--check"}, "--check is given twice"},
      {{"--verbose", "info"}, "unknown option --verbose: before a verb only --help and --version"},
  };
  for (const auto& c : cases) {
    const CliRun result = run(kCli, c.args);
    EXPECT_EQ(result.status, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.startsWith("ferrowind-cli: ")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << result.err.toStdString();
    // The mistake made before any verb is exempt from the one-line rule.
    if (c.args.front() != "--verbose") {
      EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    }
  }
  // Kept out of the table because its message is followed by the usage, which takes more than one
  // line.
  const CliRun verb = run(kCli, {"convrt"});
  EXPECT_EQ(verb.status, 2);
  EXPECT_TRUE(verb.err.startsWith("ferrowind-cli: unknown verb \"convrt\"\nusage: ferrowind-cli VERB"))
      << verb.err.toStdString();
  // A file whose name begins with one dash is a file.
  const CliRun dashed = run(kCli, {"info", "-y.mp4"});
  // Status 1 rather than 2 shows that the name got past the option check.
  EXPECT_EQ(dashed.status, 1);
  EXPECT_FALSE(dashed.err.contains("unknown option")) << dashed.err.toStdString();
}

TEST(CliUsage, TheManualPageAndTheShellCompletionKnowEveryVerbAndOption) {
  const QString page = readText(QStringLiteral(FERROWIND_SOURCE_DIR "/packaging/man/ferrowind-cli.1"));
  ASSERT_FALSE(page.isEmpty());
  const QString completion = QStringLiteral(FERROWIND_SOURCE_DIR "/packaging/ferrowind-cli.bash-completion");
  ASSERT_TRUE(QFile::exists(completion));
  // Completion as bash runs it: the words so far, then the candidates.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Put first, so that a script calling ferrowind-cli by name gets this build and not an installed
  // one.
  environment.insert("PATH", QStringLiteral(FERROWIND_APP_DIR ":") + environment.value("PATH"));
  const auto complete = [&](const QStringList& words) {
    QString script = QStringLiteral("source '%1'; COMP_WORDS=(").arg(completion);
    // The quotes keep an empty word as an array element of its own. A word containing an
    // apostrophe would break the script.
    for (const QString& word : words) script += QStringLiteral(" '%1'").arg(word);
    // The cursor is on the last word: for "ferrowind-cli" and "con" COMP_CWORD is 1.
    script += QStringLiteral("); COMP_CWORD=%1; _ferrowind_cli; printf '%s\\n' \"${COMPREPLY[@]}\"").arg(words.size() - 1);
    const CliRun result = run("bash", {"-c", script}, environment);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // With no candidates printf still prints one empty line; skipping empty parts turns that into
    // an empty list.
    return result.out.split('\n', Qt::SkipEmptyParts);
  };

  const QStringList verbs = listedVerbs(run(kCli, {"--help"}).out);
  // Without verbs the loop below would check nothing and still pass.
  ASSERT_FALSE(verbs.isEmpty());
  EXPECT_EQ(complete({"ferrowind-cli", ""}), verbs + QStringList({"--help", "--version"}));
  EXPECT_EQ(complete({"ferrowind-cli", "con"}), QStringList{"convert"});
  for (const QString& verb : verbs) {
    EXPECT_TRUE(page.contains(".SS \"" + verb)) << verb.toStdString();
    const QStringList options = listedOptions(run(kCli, {verb, "--help"}).out);
    for (const QString& option : options) {
      // replace() changes the string it is called on, hence the copy. The page writes dashes
      // escaped, so --min-length is looked up as \-\-min\-length.
      QString escaped = option;
      EXPECT_TRUE(page.contains(escaped.replace("-", "\\-"))) << verb.toStdString() << " " << option.toStdString();
    }
    // Candidates must come in the order of the help, with --help added last.
    EXPECT_EQ(complete({"ferrowind-cli", verb, "--"}), options + QStringList({"--help"})) << verb.toStdString();
  }
  // After an option that takes a value, no option is offered.
  EXPECT_TRUE(complete({"ferrowind-cli", "convert", "--profile", ""}).isEmpty());
}

TEST(CliLayout, AnInstalledCommandLineFindsItsDataBesideItsPrefix) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString prefix = dir.path() + "/usr/";
  ASSERT_TRUE(QDir().mkpath(prefix + "bin") && QDir().mkpath(prefix + "share/ferrowind"));
  // QFile::copy carries the permissions over, so the copy can be executed.
  ASSERT_TRUE(QFile::copy(kCli, prefix + "bin/ferrowind-cli"));
  ASSERT_TRUE(QFile::copy(FERROWIND_APP_DIR "/format.dat", prefix + "share/ferrowind/format.dat"));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", dir.path() + "/home");
  // A value set in the tester's environment would take the place of .config under HOME, and the
  // settings file written below would not be the one looked for.
  environment.remove("XDG_CONFIG_HOME");

  const CliRun catalogue = run(prefix + "bin/ferrowind-cli", {"catalogue"}, environment);
  ASSERT_EQ(catalogue.status, 0) << catalogue.err.toStdString();
  EXPECT_TRUE(QJsonDocument::fromJson(catalogue.out.toUtf8()).isArray());
  // The package manager updates an installed program.
  const CliRun update = run(prefix + "bin/ferrowind-cli", {"update", "--check"}, environment);
  EXPECT_EQ(update.status, 1);
  EXPECT_EQ(update.err, "ferrowind-cli: this installation is updated by the system's package manager\n");
  // Settings are read from the user's config folder: one that cannot be read is told once, with its place.
  const QString settings = dir.path() + "/home/.config/ferrowind/Se001.ini";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
  // The file is 5,242,880 bytes of the letter x, and the test counts on the program refusing to
  // read it.
  ASSERT_TRUE(testmedia::writeFile(settings, QByteArray(5 * 1024 * 1024, 'x')));
  const CliRun probe = run(prefix + "bin/ferrowind-cli", {"probe", dir.path() + "/missing.mp4"}, environment);
  // The missing media file is enough for this status; the message count below is what tests the
  // settings.
  EXPECT_EQ(probe.status, 1);
  EXPECT_EQ(probe.err.count("The settings cannot be read from " + settings), 1) << probe.err.toStdString();
  // The unreadable settings must not lead the program to write a file beside itself.
  EXPECT_FALSE(QFile::exists(prefix + "bin/Se001.ini"));
}
