// Chosen sound and subtitle tracks through the convert verb: the real
// executable and workers, every output read back by ffprobe and mkvmerge.
#include "CliSupport.h"
#include "support/InputMedia.h"
#include "support/SampleDisc.h"
#include "support/TestMedia.h"
#include "support/TrackMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

using clitest::profileNamed;

struct Converted {
  int status = -1;
  QString output;  // the file written
  QString err;
};

Converted convert(const QString& source, const QString& profile, const QStringList& sets, const QString& folder) {
  Converted result;
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  QStringList args{"convert", source, "--profile", QString::number(profileNamed(profile)), "--output", folder};
  for (const QString& set : sets) args << "--set" << set;
  QString printed;
  result.status = testmedia::runProgram(kCli, args, &printed, &result.err);
  result.output = printed.trimmed().section('\n', -1);
  return result;
}

QJsonObject probed(const QString& file) {
  QString out;
  testmedia::runProgram("ffprobe", {"-v", "error", "-show_streams", "-show_chapters", "-of", "json", file}, &out);
  return QJsonDocument::fromJson(out.toUtf8()).object();
}

// "video h264 -", "audio aac fra default", "subtitle subrip eng forced" ...
QStringList streamLines(const QJsonObject& probe) {
  QStringList lines;
  for (const QJsonValue& value : probe["streams"].toArray()) {
    const QJsonObject stream = value.toObject();
    const QString type = stream["codec_type"].toString();
    if (type == "data") continue;  // QuickTime's chapter track
    QString language = stream["tags"].toObject()["language"].toString("-");
    if (language == "und") language = "-";
    QString line = type + ' ' + stream["codec_name"].toString() + ' ' + language;
    if (type != "video" && stream["disposition"].toObject()["default"].toInt()) line += " default";
    if (stream["disposition"].toObject()["forced"].toInt()) line += " forced";
    lines << line;
  }
  return lines;
}

QList<double> chapterStarts(const QJsonObject& probe) {
  QList<double> starts;
  for (const QJsonValue& chapter : probe["chapters"].toArray()) {
    starts << chapter.toObject()["start_time"].toString().toDouble();
  }
  return starts;
}

class TracksConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    source = trackmedia::clip("three-languages.mkv");
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(runtime.isValid() && dir.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  }
  QTemporaryDir runtime;
  QTemporaryDir dir;
  QString source;
};

