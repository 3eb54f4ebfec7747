// Loading and converting DVD titles from the command line, run as a user
// would run it.
#include "CliSupport.h"
#include "support/SampleDisc.h"

#include "support/TestMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the command-line program on two sample discs, as folders and as images, and checks its
// JSON, messages, exit status and converted files. The listing tests parse standard output through
// loadedItems, for what --load builds, or jsonOf, for the plain description of a disc. The
// converting tests mostly go through convertTitle, then look into the outputs with ffprobe, or
// have ffmpeg decode them to raw pixels that are checked at known places. Those pixel checks
// depend on where the discs draw their time stamp and subtitle boxes, and on the output keeping
// the disc's picture size.
const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

using clitest::profileNamed;

// A failed run gives an empty array, so callers assert the size, with err as the message, before
// they index into it.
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
    // Loaded from the folder, the names start with "dvd"; the image of the same disc gives
    // FERROWIND_SAMPLE, as the convert test below expects.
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
  // --main-movie narrows the three titles to one.
  ASSERT_EQ(main.size(), 1) << err.toStdString();
  EXPECT_EQ(main[0].toObject()["TitleNumber"].toInt(), 1);
  EXPECT_EQ(main[0].toObject()["DurationText"].toString(), "00:00:04");
}

TEST(DvdLoadVerb, RefusesWhatIsNoDvd) {
  QTemporaryDir dir;
  // The folder has the layout of a DVD but holds no titles, so the refusal has to come from
  // looking for them.
  QDir().mkpath(dir.path() + "/VIDEO_TS");
  QString out, err;
  EXPECT_NE(testmedia::runProgram(kCli, {"dvd", dir.path(), "--load"}, &out, &err), 0);
  EXPECT_TRUE(err.contains("No DVD title(s) found. Maybe not a valid DVD.")) << err.toStdString();
  // Without --load, --main-movie is a usage error, even though the folder is just as empty as
  // before.
  EXPECT_NE(testmedia::runProgram(kCli, {"dvd", dir.path(), "--main-movie"}, &out, &err), 0);
  EXPECT_TRUE(err.contains("usage:")) << err.toStdString();
}

TEST(DvdConvertVerb, ConvertsANamedTitleWithItsChosenStreams) {
  REQUIRE_SAMPLE_DISC(disc);
  const int profile = profileNamed("MP4 Video (*.mp4)");
  ASSERT_GE(profile, 0);
  QTemporaryDir dir;
  QString out, err;
  // The choices differ from what loading picks by itself, where AudioTrackChoice is 1, so the
  // German sound found below can only come from the setting.
  ASSERT_EQ(testmedia::runProgram(kCli,
                                  {"convert", "--dvd", disc->iso, "--title", "1", "--profile", QString::number(profile),
                                   "--output", dir.path(), "--set", "AudioTrackChoice=2", "--set", "SubtitleChoice=1",
                                   "--set", "Deinterlace=1"},
                                  &out, &err),
            0)
      << err.toStdString();
  // The program ends its printed path with a line break, which would count as a second, empty
  // output if empty parts were kept.
  const QStringList outputs = out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(outputs.size(), 1) << out.toStdString();
  EXPECT_EQ(QFileInfo(outputs[0]).fileName(), "FERROWIND_SAMPLE_Title1.mp4");
  QString probe;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                    "stream=channels:stream_tags=language", "-of", "csv=p=0", outputs[0]},
                        &probe);
  // Two channels, tagged as German.
  EXPECT_EQ(probe.trimmed(), "2,deu");

  // The disc has three titles, so 9 must be refused by name and not replaced by another title.
  EXPECT_NE(testmedia::runProgram(kCli, {"convert", "--dvd", disc->iso, "--title", "9", "--profile",
                                         QString::number(profile), "--output", dir.path()},
                                  &out, &err),
            0);
  EXPECT_TRUE(err.contains("title 9 is not among the loaded titles")) << err.toStdString();
}

}  // namespace

