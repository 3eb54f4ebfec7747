/*
 * Quotes words for a POSIX shell and joins them with single spaces into a command line.
 */
#include "jobs/ShellWords.h"

#include <algorithm>

namespace ferrowind {

QString shellQuoted(const QString& word) {
  // An empty word counts as not plain and becomes '', since it would otherwise vanish from the
  // line.
  const bool plain = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("/._-+,:=@%").contains(c);
  });
  if (plain) return word;
  QString quoted = word;
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // reopens them: it's becomes 'it'\''s'.
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString shellCommandLine(const QStringList& words) {
  QStringList quoted;
  for (const QString& word : words) quoted << shellQuoted(word);
  return quoted.join(QLatin1Char(' '));
}

}  // namespace ferrowind
