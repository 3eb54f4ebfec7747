/*
 * Feeds one progress text to the reader in pieces of several sizes and expects the same three
 * blocks, wherever the cuts fall.
 */
#include "media/transcode/EncoderProgress.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TEST(WorkerProgressReader, ReportsBlocksSplitAnywhere) {
  const QByteArray text =
      "frame=10\nfps=24.5\nout_time_us=400000\nout_time=00:00:00.400000\nprogress=continue\n"
      "frame=20\nfps=N/A\nout_time_us=N/A\nprogress=continue\r\n"
      "out_time_us=2000000\nfps=30\nprogress=end\n";
  // Size 1 parts even \r from \n; 1000 exceeds the text, so it arrives whole.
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
    // N/A gives -1 for the time but 0 for the rate, not the previous block's 400000 and 24.5.
    EXPECT_EQ(blocks[1].outTimeMicros, -1);
    EXPECT_EQ(blocks[1].fps, 0);
    EXPECT_EQ(blocks[2].outTimeMicros, 2000000);
    EXPECT_TRUE(blocks[2].end);
  }
}

}  // namespace
