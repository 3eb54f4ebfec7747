/*
 * Checks how an option text is split into words and how the worker's progress output is read back.
 * The splitter separates at white space outside double quotes and drops the quotes. The reader
 * collects key=value lines over several calls and hands out a block at each "progress" line.
 */
#include "mediatext/EncoderProgress.h"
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
  // An empty text gives no word, while a pair of quotes gives one empty word. Backticks,
  // semicolons, dollar signs and single quotes stay ordinary characters, since no shell is
  // involved.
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
  // The fixed seed yields the same texts on each run, so a failing round can be repeated.
  std::mt19937 random(20240607);
  const QString alphabet = QStringLiteral("ab -\"\t;:=\\'é\n");
  for (int round = 0; round < 20000; ++round) {
    QString text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[static_cast<int>(random() % alphabet.size())];
    const QStringList words = splitOptionWords(text);
    // Quoting each word preserves its inner spaces and keeps empty words from vanishing. It is
    // exact because a word holds no quote itself.
    QStringList quoted;
    for (const QString& word : words) {
      ASSERT_FALSE(word.contains(u'"')) << text.toStdString();
      quoted << "\"" + word + "\"";
    }
    ASSERT_EQ(splitOptionWords(quoted.join(" ")), words) << text.toStdString();
  }
}

TEST(WorkerProgressReader, ReportsBlocksSplitAnywhere) {
  const QByteArray text =
      "frame=10\nfps=24.5\nout_time_us=400000\nout_time=00:00:00.400000\nprogress=continue\n"
      "frame=20\nfps=N/A\nout_time_us=N/A\nprogress=continue\r\n"
      "out_time_us=2000000\nfps=30\nprogress=end\n";
  // Chunks of one byte cut through each key and line end, while 1000 delivers all three blocks in
  // a single call. Each size gets a new reader because an unfinished line is carried from one call
  // to the next.
  for (int chunk : {1, 3, 7, 1000}) {
    WorkerProgressReader reader;
    std::vector<WorkerProgress> blocks;
    for (int at = 0; at < text.size(); at += chunk) {
      const QByteArray piece = text.mid(at, chunk);
      for (const WorkerProgress& block : reader.feed(piece.constData(), piece.size())) blocks.push_back(block);
    }
    ASSERT_EQ(blocks.size(), 3u) << chunk;
    EXPECT_EQ(blocks[0].outTimeMicros, 400000);
    EXPECT_DOUBLE_EQ(blocks[0].fps, 24.5);
    EXPECT_FALSE(blocks[0].end);
    // "N/A" gives -1 for the time and 0 for the speed; the 400000 and 24.5 of the block before
    // must not linger. This block also ends in a carriage return and line feed.
    EXPECT_EQ(blocks[1].outTimeMicros, -1);
    EXPECT_EQ(blocks[1].fps, 0);
    EXPECT_EQ(blocks[2].outTimeMicros, 2000000);
    EXPECT_TRUE(blocks[2].end);
  }
}
