#include "media/probe/RecentFacts.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/TFFEncoder.h"

#include "support/TestMedia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ferrowind {
namespace {

// The transcoder skips re-opening a file the list probed only while the file
// is exactly as it was; any change sends it back to the real check.
TEST(RecentFacts, RememberedUntilTheFileChanges) {
  QTemporaryDir dir;
  const QString clip = dir.filePath("clip.mp4");
  ASSERT_TRUE(testmedia::makeClip(clip, 1, 160, 120));
  EXPECT_FALSE(recallFacts(clip).has_value());
  {
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(clip)) << decoder.lastError().toStdString();
  }
  const std::optional<MediaFacts> known = recallFacts(clip);
  ASSERT_TRUE(known.has_value());
  EXPECT_EQ(known->width, 160);

  TFFEncoder encoder;
  EXPECT_GE(encoder.AddTask(TInputOptions{clip, QString()}), 0);

  // Permissions changed: the change time moves.
  ASSERT_EQ(::chmod(QFile::encodeName(clip).constData(), 0640), 0);
  EXPECT_FALSE(recallFacts(clip).has_value());
  {
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(clip));
  }
  ASSERT_TRUE(recallFacts(clip).has_value());

  // Replaced by something that is no video: the task is refused again.
  ASSERT_TRUE(QFile::remove(clip));
  ASSERT_TRUE(testmedia::writeFile(clip, "not a video any more"));
  EXPECT_FALSE(recallFacts(clip).has_value());
  EXPECT_LT(encoder.AddTask(TInputOptions{clip, QString()}), 0);
  EXPECT_FALSE(encoder.LastError().isEmpty());
}

}  // namespace
}  // namespace ferrowind
