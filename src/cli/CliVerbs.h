#pragma once

#include "cli/OptionTable.h"

#include <QString>
#include <QStringList>

namespace ferrowind::cli {

// A verb gets the words after its name and returns the exit status. Results
// go to stdout; a failure is one line on stderr and a non-zero status. Before
// a verb runs, its words have been checked against its entry in the option
// table, and "VERB --help" has been answered from it.
using VerbFunction = int (*)(const QStringList& args);
// A verb that reads its words as the table sorted them.
using ParsedVerbFunction = int (*)(const ParsedOptions& options);

struct VerbRegistration {
  VerbRegistration(const char* name, VerbFunction function);
  VerbRegistration(const char* name, ParsedVerbFunction function);
};

// Prints "ferrowind-cli: <message>" to stderr and returns 1.
int fail(const QString& message);
// Writes text to stdout (UTF-8).
void printOut(const QString& text);
void printErr(const QString& text);

}  // namespace ferrowind::cli
