// Option texts as the catalogue and the items carry them: split words never
// hold a quote, and the words written back quoted split to the same words.
#include "mediatext/OptionWords.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace ferrowind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList words = splitOptionWords(text);
  QString quoted;
  for (const QString& word : words) {
    FUZZ_CHECK(!word.contains(QLatin1Char('"')));
    quoted += QStringLiteral(" \"") + word + QLatin1Char('"');
  }
  FUZZ_CHECK(splitOptionWords(quoted) == words);
  return 0;
}
