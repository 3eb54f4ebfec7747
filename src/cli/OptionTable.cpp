/*
 * Holds the table of verbs and options, and derives from it both the usage texts and the checks on
 * the words a user types. Parsing looks each option word up in the verb's row and sorts the rest
 * into operands, so a new option needs only a new row to be accepted and listed. The rows live as
 * long as the program, which is why lookups can hand out plain pointers into them. No row lists
 * "--help", so asksForHelp() has to be consulted before parseOptions(), which would refuse the
 * word.
 */
#include "cli/OptionTable.h"

#include "common/ProgramVersion.h"

namespace ferrowind::cli {
namespace {

const QString kProgram = QStringLiteral("ferrowind-cli");

// Made on first use, so that no static initialiser elsewhere depends on its order.
const std::vector<VerbSpec>& table() {
  // An option row reads name, value word, help, repeatable. A nullptr value makes it a switch that
  // consumes no further word, and a trailing true, as on --title and --set, lets it come more than
  // once. Summaries start in lower case without a full stop, because verbUsage() adds both.
  static const std::vector<VerbSpec> verbs = {
    {"catalogue", {"[FORMAT.dat]"}, "prints the profiles of a catalogue (the program's own by default) as JSON", {}},
    {"convert",
     {"FILE... --profile N", "--dvd SOURCE --profile N"},
     "converts files, or the titles of a DVD, with a profile",
     {
         {"--profile", "N", "the output profile, a number that \"catalogue\" lists (required)"},
         {"--output", "DIR", "the folder the converted files go to (the output folder of the settings by default)"},
         {"--batch", "N", "how many conversions run at once, 0 (Auto) to 10"},
         {"--merge", nullptr, "joins every source into one output file"},
         {"--stall-limit", "S", "seconds without progress after which a conversion is told as not responding (60)"},
         {"--resume", nullptr, "continues the unfinished conversion of these sources into the output folder"},
         {"--segment-threshold", "S",
          "seconds from which a conversion is cut into pieces encoded apart, which a later --resume keeps (120)"},
         {"--dvd", "SOURCE", "converts the titles of a DVD drive, folder or ISO image"},
         {"--main-movie", nullptr, "loads the DVD's main movie only"},
         {"--episodes", nullptr, "loads the DVD's episodes: the titles a play all plays, or the titles of like length"},
         {"--min-length", "SECONDS", "leaves out titles shorter than this when all titles are loaded (0)"},
         {"--title", "N", "converts this DVD title (repeat for more); the longest title otherwise", true},
         {"--chapters", "A-B", "converts the chapters A to B of each DVD title"},
         {"--set", "FIELD=VALUE", "sets a field of every item before it converts (repeat for more)", true},
         {"--emit-jobs", "JOBDIR", "converts nothing: writes one job a task into JOBDIR (a long task: one a piece, its sound and a join), with jobs.txt for GNU parallel, join.txt to run after it and slurm.sh for a Slurm array"},
     }},
    {"dvd",
     {"SOURCE"},
     "prints the titles of a DVD drive, folder or ISO image as JSON",
     {
         {"--load", nullptr, "prints the items loading the DVD makes instead"},
         {"--main-movie", nullptr, "with --load: the main movie only"},
         {"--episodes", nullptr, "with --load: the episodes only"},
         {"--min-length", "SECONDS", "with --load: leaves out titles shorter than this (0)"},
         {"--profile", "N", "with --load: the profile the items take"},
     }},
    {"effects",
     {"IN OUT [NAME=VALUE...]"},
     "runs the picture effects on a picture file (OUT ends in .bmp or .png)",
     {
         {"--seed", "N", "makes the random parts of the effects repeatable"},
         {"--oldfilm", "CLIP", "the clip the old-film effect draws from"},
     }},
    {"info", {"FILE"}, "prints what the prober sees in a media file as JSON", {}},
    {"jobs", {"JOBDIR"}, "prints which jobs of a job folder are done, running and left", {}},
    {"options",
     {"ITEM.json"},
     "prints the transcoder options converting an item would use, as JSON; writes nothing",
     {
         {"--context", "CONTEXT.json", "the output folder, norm, merge and processors the options are built for"},
     }},
    {"probe",
     {"FILE..."},
     "prints the items adding these files would make, as JSON",
     {
         {"--catalogue", "FORMAT.dat", "the catalogue the profile comes from"},
         {"--profile", "N", "the profile the items take (the current profile by default)"},
     }},
    {"run-job",
     {"JOB.json"},
     "runs one job that convert --emit-jobs wrote; does nothing when it is done already",
     {}},
    {"snapshot",
     {"SOURCE OUT.jpg|OUT.bmp --at SECONDS"},
     "saves the picture the player shows at a time",
     {
         {"--at", "SECONDS", "the time from the start (required)"},
         {"--aspect", "4:3|16:9", "corrects the picture to this aspect"},
     }},
    {"update",
     {"--check"},
     "checks for a newer version and prints the decision as JSON; downloads nothing",
     {
         {"--check", nullptr, "runs the check (required)"},
         {"--url", "URL", "the manifest address (the one of the settings by default)"},
     }},
  };
  return verbs;
}

// Compares the whole word, so neither a shortened "--prof" nor a joined "--profile=3" finds
// "--profile". The pointer leads into `verb` and is valid only as long as that is.
const OptionSpec* findOption(const VerbSpec& verb, const QString& word) {
  for (const OptionSpec& option : verb.options) {
    if (word == QLatin1String(option.name)) return &option;
  }
  return nullptr;
}

QString optionWords(const VerbSpec& verb) {
  QStringList names;
  for (const OptionSpec& option : verb.options) names << QString::fromLatin1(option.name);
  return names.join(QStringLiteral(", "));
}

QString formLine(const VerbSpec& verb, const char* form) {
  QString line = kProgram + QLatin1Char(' ') + QLatin1String(verb.name);
  // An empty form stands for a verb without operands and must not leave a double space before
  // "[OPTIONS]".
  if (*form) line += QLatin1Char(' ') + QLatin1String(form);
  if (!verb.options.empty()) line += QStringLiteral(" [OPTIONS]");
  return line;
}

}  // namespace

const std::vector<VerbSpec>& verbTable() { return table(); }

const VerbSpec* findVerb(const QString& name) {
  for (const VerbSpec& verb : table()) {
    if (name == QLatin1String(verb.name)) return &verb;
  }
  return nullptr;
}

QString programUsage() {
  QString text = QStringLiteral("usage: %1 VERB [ARGS...] [OPTIONS]\n"
                                "       %1 VERB --help\n"
                                "       %1 --version\n\n"
                                "Verbs:\n")
                     .arg(kProgram);
  for (const VerbSpec& verb : table()) {
    // A negative width pads on the right: "info" gets six spaces, so the summaries line up. A name
    // longer than ten characters would push its summary out of the column.
    text += QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(verb.name), -10).arg(QString::fromLatin1(verb.summary));
  }
  text += QStringLiteral("\n\"%1 VERB --help\" lists the options of a verb.\n").arg(kProgram);
  return text;
}

