/*
 * Reads a clip with three sound tracks, two subtitle tracks and three chapters, and checks how
 * they are reported at two levels. The first test looks at the SourceTracks structure that the
 * opened decoder holds among its facts. The second runs the command line tool as a separate
 * program and looks for the same tracks in the JSON that its two verbs print. The last needs no
 * clip and checks how subtitle codec names are told apart as pictures or text.
 */
#include "media/probe/TFFDecoder.h"

#include "support/TestMedia.h"
#include "support/TrackMedia.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Every sound and subtitle track of a file is seen with what its container
// states, in the file's order, and its chapters from the file's zero.
TEST(TrackList, EveryTrackOfAFileWithItsLanguageTitleAndFlags) {
  const QString file = trackmedia::clip("three-languages.mkv");
  ASSERT_FALSE(file.isEmpty());
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(file)) << decoder.lastError().toStdString();
  const SourceTracks& tracks = decoder.facts().tracks;

  struct AudioCase {
    int channels;
    const char* language;
    const char* title;
  };
  // Entry i belongs to stream i + 1, as stream 0 is not a sound track. The empty title of the
  // third entry stands for a track that states none.
  const AudioCase audio[] = {{2, "eng", "English"}, {2, "fra", "French"}, {1, "deu", ""}};
  // The counts are asserted before the entries are read, because indexing past the end of the list
  // would not be caught.
  ASSERT_EQ(tracks.audio.size(), std::size(audio));
  for (size_t i = 0; i < std::size(audio); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(tracks.audio[i].streamIndex, int(i) + 1);
    EXPECT_EQ(tracks.audio[i].codec, "aac");
    EXPECT_EQ(tracks.audio[i].channels, audio[i].channels);
    EXPECT_EQ(tracks.audio[i].sampleRate, 48000);
    EXPECT_EQ(tracks.audio[i].language, audio[i].language);
    EXPECT_EQ(tracks.audio[i].title, audio[i].title);
  }
  ASSERT_EQ(tracks.subtitles.size(), 2u);
  EXPECT_EQ(tracks.subtitles[0].codec, "subrip");
  EXPECT_FALSE(tracks.subtitles[0].picture);
  EXPECT_EQ(tracks.subtitles[0].language, "eng");
  EXPECT_TRUE(tracks.subtitles[0].forced);
  EXPECT_EQ(tracks.subtitles[1].codec, "ass");
  EXPECT_EQ(tracks.subtitles[1].language, "fra");
  EXPECT_FALSE(tracks.subtitles[1].forced);

  ASSERT_EQ(tracks.chapters.size(), 3u);
  EXPECT_EQ(tracks.chapters[1].startMicros, 2000000);
  EXPECT_EQ(tracks.chapters[1].endMicros, 4000000);
  EXPECT_EQ(tracks.chapters[2].title, "Three");
}

// The info verb prints the tracks among the facts; the probe verb beside each
// item's record, where the track numbers of --set count them.
TEST(TrackList, InfoAndProbeVerbsPrintEveryTrack) {
  const QString cli = QStringLiteral(FERROWIND_APP_DIR) + "/ferrowind-cli";
  const QString file = trackmedia::clip("three-languages.mkv");
  ASSERT_FALSE(file.isEmpty());
  QTemporaryDir runtime;
  // The tool inherits this environment, so it finds an empty runtime directory instead of the one
  // of the user's session.
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QString out;
  QString err;
  ASSERT_EQ(testmedia::runProgram(cli, {"info", file}, &out, &err), 0) << err.toStdString();
  // Qt answers a missing key with an empty object instead of an error. A wrong path through the
  // JSON therefore shows up later, as a track count of 0 instead of 3.
  const QJsonObject info = QJsonDocument::fromJson(out.toUtf8()).object()["facts"].toObject()["tracks"].toObject();
  ASSERT_EQ(testmedia::runProgram(cli, {"probe", file}, &out, &err), 0) << err.toStdString();
  const QJsonObject probed =
      QJsonDocument::fromJson(out.toUtf8()).array().at(0).toObject()["SourceTracks"].toObject();
  for (const QJsonObject& tracks : {info, probed}) {
    const QJsonArray audio = tracks["audio"].toArray();
    ASSERT_EQ(audio.size(), 3);
    EXPECT_EQ(audio[1].toObject()["language"].toString(), "fra");
    EXPECT_EQ(audio[1].toObject()["title"].toString(), "French");
    EXPECT_EQ(audio[2].toObject()["channels"].toInt(), 1);
    const QJsonArray subtitles = tracks["subtitles"].toArray();
    ASSERT_EQ(subtitles.size(), 2);
    // The JSON names the kind in words where the structure holds the picture flag.
    EXPECT_EQ(subtitles[0].toObject()["kind"].toString(), "text");
    EXPECT_TRUE(subtitles[0].toObject()["forced"].toBool());
    EXPECT_EQ(subtitles[1].toObject()["codec"].toString(), "ass");
    EXPECT_EQ(tracks["chapters"].toArray().size(), 3);
  }
}

TEST(TrackList, PictureSubtitleCodecsAreTold) {
  for (const char* codec : {"hdmv_pgs_subtitle", "dvd_subtitle", "dvb_subtitle"}) {
    EXPECT_TRUE(isPictureSubtitleCodec(QString::fromLatin1(codec))) << codec;
  }
  for (const char* codec : {"subrip", "ass", "mov_text", "webvtt"}) {
    EXPECT_FALSE(isPictureSubtitleCodec(QString::fromLatin1(codec))) << codec;
  }
}

}  // namespace
