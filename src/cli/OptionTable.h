#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace ferrowind::cli {

// One option of a verb: a switch ("--merge") or an option with a value
// ("--profile N").
struct OptionSpec {
  const char* name;
  const char* value;  // what the value is, as the usage shows it; nullptr for a switch
  const char* help;
  bool repeatable = false;
};

// A verb as its usage shows it: the operand forms it takes, one line saying
// what it does, and its options.
struct VerbSpec {
  const char* name;
  std::vector<const char*> forms;  // operands, one form a line ("FILE...")
  const char* summary;
  std::vector<OptionSpec> options;
};

// Every verb of ferrowind-cli, in the order the usage lists them. The usage
// texts, the option checks and the shell completion all come from here.
const std::vector<VerbSpec>& verbTable();
const VerbSpec* findVerb(const QString& name);

// ferrowind-cli --help: every verb with its line.
QString programUsage();
// VERB --help: the forms and every option with its help.
QString verbUsage(const VerbSpec& verb);
// "usage: ferrowind-cli VERB FORM [OPTIONS]", one line a form, for failures.
QString usageLines(const QString& verbName);
// ferrowind-cli --version.
QString versionText();

// The words after the verb, sorted by the verb's table: options with their
// values, and the operands in order. A word is an option when it begins
// with "--"; anything else (a file named "-x.mp4" too) is an operand.
struct ParsedOptions {
  std::map<QString, QStringList> values;  // a switch holds one empty value
  QStringList operands;

  bool has(const char* option) const { return values.count(QString::fromLatin1(option)) > 0; }
  QString value(const char* option) const;  // the last one given; empty when absent
  QStringList all(const char* option) const;
};

// Null with `error` set when a word is no option of the verb (the message
// names the verb's options), a value is missing, or an option that is not
// repeatable comes twice.
std::optional<ParsedOptions> parseOptions(const VerbSpec& verb, const QStringList& args, QString* error);
// True when the words ask for the verb's help ("--help" or "-h" where an
// option may stand).
bool asksForHelp(const VerbSpec& verb, const QStringList& args);

}  // namespace ferrowind::cli