// Further forms are indented by seven spaces, the width of "usage: ", so the two forms of
// "convert" stand under each other. The text ends without a line break, and an unknown verb gives
// an empty string.
QString usageLines(const QString& verbName) {
  const VerbSpec* verb = findVerb(verbName);
  if (!verb) return QString();
  QString text;
  for (const char* form : verb->forms) {
    text += (text.isEmpty() ? QStringLiteral("usage: ") : QStringLiteral("\n       ")) + formLine(*verb, form);
  }
  return text;
}

// The usage lines are looked up again by name, so `verb` should be a row of the table; for another
// one they would be empty.
QString verbUsage(const VerbSpec& verb) {
  QString text = usageLines(QString::fromLatin1(verb.name)) + QStringLiteral("\n\n") +
                 QString::fromLatin1(verb.summary).left(1).toUpper() + QString::fromLatin1(verb.summary).mid(1) +
                 QStringLiteral(".\n");
  if (verb.options.empty()) return text + QStringLiteral("\nNo options.\n");
  text += QStringLiteral("\nOptions:\n");
  for (const OptionSpec& option : verb.options) {
    QString words = QString::fromLatin1(option.name);
    if (option.value) words += QLatin1Char(' ') + QLatin1String(option.value);
    // Pads the option and its value word to 24 characters; "--context CONTEXT.json" takes 22 of
    // them.
    text += QStringLiteral("  %1 %2\n").arg(words, -24).arg(QString::fromLatin1(option.help));
  }
  return text;
}

