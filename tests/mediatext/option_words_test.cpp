/*
 * Checks how an option text is cut into words, first with a table of exact cases and then with
 * random texts. Blanks separate words, double quotes keep blanks inside a word and are dropped,
 * and other shell characters stay as they are.
 */
#include "mediatext/OptionWords.h"

#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <random>

using namespace ferrowind;

TEST(OptionWords, SplitsLikeACommandLine) {
  struct Case {
    QString text;
    QStringList words;
  };
  // A quoted empty text still makes a word, while blanks alone make none. A quote left open runs
  // to the end of the text.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {" -vn -ss 1.5", {"-vn", "-ss", "1.5"}},
      {"\t-b:v  800k\r\n-r 25 ", {"-b:v", "800k", "-r", "25"}},
      {" -vf \"crop=10:20:0:0,scale=640:480\"", {"-vf", "crop=10:20:0:0,scale=640:480"}},
      {" -metadata title=\"a b  c\"", {"-metadata", "title=a b  c"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"x\"y z\"w", {"xy zw"}},
      {" -vf \"open quote to the end", {"-vf", "open quote to the end"}},
      {"-qscale 4 ", {"-qscale", "4"}},
      {"ä;ü `rm -rf` $(x) 'q'", {"ä;ü", "`rm", "-rf`", "$(x)", "'q'"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitOptionWords(c.text), c.words) << c.text.toStdString();
}

// Random texts over the characters that matter: splitting never yields a
// quote, and words written back (each quoted) split to the same words.
TEST(OptionWords, FuzzRoundTrip) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(20240607);
  const QString alphabet = QStringLiteral("ab -\"\t;:=\\'é\n");
  for (int round = 0; round < 20000; ++round) {
    QString text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[static_cast<int>(random() % alphabet.size())];
    const QStringList words = splitOptionWords(text);
    QStringList quoted;
    for (const QString& word : words) {
      ASSERT_FALSE(word.contains(u'"')) << text.toStdString();
      // Quoting protects blanks and keeps empty words. It needs no escaping, since the check above
      // excludes quotes inside a word.
      quoted << "\"" + word + "\"";
    }
    ASSERT_EQ(splitOptionWords(quoted.join(" ")), words) << text.toStdString();
  }
}