TEST_F(TracksConvert, EachContainerKeepsTheChosenTracksWithTheirLanguagesAndFlags) {
  const struct {
    const char* profile;
    QStringList sets;
    QStringList streams;
  } cases[] = {
      {"MKV Video (*.mkv)",
       {"AudioTracks=3,1", "SubtitleTracks=1,2"},
       {"video h264 -", "audio ac3 deu default", "audio ac3 eng", "subtitle subrip eng forced", "subtitle ass fra"}},
      {"MOV Video (*.mov)",
       {"AudioTracks=2,3", "SubtitleTracks=1"},
       // The QuickTime muxers enable the first text track when none is the default.
       {"video h264 -", "audio aac fra default", "audio aac ger", "subtitle mov_text eng default"}},
      {"MP4 Video (*.mp4)",
       {"AudioTracks=1,2,3", "SubtitleTracks=2"},
       {"video h264 -", "audio aac eng default", "audio aac fra", "audio aac deu", "subtitle mov_text fra default"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    const Converted run = convert(source, c.profile, c.sets, dir.filePath("out"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject probe = probed(run.output);
    EXPECT_EQ(streamLines(probe), c.streams);
    // The chapters come along by default, where the container keeps them.
    EXPECT_EQ(chapterStarts(probe), (QList<double>{0, 2, 4}));
  }

  // Matroska's own reader sees the same tracks, the titles among them.
  const Converted run = convert(source, "MKV Video (*.mkv)", {"AudioTracks=2,1"}, dir.filePath("out"));
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  QString identified;
  ASSERT_EQ(testmedia::runProgram("mkvmerge", {"-J", run.output}, &identified), 0);
  const QJsonArray tracks = QJsonDocument::fromJson(identified.toUtf8()).object()["tracks"].toArray();
  ASSERT_EQ(tracks.size(), 3);
  EXPECT_EQ(tracks[1].toObject()["properties"].toObject()["language"].toString(), "fre");
  EXPECT_EQ(tracks[1].toObject()["properties"].toObject()["track_name"].toString(), "French");
  EXPECT_TRUE(tracks[1].toObject()["properties"].toObject()["default_track"].toBool());
  EXPECT_FALSE(tracks[2].toObject()["properties"].toObject()["default_track"].toBool());
}

TEST_F(TracksConvert, OneTrackContainersSaySoAndUncarriableSubtitlesAreRefused) {
  const Converted avi = convert(source, "320x240 Xvid Video (*.avi)", {"AudioTracks=2,3"}, dir.filePath("avi"));
  ASSERT_EQ(avi.status, 0) << avi.err.toStdString();
  EXPECT_TRUE(avi.err.contains("AVI holds one sound track: track 2 (fra) is kept, 3 left out.")) << avi.err.toStdString();
  const QJsonObject probe = probed(avi.output);
  ASSERT_EQ(streamLines(probe).size(), 2);
  EXPECT_EQ(probe["streams"].toArray()[1].toObject()["tags"].toObject()["title"].toString(), "French");

  const Converted refused = convert(source, "320x240 Xvid Video (*.avi)", {"SubtitleTracks=1"}, dir.filePath("refused"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.contains("AVI cannot carry subtitle tracks (track 1)")) << refused.err.toStdString();
  EXPECT_TRUE(QDir(dir.filePath("refused")).isEmpty());

  const Converted missing = convert(source, "MKV Video (*.mkv)", {"AudioTracks=4"}, dir.filePath("missing"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.contains("Sound track 4 is not in the source, which has 3.")) << missing.err.toStdString();

  const Converted badList = convert(source, "MKV Video (*.mkv)", {"AudioTracks=1,x"}, dir.filePath("bad"));
  EXPECT_NE(badList.status, 0);
  EXPECT_TRUE(badList.err.contains("AudioTracks takes track numbers")) << badList.err.toStdString();
}

// A merge keeps the chosen sound tracks through every input: an input without
// one brings silence for its span, so that no track runs out of step, and is
// named.
TEST_F(TracksConvert, AMergeKeepsEveryChosenTrackInStepAndNamesTheInputsThatLackOne) {
  const QString single = dir.filePath("single.mkv");
  ASSERT_TRUE(testmedia::makeClip(single, 2));
  const QString folder = dir.filePath("merged");
  QDir().mkpath(folder);
  QString printed;
  QString err;
  ASSERT_EQ(testmedia::runProgram(kCli, {"convert", source, single, "--merge", "--profile",
                                         QString::number(profileNamed("MKV Video (*.mkv)")), "--output", folder,
                                         "--set", "AudioTracks=2,3"},
                                  &printed, &err),
            0)
      << err.toStdString();
  EXPECT_TRUE(err.contains("single.mkv has no sound track 2")) << err.toStdString();
  EXPECT_TRUE(err.contains("single.mkv has no sound track 3")) << err.toStdString();
  const QJsonObject probe = probed(printed.trimmed().section('\n', -1));
  EXPECT_EQ(streamLines(probe), (QStringList{"video h264 -", "audio ac3 fra default", "audio ac3 deu"}));
  // Each track lasts as long as the picture: 6 s of the first input, 2 s of the second.
  for (const QJsonValue& stream : probe["streams"].toArray()) {
    const QString length = stream.toObject()["tags"].toObject()["DURATION"].toString();
    EXPECT_NEAR(QTime::fromString(length.left(12), "hh:mm:ss.zzz").msecsSinceStartOfDay(), 8000, 150)
        << length.toStdString();
  }
}

// Each subtitle line's start in the output, by subtitle track.
QList<QList<double>> subtitleStarts(const QString& file) {
  QString out;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "s", "-show_entries", "packet=stream_index,pts_time,size",
                                    "-of", "json", file},
                        &out);
  QList<int> indexes;
  QList<QList<double>> starts;
  for (const QJsonValue& value : QJsonDocument::fromJson(out.toUtf8()).object()["packets"].toArray()) {
    const QJsonObject packet = value.toObject();
    // Timed text fills the gaps between lines with empty samples.
    if (packet["size"].toString().toInt() <= 2) continue;
    int place = indexes.indexOf(packet["stream_index"].toInt());
    if (place < 0) {
      indexes << packet["stream_index"].toInt();
      starts << QList<double>{};
      place = int(indexes.size()) - 1;
    }
    starts[place] << packet["pts_time"].toString().toDouble();
  }
  return starts;
}

// Kept subtitle tracks run through a merge too: each input's lines at its own
// place in the joined file, nothing for an input without the track.
TEST_F(TracksConvert, AMergeKeepsSubtitleTracksAtEachInputsPlace) {
  const QString single = dir.filePath("single.mkv");
  ASSERT_TRUE(testmedia::makeClip(single, 2));
  const QString again = dir.filePath("again.mkv");
  ASSERT_TRUE(QFile::copy(source, again));
  const struct {
    const char* profile;
    QStringList streams;
    QString extra;  // a further --set
  } cases[] = {
      {"MKV Video (*.mkv)",
       {"video h264 -", "audio ac3 fra default", "audio ac3 eng", "subtitle subrip eng forced", "subtitle ass fra"},
       "Volume=-1"},
      // A picture effect: the pictures pass our effect stage, the tracks the encoding worker.
      {"MKV Video (*.mkv)",
       {"video h264 -", "audio ac3 fra default", "audio ac3 eng", "subtitle subrip eng forced", "subtitle ass fra"},
       "Brightness=20"},
      {"MP4 Video (*.mp4)",
       // The QuickTime muxers enable the first text track when none is the default.
       {"video h264 -", "audio aac fra default", "audio aac eng", "subtitle mov_text eng default forced",
        "subtitle mov_text fra"},
       "Volume=-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile + std::string(" ") + c.extra.toStdString());
    const QString folder = dir.filePath("merged");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QString printed;
    QString err;
    // Each from 1 s: 5 s, 1 s without subtitles, 5 s again.
    ASSERT_EQ(testmedia::runProgram(kCli, {"convert", source, single, again, "--merge", "--profile",
                                           QString::number(profileNamed(c.profile)), "--output", folder, "--set",
                                           "AudioTracks=2,1", "--set", "SubtitleTracks=1,2", "--set", "TrimStart=1000000",
                                           "--set", c.extra},
                                    &printed, &err),
              0)
        << err.toStdString();
    EXPECT_TRUE(err.contains("single.mkv has no subtitle track 1 (eng)")) << err.toStdString();
    const QString output = printed.trimmed().section('\n', -1);
    const QJsonObject probe = probed(output);
    EXPECT_EQ(streamLines(probe), c.streams);
    for (const QJsonValue& stream : probe["streams"].toArray()) {
      const QJsonObject object = stream.toObject();
      if (object["codec_type"].toString() == "subtitle" || object["codec_type"].toString() == "data") continue;
      const QString length = object["tags"].toObject()["DURATION"].toString(object["duration"].toString());
      const double seconds = length.contains(':') ? QTime::fromString(length.left(12), "hh:mm:ss.zzz").msecsSinceStartOfDay() / 1000.0
                                                  : length.toDouble();
      EXPECT_NEAR(seconds, 11.0, 0.15) << object["codec_type"].toString().toStdString();
    }
    // Lines at 0.5 and 3.0 s of the source; trimmed by 1 s: -0.5 (cut to 0)
    // and 2.0 s, then 5 + 1 s later for the third input (placed where the
    // second input's planned span ends, within two pictures of its picture).
    const QList<QList<double>> starts = subtitleStarts(output);
    ASSERT_EQ(starts.size(), 2);
    for (const QList<double>& track : starts) {
      ASSERT_EQ(track.size(), 4);
      const QList<double> expected{0.0, 2.0, 6.0, 8.0};
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(track[i], expected[i], 0.08) << i;
    }
  }
}

// A trim re-times the chapters; a burnt subtitle shows each line at its own
// time after the trim, and only there.
TEST_F(TracksConvert, TrimmedOutputsKeepChaptersAndBurntLinesInStep) {
  const QString profile = "MOV Video (*.mov)";
  const Converted plain = convert(source, profile, {"AudioTracks=1", "TrimStart=1000000"}, dir.filePath("plain"));
  ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
  EXPECT_EQ(chapterStarts(probed(plain.output)), (QList<double>{0, 1, 3}));
  const Converted bare = convert(source, profile, {"TrimStart=1000000", "ChaptersOff=1"}, dir.filePath("bare"));
  ASSERT_EQ(bare.status, 0) << bare.err.toStdString();
  EXPECT_TRUE(chapterStarts(probed(bare.output)).isEmpty());
  const Converted burnt =
      convert(source, profile, {"AudioTracks=1", "TrimStart=1000000", "BurnSubtitle=1"}, dir.filePath("burnt"));
  ASSERT_EQ(burnt.status, 0) << burnt.err.toStdString();
  EXPECT_EQ(streamLines(probed(burnt.output)), (QStringList{"video h264 -", "audio aac eng default"}));

  const int width = probed(plain.output)["streams"].toArray()[0].toObject()["width"].toInt();
  const int height = probed(plain.output)["streams"].toArray()[0].toObject()["height"].toInt();
  ASSERT_GT(width, 0);
  // Output 1.0 s is source 2.0 s ("HELLO WORLD" shows 0.5-2.5 s); output
  // 1.8 s is source 2.8 s, between the lines; output 2.5 s is source 3.5 s
  // ("SECOND LINE").
  const QString bottom = QStringLiteral("crop=iw:ih/4:0:ih*3/4");
  struct Moment {
    double seconds;
    bool shown;
  };
  for (const Moment moment : {Moment{1.0, true}, Moment{1.8, false}, Moment{2.5, true}}) {
    SCOPED_TRACE(moment.seconds);
    const QByteArray a = inputmedia::toolPicture(plain.output, moment.seconds, width, height / 4, bottom);
    const QByteArray b = inputmedia::toolPicture(burnt.output, moment.seconds, width, height / 4, bottom);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    const double difference = inputmedia::meanDifference(a, b);
    if (moment.shown) {
      EXPECT_GT(difference, 3.0);
    } else {
      EXPECT_LT(difference, 1.5);
    }
  }
}

// A merge of DVD titles keeps every chosen sound track, each title bringing
// its own or silence for its span, every track as long as the picture.
TEST(TracksConvertDvd, AMergeOfTitlesKeepsEveryChosenSoundTrack) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir runtime;
  QTemporaryDir dir;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QString printed;
  QString err;
  ASSERT_EQ(testmedia::runProgram(kCli, {"convert", "--dvd", disc->iso, "--title", "1", "--title", "2", "--merge",
                                         "--profile", QString::number(profileNamed("MKV Video (*.mkv)")), "--output",
                                         dir.path(), "--set", "AudioTracks=2,1", "--set", "SubtitleTracks=1"},
                                  &printed, &err),
            0)
      << err.toStdString();
  EXPECT_TRUE(err.contains("Title 2 has no sound track 2 (deu): that track is silent")) << err.toStdString();
  EXPECT_TRUE(err.contains("Title 1: subpictures of a DVD title are not kept in a merged file")) << err.toStdString();
  const QJsonObject probe = probed(printed.trimmed().section('\n', -1));
  EXPECT_EQ(streamLines(probe), (QStringList{"video h264 -", "audio ac3 deu default", "audio ac3 eng"}));
  // 12 s of the first title, 2 s of the second.
  for (const QJsonValue& stream : probe["streams"].toArray()) {
    const QString length = stream.toObject()["tags"].toObject()["DURATION"].toString();
    EXPECT_NEAR(QTime::fromString(length.left(12), "hh:mm:ss.zzz").msecsSinceStartOfDay(), 14000, 200)
        << length.toStdString();
  }
}

// A file whose timestamps begin late (as captures' do) has its lines drawn at
// their times in the picture, not that much later.
TEST_F(TracksConvert, BurntLinesKeepTheirTimesWhenTheFilesClockStartsLate) {
  const QString offset = dir.filePath("offset.mkv");
  ASSERT_TRUE(testmedia::runFfmpeg({"-i", source, "-map", "0", "-c", "copy", "-output_ts_offset", "10", offset}));
  const QString profile = "MOV Video (*.mov)";
  // Matroska states the length up to the last timestamp, 16 s here: the
  // conversion is told the 6 s the file plays.
  const Converted plain = convert(offset, profile, {"AudioTracks=1", "TrimEnd=6000000"}, dir.filePath("plain"));
  ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
  const Converted burnt =
      convert(offset, profile, {"AudioTracks=1", "BurnSubtitle=1", "TrimEnd=6000000"}, dir.filePath("burnt"));
  ASSERT_EQ(burnt.status, 0) << burnt.err.toStdString();
  const QJsonObject probe = probed(plain.output);
  const int width = probe["streams"].toArray()[0].toObject()["width"].toInt();
  const int height = probe["streams"].toArray()[0].toObject()["height"].toInt();
  ASSERT_GT(width, 0);
  const QString bottom = QStringLiteral("crop=iw:ih/4:0:ih*3/4");
  for (const auto& [seconds, shown] : {std::pair{1.0, true}, std::pair{2.8, false}, std::pair{4.0, true}}) {
    SCOPED_TRACE(seconds);
    const QByteArray a = inputmedia::toolPicture(plain.output, seconds, width, height / 4, bottom);
    const QByteArray b = inputmedia::toolPicture(burnt.output, seconds, width, height / 4, bottom);
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());
    if (shown) {
      EXPECT_GT(inputmedia::meanDifference(a, b), 3.0);
    } else {
      EXPECT_LT(inputmedia::meanDifference(a, b), 1.5);
    }
  }
}

// A title's sound tracks and subpictures, counted by its own lists, reach
// Matroska with their languages: the subpictures as VobSub, the chapters of
// the range beside them.
TEST(TracksConvertDvd, ATitlesChosenTracksReachMatroska) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir runtime;
  QTemporaryDir dir;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QString printed;
  QString err;
  ASSERT_EQ(testmedia::runProgram(kCli, {"convert", "--dvd", disc->iso, "--title", "1", "--chapters", "1-5", "--profile",
                                         QString::number(profileNamed("MKV Video (*.mkv)")), "--output", dir.path(),
                                         "--set", "AudioTracks=2,1", "--set", "SubtitleTracks=1,2"},
                                  &printed, &err),
            0)
      << err.toStdString();
  const QString output = printed.trimmed().section('\n', -1);
  const QJsonObject probe = probed(output);
  EXPECT_EQ(streamLines(probe), (QStringList{"video h264 -", "audio ac3 deu default", "audio ac3 eng",
                                             "subtitle dvd_subtitle eng", "subtitle dvd_subtitle fra"}));
  EXPECT_EQ(chapterStarts(probe).size(), 5);
  QString identified;
  ASSERT_EQ(testmedia::runProgram("mkvmerge", {"-J", output}, &identified), 0);
  const QJsonArray tracks = QJsonDocument::fromJson(identified.toUtf8()).object()["tracks"].toArray();
  ASSERT_EQ(tracks.size(), 5);
  EXPECT_EQ(tracks[3].toObject()["codec"].toString(), "VobSub");
  EXPECT_EQ(tracks[4].toObject()["properties"].toObject()["language"].toString(), "fre");
  // The title's colours ride in the track's private data, as the index file
  // Matroska's own extractor writes shows: the subpicture's yellow among them.
  const QString sub = dir.filePath("first.sub");
  ASSERT_EQ(testmedia::runProgram("mkvextract", {output, "tracks", "3:" + sub}), 0);
  QFile index(dir.filePath("first.idx"));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString indexText = QString::fromLatin1(index.readAll());
  const qsizetype paletteAt = indexText.indexOf("palette: ");
  ASSERT_GE(paletteAt, 0) << indexText.toStdString();
  const QStringList colours = indexText.mid(paletteAt + 9).section('\n', 0, 0).split(", ");
  ASSERT_EQ(colours.size(), 16) << indexText.toStdString();
  const bool yellow = std::any_of(colours.begin(), colours.end(), [](const QString& colour) {
    const uint rgb = colour.trimmed().toUInt(nullptr, 16);
    return (rgb >> 16 & 0xff) > 200 && (rgb >> 8 & 0xff) > 200 && (rgb & 0xff) < 60;
  });
  EXPECT_TRUE(yellow) << colours.join(' ').toStdString();
  // Both entries of the track, at their times.
  QString packets;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "s:0", "-show_entries", "packet=pts_time", "-of",
                                    "csv=p=0", output},
                        &packets);
  EXPECT_EQ(packets.split('\n', Qt::SkipEmptyParts).size(), 2) << packets.toStdString();

  // That file's first subpicture track drawn into a QuickTime picture: the
  // title's box at (100, 400) 200 x 40 shows from 1.0 to 2.0 s and only then.
  // QuickTime has no place for the track itself, which is refused.
  const QString mov = "MOV Video (*.mov)";
  const QString kept = dir.filePath("kept");
  const QString burnt = dir.filePath("burnt");
  QDir().mkpath(kept);
  QDir().mkpath(burnt);
  const auto convertMov = [&](const QString& folder, const QString& set) {
    return testmedia::runProgram(kCli, {"convert", output, "--profile", QString::number(profileNamed(mov)), "--output",
                                        folder, "--set", "AudioTracks=1", "--set", set, "--set", "OutputWidth=-1",
                                        "--set", "OutputHeight=-1"},
                                 &printed, &err);
  };
  EXPECT_EQ(convertMov(kept, "SubtitleTracks=1"), 1);
  EXPECT_TRUE(err.contains("MOV cannot carry picture subtitles (track 1, dvd_subtitle)")) << err.toStdString();
  ASSERT_EQ(convertMov(kept, "BurnSubtitle=0"), 0) << err.toStdString();
  const QString plainFile = printed.trimmed().section('\n', -1);
  ASSERT_EQ(convertMov(burnt, "BurnSubtitle=1"), 0) << err.toStdString();
  const QString burntFile = printed.trimmed().section('\n', -1);
  const QString box = QStringLiteral("crop=200:40:100:400");
  for (const auto& [seconds, shown] : {std::pair{1.5, true}, std::pair{2.5, false}}) {
    SCOPED_TRACE(seconds);
    const QByteArray a = inputmedia::toolPicture(plainFile, seconds, 200, 40, box);
    const QByteArray b = inputmedia::toolPicture(burntFile, seconds, 200, 40, box);
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());
    if (shown) {
      EXPECT_GT(inputmedia::meanDifference(a, b), 20.0);
      // Drawn in the title's own yellow (packed BGR), which the track's
      // palette gave the decoder.
      double blue = 0, green = 0, red = 0;
      for (qsizetype i = 0; i + 2 < b.size(); i += 3) {
        blue += uint8_t(b[i]);
        green += uint8_t(b[i + 1]);
        red += uint8_t(b[i + 2]);
      }
      const double pixels = double(b.size() / 3);
      EXPECT_GT(red / pixels, 150.0);
      EXPECT_GT(green / pixels, 150.0);
      EXPECT_LT(blue / pixels, 100.0);
    } else {
      EXPECT_LT(inputmedia::meanDifference(a, b), 3.0);
    }
  }
}

}  // namespace