QString versionText() { return kProgram + QLatin1Char(' ') + QLatin1String(kProgramVersion) + QLatin1Char('\n'); }

// An absent option and a switch both give an empty string here, so switches are tested with has().
// After "--title 2 --title 3" this gives "3", while all() gives both. The emptiness test guards
// last(), which needs at least one element.
QString ParsedOptions::value(const char* option) const {
  const auto it = values.find(QString::fromLatin1(option));
  return it == values.end() || it->second.isEmpty() ? QString() : it->second.last();
}

QStringList ParsedOptions::all(const char* option) const {
  const auto it = values.find(QString::fromLatin1(option));
  return it == values.end() ? QStringList() : it->second;
}

// Walks the words once, from left to right, and stops at the first mistake. `error` must not be
// null, and it is written only on failure. For "a.mp4 --profile 3" the first word becomes an
// operand, the second is looked up, and the third is consumed as its value.
std::optional<ParsedOptions> parseOptions(const VerbSpec& verb, const QStringList& args, QString* error) {
  ParsedOptions parsed;
  const QString seeHelp = QStringLiteral(" (see \"%1 %2 --help\")").arg(kProgram, QLatin1String(verb.name));
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& word = args[i];
    // A single dash does not make an option, so "-h" would end up among the operands here. A bare
    // "--" does count as one and is refused as unknown.
    if (!word.startsWith(QLatin1String("--"))) {
      parsed.operands << word;
      continue;
    }
    const OptionSpec* option = findOption(verb, word);
    if (!option) {
      *error = verb.options.empty()
                   ? QStringLiteral("unknown option %1: %2 takes no options").arg(word, QLatin1String(verb.name))
                   : QStringLiteral("unknown option %1: the options of %2 are %3")
                         .arg(word, QLatin1String(verb.name), optionWords(verb));
      *error += seeHelp;
      return std::nullopt;
    }
    // Creates the entry when it is new. An entry still empty after a failure below goes away with
    // `parsed`, so callers see only options with at least one value.
    QStringList& values = parsed.values[word];
    if (!values.isEmpty() && !option->repeatable) {
      *error = QStringLiteral("%1 is given twice").arg(word) + seeHelp;
      return std::nullopt;
    }
    if (!option->value) {
      // The empty string marks the switch as given: has() finds its entry, and a second "--merge"
      // meets a list that is no longer empty.
      values << QString();
      continue;
    }
    if (i + 1 >= args.size()) {
      *error = QStringLiteral("%1 needs a value (%1 %2)").arg(word, QLatin1String(option->value)) + seeHelp;
      return std::nullopt;
    }
    // Takes the next word whatever it looks like, even one beginning with "--", and moves past it
    // so that the loop does not read it again.
    values << args[++i];
  }
  return parsed;
}

// Steps over values just as parseOptions() does, so "--output -h" names a folder and is no request
// for help. An unknown option is passed as a single word, which means "--bogus --help" still shows
// the help instead of an error.
bool asksForHelp(const VerbSpec& verb, const QStringList& args) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) return true;
    const OptionSpec* option = findOption(verb, args[i]);
    if (option && option->value) ++i;  // a value is never a request for help
  }
  return false;
}

}  // namespace ferrowind::cli
