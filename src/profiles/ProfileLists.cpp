#include "profiles/ProfileLists.h"

namespace ferrowind {
namespace {

constexpr QChar kDelimiter = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');

// Control characters count as white space, as they do for the string lists
// whose delimited text the catalogue follows.
bool isBlank(QChar c) { return c.unicode() <= 0x20; }

// Reads a quoted entry starting at the opening quote; `pos` ends after the
// closing quote, or at the end when the quote is never closed.
QString readQuoted(const QString& text, qsizetype& pos) {
  QString entry;
  ++pos;
  while (pos < text.size()) {
    const QChar c = text[pos++];
    if (c != kQuote) {
      entry += c;
    } else if (pos < text.size() && text[pos] == kQuote) {
      entry += kQuote;
      ++pos;
    } else {
      break;
    }
  }
  return entry;
}

}  // namespace

QStringList splitProfileList(const QString& text) {
  QStringList entries;
  qsizetype pos = 0;
  const qsizetype size = text.size();
  while (pos < size && isBlank(text[pos])) ++pos;
  while (pos < size) {
    if (text[pos] == kQuote) {
      entries += readQuoted(text, pos);
    } else {
      const qsizetype start = pos;
      while (pos < size && !isBlank(text[pos]) && text[pos] != kDelimiter) ++pos;
      entries += text.mid(start, pos - start);
    }
    while (pos < size && isBlank(text[pos])) ++pos;
    if (pos < size && text[pos] == kDelimiter) {
      if (pos + 1 == size) entries += QString();
      ++pos;
      while (pos < size && isBlank(text[pos])) ++pos;
    }
  }
  return entries;
}

}  // namespace ferrowind
