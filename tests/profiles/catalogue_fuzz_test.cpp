// Throws damaged catalogues at the parser: it must answer every one, with
// profiles or with an error, and never crash or hang.
#include "profiles/FormatCatalogue.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace ferrowind;

namespace {

QByteArray shippedBytes() {
  QFile file(QStringLiteral(FERROWIND_SOURCE_DIR "/data/format.dat"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void expectAnswered(const QByteArray& bytes) {
  const CatalogueLoadResult result = parseCatalogue(bytes);
  if (result.ok) {
    EXPECT_FALSE(result.profiles.empty());
    EXPECT_TRUE(result.error.isEmpty());
  } else {
    EXPECT_TRUE(result.profiles.empty());
    EXPECT_FALSE(result.error.isEmpty());
  }
}

}  // namespace

TEST(CatalogueFuzz, EveryPrefixOfTheShippedFileIsAnswered) {
  const QByteArray bytes = shippedBytes();
  ASSERT_FALSE(bytes.isEmpty());
  // Every byte of the first records, then every line boundary of the rest
  // (every byte of a 100 KB file would take minutes for nothing new).
  const qsizetype bytewise = std::min<qsizetype>(bytes.size(), 4000);
  for (qsizetype n = 0; n <= bytewise; ++n) expectAnswered(bytes.left(n));
  int failures = 0;
  for (qsizetype n = bytewise; n + 1 < bytes.size(); ++n) {
    if (bytes[n] != '\n') continue;
    const CatalogueLoadResult result = parseCatalogue(bytes.left(n + 1));
    EXPECT_FALSE(result.ok) << "a prefix without the end line loaded, " << n;
    failures += result.ok ? 0 : 1;
  }
  EXPECT_GT(failures, 1000);
  EXPECT_TRUE(parseCatalogue(bytes).ok);
}

TEST(CatalogueFuzz, RandomlyDamagedCopiesAreAnswered) {
  const QByteArray bytes = shippedBytes();
  ASSERT_FALSE(bytes.isEmpty());
  std::mt19937 random(20240611);
  const char kInteresting[] = {'"', '<', '>', '/', '\n', '\r', '\0', '-', '9', ',', ' ', '\xff', '\xc3'};
  for (int round = 0; round < 300; ++round) {
    QByteArray copy = bytes;
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits && !copy.isEmpty(); ++e) {
      const qsizetype at = qsizetype(random() % uint32_t(copy.size()));
      switch (random() % 6) {
        case 0: copy[at] = char(random() % 256); break;
        case 1: copy[at] = kInteresting[random() % sizeof kInteresting]; break;
        case 2: copy.insert(at, kInteresting[random() % sizeof kInteresting]); break;
        case 3: copy.remove(at, qsizetype(random() % 200)); break;
        case 4: {
          // Repeat or drop a whole line, which shifts every later record.
          const qsizetype start = copy.lastIndexOf('\n', at) + 1;
          const qsizetype end = copy.indexOf('\n', at);
          const QByteArray line = copy.mid(start, end < 0 ? -1 : end - start + 1);
          if (random() % 2) copy.insert(start, line);
          else copy.remove(start, line.size());
          break;
        }
        default: copy.truncate(at); break;
      }
    }
    SCOPED_TRACE(round);
    expectAnswered(copy);
  }
}
