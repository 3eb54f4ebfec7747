#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind::cli {

// A verb gets the words after its name and returns the exit status. Results
// go to stdout; a failure is one line on stderr and a non-zero status.
using VerbFunction = int (*)(const QStringList& args);

struct VerbRegistration {
  VerbRegistration(const char* name, const char* usage, VerbFunction function);
};

// Prints "ferrowind-cli: <message>" to stderr and returns 1.
int fail(const QString& message);
// Writes text to stdout (UTF-8).
void printOut(const QString& text);
void printErr(const QString& text);

}  // namespace ferrowind::cli
