#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind {

// Splits an option text into words the way a command line does: blanks
// separate words, double quotes group blanks into a word and are dropped, ""
// is an empty word. A quote left open runs to the end of the text. Nothing
// else is special: no escapes, no variables, no globbing.
QStringList splitOptionWords(const QString& text);

}  // namespace ferrowind
