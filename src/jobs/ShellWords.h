#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind {

// A word a POSIX shell reads back as exactly `word`: left as it is when it
// holds only characters no shell treats specially, else in single quotes.
QString shellQuoted(const QString& word);
// Words joined into one command line, each quoted as needed.
QString shellCommandLine(const QStringList& words);

}  // namespace ferrowind
