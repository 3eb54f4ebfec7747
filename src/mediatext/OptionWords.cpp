/*
 * Cuts text into words in one pass, carrying the open word and two flags.
 */
#include "mediatext/OptionWords.h"

namespace ferrowind {

QStringList splitOptionWords(const QString& text) {
  QStringList words;
  QString word;
  bool inWord = false;
  bool quoted = false;
  for (const QChar c : text) {
    if (c == u'"') {
      quoted = !quoted;
      // A quote opens a word even without characters, which is how "" survives as an empty word.
      inWord = true;
    } else if (!quoted && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words << word;
  return words;
}

}  // namespace ferrowind