namespace {

// The counterpart of loadedItems for output that is one object; a failed run gives an empty one,
// whose missing keys read as empty values and fail the caller's checks.
QJsonObject jsonOf(const QStringList& args, QString* err) {
  QString out;
  if (testmedia::runProgram(kCli, args, &out, err) != 0) return {};
  return QJsonDocument::fromJson(out.toUtf8()).object();
}

// The trimming lets callers compare a single value directly or turn it into a number.
QString probeText(const QStringList& args) {
  QString out;
  testmedia::runProgram("ffprobe", QStringList{"-v", "error"} + args, &out);
  return out.trimmed();
}

// The gray levels of one picture of a file, at `seconds`, as stored.
QByteArray grayFrame(const QString& file, double seconds, int* width, int* height) {
  const QStringList size = probeText({"-select_streams", "v:0", "-show_entries", "stream=width,height", "-of",
                                      "csv=p=0", file})
                               .split(',');
  // On this way out width and height stay as the caller set them; the caller starts them at 0, so
  // its check of the height fails before a pixel is read.
  if (size.size() != 2) return {};
  *width = size[0].toInt();
  *height = size[1].toInt();
  // Run through QProcess directly because the picture is raw bytes, which would not survive being
  // turned into a QString.
  QProcess ffmpeg;
  // rgb24 is three bytes a pixel with no padding between rows, width x height x 3 bytes in all;
  // stampBarX computes its offsets from that.
  ffmpeg.start("ffmpeg", {"-v", "error", "-ss", QString::number(seconds), "-i", file, "-frames:v", "1", "-f",
                          "rawvideo", "-pix_fmt", "rgb24", "pipe:1"});
  ffmpeg.waitForFinished(60000);
  return ffmpeg.readAllStandardOutput();
}

// The x of the running time stamp's white bar in the black band at the
// bottom of a 576-line picture (-1 when there is none): its time is x / 50.
int stampBarX(const QByteArray& rgb, int width) {
  // Row 554, inside the band. The picture must have that row, so the caller checks for 576 lines
  // first.
  const int row = 576 - 40 + 18;
  for (int x = 0; x + 4 < width; ++x) {
    // The + 1 picks the green byte. For x = 100 in a 720 pixel wide picture that is (554 x 720 +
    // 100) x 3 + 1 = 1196941.
    const auto at = [&](int px) { return uint8_t(rgb[(row * width + px) * 3 + 1]); };
    // A second bright pixel 4 to the right is required, so that a lone bright speck is not taken
    // for the bar. The loop's bound keeps that second read in the same row.
    if (at(x) > 200 && at(x + 4) > 200) return x;
  }
  return -1;
}

// What one run of convertTitle left: the exit status, the printed output paths and the error text.
// A refused title shows in status and err, so tests check status before they use outputs.
struct Convert {
  int status = -1;
  QStringList outputs;
  QString err;
};

Convert convertTitle(const QString& source, const QString& folder, const QStringList& extra) {
  const int profile = profileNamed("MP4 Video (*.mp4)");
  Convert result;
  QString out;
  // The output must keep the disc's own size, 576 lines for title 1, because the stamp row and the
  // crop positions are given in the disc's pixels. The arguments in extra come last and name the
  // title, chapters and streams.
  result.status = testmedia::runProgram(
      kCli,
      QStringList{"convert", "--dvd", source, "--profile", QString::number(profile), "--output", folder, "--set",
                  "OutputWidth=-1", "--set", "OutputHeight=-1"} +
          extra,
      &out, &result.err);
  result.outputs = out.split('\n', Qt::SkipEmptyParts);
  return result;
}

}  // namespace

