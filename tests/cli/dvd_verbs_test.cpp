// Loading and converting DVD titles from the command line, run as a user
// would run it.
#include "support/SampleDisc.h"

#include "support/TestMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

int profileNamed(const QString& name) {
  QString out;
  if (testmedia::runProgram(kCli, {"catalogue"}, &out) != 0) return -1;
  const QJsonArray profiles = QJsonDocument::fromJson(out.toUtf8()).array();
  for (int i = 0; i < profiles.size(); ++i) {
    if (profiles[i].toObject()["Name"].toString() == name) return i;
  }
  return -1;
}

QJsonArray loadedItems(const QStringList& args, QString* err) {
  QString out;
  if (testmedia::runProgram(kCli, args, &out, err) != 0) return {};
  return QJsonDocument::fromJson(out.toUtf8()).array();
}

TEST(DvdLoadVerb, PrintsTheItemsLoadingBuilds) {
  REQUIRE_SAMPLE_DISC(disc);
  QString err;
  const QJsonArray all = loadedItems({"dvd", disc->folder, "--load"}, &err);
  ASSERT_EQ(all.size(), 3) << err.toStdString();
  for (int i = 0; i < 3; ++i) {
    const QJsonObject item = all[i].toObject();
    EXPECT_EQ(item["TitleNumber"].toInt(), i + 1);
    EXPECT_EQ(item["Checked"].toBool(), i == 0);
    EXPECT_EQ(item["OutputBaseName"].toString(), QString("dvd_Title%1").arg(i + 1));
    EXPECT_EQ(item["SourceExtension"].toString(), "DVD");
    EXPECT_EQ(item["StatusText"].toString(), "Ready");
    EXPECT_EQ(item["AudioTrackChoice"].toInt(), 1);
    EXPECT_GT(item["SourceSampleRate"].toInt(), 0);
  }
  EXPECT_EQ(all[0].toObject()["AudioId"].toInt(), 0x80);
  EXPECT_EQ(all[2].toObject()["AudioId"].toInt(), 0xC0);
  EXPECT_EQ(all[0].toObject()["ToChapter"].toInt(), 4);

  const QJsonArray main = loadedItems({"dvd", disc->iso, "--load", "--main-movie"}, &err);
  ASSERT_EQ(main.size(), 1) << err.toStdString();
  EXPECT_EQ(main[0].toObject()["TitleNumber"].toInt(), 1);
  EXPECT_EQ(main[0].toObject()["DurationText"].toString(), "00:00:04");
}

TEST(DvdLoadVerb, RefusesWhatIsNoDvd) {
  QTemporaryDir dir;
  QDir().mkpath(dir.path() + "/VIDEO_TS");
  QString out, err;
  EXPECT_NE(testmedia::runProgram(kCli, {"dvd", dir.path(), "--load"}, &out, &err), 0);
  EXPECT_TRUE(err.contains("No DVD title(s) found. Maybe not a valid DVD.")) << err.toStdString();
  EXPECT_NE(testmedia::runProgram(kCli, {"dvd", dir.path(), "--main-movie"}, &out, &err), 0);
  EXPECT_TRUE(err.contains("usage:")) << err.toStdString();
}

TEST(DvdConvertVerb, ConvertsANamedTitleWithItsChosenStreams) {
  REQUIRE_SAMPLE_DISC(disc);
  const int profile = profileNamed("MP4 Video (*.mp4)");
  ASSERT_GE(profile, 0);
  QTemporaryDir dir;
  QString out, err;
  ASSERT_EQ(testmedia::runProgram(kCli,
                                  {"convert", "--dvd", disc->iso, "--title", "1", "--profile", QString::number(profile),
                                   "--output", dir.path(), "--set", "AudioTrackChoice=2", "--set", "SubtitleChoice=1",
                                   "--set", "Deinterlace=1"},
                                  &out, &err),
            0)
      << err.toStdString();
  const QStringList outputs = out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(outputs.size(), 1) << out.toStdString();
  EXPECT_EQ(QFileInfo(outputs[0]).fileName(), "FERROWIND_SAMPLE_Title1.mp4");
  QString probe;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                    "stream=channels:stream_tags=language", "-of", "csv=p=0", outputs[0]},
                        &probe);
  EXPECT_EQ(probe.trimmed(), "2,deu");

  EXPECT_NE(testmedia::runProgram(kCli, {"convert", "--dvd", disc->iso, "--title", "9", "--profile",
                                         QString::number(profile), "--output", dir.path()},
                                  &out, &err),
            0);
  EXPECT_TRUE(err.contains("title 9 is not among the loaded titles")) << err.toStdString();
}

}  // namespace