TEST(DvdComplexDisc, ListsWhatTheChainsSayAndNamesAfterTheDisc) {
  REQUIRE_COMPLEX_DISC(disc);
  QString err;
  // Without --load the verb describes the disc itself, its label and titles, and not the items
  // that loading would build.
  const QJsonObject described = jsonOf({"dvd", disc->iso}, &err);
  EXPECT_EQ(described["label"].toString(), "PAL_COMPLEX") << err.toStdString();
  const QJsonArray titles = described["titles"].toArray();
  ASSERT_EQ(titles.size(), 10);
  EXPECT_EQ(titles[0].toObject()["SubtitleStreams"].toArray().size(), 2);
  EXPECT_EQ(titles[1].toObject()["SubtitleStreams"].toArray().size(), 0) << "title 2 carries no subpicture";
  // The arrays count from 0 and titles from 1: index 5 is title 6, which plays titles 3, 4 and 5
  // in a row, and index 6 is title 7, a repeat of title 4.
  EXPECT_EQ(titles[5].toObject()["PlaysTitles"].toArray(), (QJsonArray{3, 4, 5}));
  EXPECT_EQ(titles[6].toObject()["DuplicateOf"].toInt(), 4);
  EXPECT_EQ(titles[9].toObject()["AngleCount"].toInt(), 2);
  // The folder gives a label of its own, different from the image's, and the output names below
  // follow it.
  EXPECT_EQ(jsonOf({"dvd", disc->folder}, &err)["label"].toString(), "COMPLEX_FOLDER");

  const QJsonArray all = loadedItems({"dvd", disc->iso, "--load"}, &err);
  ASSERT_EQ(all.size(), 10) << err.toStdString();
  EXPECT_EQ(all[0].toObject()["OutputBaseName"].toString(), "PAL_COMPLEX_Title1");
  EXPECT_EQ(all[0].toObject()["DurationText"].toString(), "00:00:12");
  EXPECT_EQ(all[5].toObject()["TitleInfo"].toObject()["PlaysTitles"].toArray(), (QJsonArray{3, 4, 5}));
  EXPECT_EQ(all[6].toObject()["TitleInfo"].toObject()["DuplicateOf"].toInt(), 4);
  // The size of a play all and of a title that repeats a cell is that of the
  // cells it plays, not three times the bytes over the time its stamps span.
  const auto megabytes = [](const QJsonValue& item) {
    // Takes the number before the space and ignores the unit, so the sums below hold only while
    // the sizes are shown in the same unit.
    return item.toObject()["FileSizeText"].toString().section(' ', 0, 0).toDouble();
  };
  const double episodes = megabytes(all[2]) + megabytes(all[3]) + megabytes(all[4]);
  // Title 6 plays the three episodes, so its size must come out near their sum.
  EXPECT_NEAR(megabytes(all[5]), episodes, 0.35);
  EXPECT_LT(megabytes(all[7]), 1.2);

  const QJsonArray longEnough = loadedItems({"dvd", disc->iso, "--load", "--min-length", "1"}, &err);
  ASSERT_EQ(longEnough.size(), 9) << err.toStdString();
  // With title 9 gone, index and title number no longer run together: index 8 is title 10.
  EXPECT_EQ(longEnough[8].toObject()["TitleNumber"].toInt(), 10) << "the half-second title 9 is left out";

  // --episodes keeps titles 3 to 5 and leaves out both the title that plays them all and the
  // repeat of title 4. All three come checked, whereas the plain load of the other disc checks the
  // first title alone.
  const QJsonArray series = loadedItems({"dvd", disc->folder, "--load", "--episodes"}, &err);
  ASSERT_EQ(series.size(), 3) << err.toStdString();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(series[i].toObject()["TitleNumber"].toInt(), 3 + i);
    EXPECT_TRUE(series[i].toObject()["Checked"].toBool());
    EXPECT_EQ(series[i].toObject()["OutputBaseName"].toString(), QString("COMPLEX_FOLDER_Title%1").arg(3 + i));
  }
}

// Chapters 3 to 5 of 12 one-second chapters: the first picture is chapter 3's
// (its time stamp bar sits at 50 x its time), the output is three chapters
// long, and carries them as chapter marks from 0.
TEST(DvdComplexDisc, AChapterRangeStartsAndEndsWhereAskedWithItsMarks) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir dir;
  const Convert run = convertTitle(disc->iso, dir.path(), {"--title", "1", "--chapters", "3-5"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  ASSERT_EQ(run.outputs.size(), 1);
  const QString file = run.outputs[0];
  EXPECT_EQ(QFileInfo(file).fileName(), "PAL_COMPLEX_Title1.mp4");
  int width = 0, height = 0;
  const QByteArray first = grayFrame(file, 0, &width, &height);
  ASSERT_EQ(height, 576);
  const int x = stampBarX(first, width);
  // Chapter 3 starts at 2 s, which puts the bar at 50 x 2 = 100. The accepted 70 to 125 stands for
  // 1.4 to 2.5 s, so a start at chapter 2 (x = 50) or chapter 4 (x = 150) fails.
  EXPECT_GE(x, 70) << "the output starts in chapter 3, about 2 s into the title";
  EXPECT_LE(x, 125);
  EXPECT_NEAR(probeText({"-show_entries", "format=duration", "-of", "csv=p=0", file}).toDouble(), 3.0, 0.6);

  const QStringList chapters =
      probeText({"-show_chapters", "-show_entries", "chapter=start_time:chapter_tags=title", "-of", "csv=p=0", file})
          .split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(chapters.size(), 3) << chapters.join(" | ").toStdString();
  for (int i = 0; i < 3; ++i) {
    // The times restart at 0 with the output, but the titles keep the disc's numbering: the mark
    // near 0 s is called Chapter 3, the one near 2 s Chapter 5.
    EXPECT_NEAR(chapters[i].section(',', 0, 0).toDouble(), i, 0.5) << chapters[i].toStdString();
    EXPECT_EQ(chapters[i].section(',', 1), QString("Chapter %1").arg(3 + i));
  }

  // The second range starts inside the title and ends one past its last chapter; it must be
  // refused, not shortened to 11-12.
  for (const auto& [range, reason] : {std::pair{"5-3", "runs backwards"}, std::pair{"11-13", "has 12 chapters"}}) {
    const Convert refused = convertTitle(disc->iso, dir.path(), {"--title", "1", "--chapters", range});
    EXPECT_NE(refused.status, 0) << range;
    EXPECT_TRUE(refused.err.contains(reason)) << refused.err.toStdString();
  }
}

namespace {

// The pictures of a file in which the 2 x 2 pixels at (x, y) are yellow, and
// those in which they are white or grey-white.
std::pair<int, int> yellowAndWhiteAt(const QString& file, int x, int y) {
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", {"-v", "error", "-i", file, "-vf", QString("crop=2:2:%1:%2").arg(x).arg(y), "-f", "rawvideo",
                          "-pix_fmt", "rgb24", "pipe:1"});
  ffmpeg.waitForFinished(60000);
  const QByteArray pixels = ffmpeg.readAllStandardOutput();
  int yellow = 0, white = 0;
  // 2 x 2 pixels a picture (a crop of one would vanish in the chroma planes).
  for (qsizetype i = 0; i + 11 < pixels.size(); i += 12) {
    // Of the four pixels in a picture's 12 bytes the first one is judged. The loop's i + 11 bound
    // drops an incomplete picture at the end.
    const int r = uint8_t(pixels[i]), g = uint8_t(pixels[i + 1]), b = uint8_t(pixels[i + 2]);
    // Both tests want strong red and green, and blue tells them apart, so no picture counts twice;
    // a dark or otherwise coloured one counts in neither.
    if (r > 180 && g > 180 && b < 100) ++yellow;
    if (r > 180 && g > 180 && b > 180) ++white;
  }
  return {yellow, white};
}

}  // namespace

TEST(DvdComplexDisc, BurntSubtitlesTakeTheTitlesColours) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir dir;
  // Chapters 2 and 3 hold the forced yellow box's showing.
  const Convert run =
      convertTitle(disc->folder, dir.path(), {"--title", "1", "--chapters", "2-3", "--set", "SubtitleChoice=1"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  ASSERT_EQ(run.outputs.size(), 1);
  // The point lies within the forced box, whose corner is at (100, 400).
  const auto [yellow, white] = yellowAndWhiteAt(run.outputs[0], 200, 420);
  EXPECT_GE(yellow, 5) << "the box shows in the disc's yellow";
  EXPECT_EQ(white, 0) << "never in the grey levels a guessed palette gives";
}

// The subtitle "en" has a forced box at (100, 400) and a plain one at
// (100, 300); forced only burns the first alone.
TEST(DvdComplexDisc, ForcedOnlyBurnsTheForcedEntriesAlone) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir all, forced;
  const QStringList range{"--title", "1", "--chapters", "1-5", "--set", "SubtitleChoice=1"};
  // The run with all entries is the control: it shows that the plain box can be seen at (200,
  // 320), so its absence from the other run means it was filtered out and not that the wrong spot
  // was looked at.
  const Convert every = convertTitle(disc->iso, all.path(), range);
  const Convert only = convertTitle(disc->iso, forced.path(), range + QStringList{"--set", "ForcedSubtitlesOnly=1"});
  ASSERT_EQ(every.status, 0) << every.err.toStdString();
  ASSERT_EQ(only.status, 0) << only.err.toStdString();
  EXPECT_GE(yellowAndWhiteAt(every.outputs.value(0), 200, 320).first, 5);
  EXPECT_GE(yellowAndWhiteAt(only.outputs.value(0), 200, 420).first, 5) << "the forced entry stays";
  // A missing output would give 0 here too; the check before it, which needs yellow in the same
  // file, rules that out.
  EXPECT_EQ(yellowAndWhiteAt(only.outputs.value(0), 200, 320).first, 0) << "the plain entry goes";
}

TEST(DvdComplexDisc, AnAngleIsChosenAmongTheTitlesAngles) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir dir;
  Convert run = convertTitle(disc->iso, dir.path(), {"--title", "10", "--set", "Angle=2"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // One angle lasts about 2 s; an output that played both in a row would be longer.
  EXPECT_NEAR(probeText({"-show_entries", "format=duration", "-of", "csv=p=0", run.outputs.value(0)}).toDouble(), 2.0,
              0.5);
  // One more than the title's two angles: the run must fail and not fall back to another angle.
  run = convertTitle(disc->iso, dir.path(), {"--title", "10", "--set", "Angle=3"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.err.contains("title 10 has 2 angles")) << run.err.toStdString();
}

TEST(DvdComplexDisc, StreamsAreChosenByIdAndAnAbsentOneIsLeftOut) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir dir;
  // Ids are given in decimal: 129 is 0x81, the one after 0x80, where a DVD's AC-3 streams begin.
  Convert run = convertTitle(disc->iso, dir.path(), {"--title", "1", "--chapters", "1-1", "--set", "AudioId=129"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(probeText({"-select_streams", "a:0", "-show_entries", "stream=channels:stream_tags=language", "-of",
                       "csv=p=0", run.outputs.value(0)}),
            "2,deu");
  // An id the title does not list is an error, and the message points to the setting that chooses
  // by position.
  run = convertTitle(disc->iso, dir.path(), {"--title", "1", "--set", "AudioId=200"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.err.contains("no audio stream 200") && run.err.contains("AudioTrackChoice")) << run.err.toStdString();
  // Title 2 lists no subtitles at all, so asking for one by id fails in the same way.
  run = convertTitle(disc->iso, dir.path(), {"--title", "2", "--set", "SubtitleId=33"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.err.contains("SubtitleChoice")) << run.err.toStdString();

  // Title 2's chain marks "de" available, but its video files carry "en" alone.
  run = convertTitle(disc->iso, dir.path(), {"--title", "2", "--set", "AudioTrackChoice=2"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Title 2: the sound \"de AC-3 5.1\" is not in the title")) << run.err.toStdString();
  // One line for each stream, so a leftover audio stream would show up as its own line.
  const QString streams = probeText({"-show_entries", "stream=codec_type", "-of", "csv=p=0", run.outputs.value(0)});
  EXPECT_TRUE(streams.startsWith("video") && !streams.contains("audio")) << streams.toStdString();
}

TEST(DvdComplexDisc, NtscTitlesConvertAtTheirExactRate) {
  REQUIRE_COMPLEX_DISC(disc);
  QTemporaryDir dir;
  const Convert run = convertTitle(disc->iso, dir.path(), {"--title", "3"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // ffprobe prints the rate as a fraction, so comparing the text also catches a rate rounded to 30
  // or 29.97.
  EXPECT_EQ(probeText({"-select_streams", "v:0", "-show_entries", "stream=r_frame_rate", "-of", "csv=p=0",
                       run.outputs.value(0)}),
            "30000/1001");
}
