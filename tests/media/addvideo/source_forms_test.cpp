// Sources of the kinds users bring, added with Add video and converted by the
// batch runner: positions relative to a transport stream's own start, turned
// phone pictures shown and written upright, files cut short, 10-bit and HDR
// pictures written as 8-bit SDR. Converted files are read back.
#include "media/addvideo/AddVideoFiles.h"
#include "media/batch/BatchRunner.h"
#include "conversion/StoredPictureWork.h"
#include "effects/EffectChain.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/EncoderPlan.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"
#include "mediatext/OptionWords.h"
#include "effects/Resample.h"

#include "support/CoreApp.h"
#include "support/InputMedia.h"
#include "support/ShippedCatalogue.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

using namespace ferrowind;
using testcatalogue::profileByName;
using testcatalogue::shippedCatalogue;

namespace {

QCoreApplication* application() { return &testapp::coreApplication(); }

const char* const kDevice640 = "640x480 H.264 Video (*.mp4)";
const char* const kDevice320 = "320x240 H.264 Video (*.mp4)";
const char* const kKeepSize = "MP4 Video (*.mp4)";

// A decoded picture as packed BGR rows.
struct Picture {
  int width = 0;
  int height = 0;
  QByteArray bgr;
};

Picture pictureOf(const QString& file, int64_t atMicros) {
  TFFDecoder decoder;
  if (!decoder.open(file) || !decoder.seek(atMicros) || !decoder.decodeNextPicture()) return {};
  Picture picture{decoder.pictureWidth(), decoder.pictureHeight(), {}};
  picture.bgr.resize(qsizetype(picture.width) * picture.height * 3);
  const BitmapView view{reinterpret_cast<uint8_t*>(picture.bgr.data()), picture.width, picture.height,
                        picture.width * 3, 3};
  if (!decoder.copyPicture(view)) return {};
  return picture;
}

QByteArray packed(const Frame24& frame) {
  QByteArray bytes;
  for (int y = 0; y < frame.height(); ++y) bytes.append(reinterpret_cast<const char*>(frame.row(y)), frame.width() * 3);
  return bytes;
}

Frame24 frameOf(const QByteArray& bgr, int width, int height) {
  return Frame24::copyOf(reinterpret_cast<const uint8_t*>(bgr.constData()), width, height, width * 3, 3);
}

// The program's effect steps on a packed picture.
QByteArray withEffects(const QByteArray& bgr, int width, int height, const EffectValues& values) {
  Frame24 frame = frameOf(bgr, width, height);
  EffectSettings settings;
  static_cast<EffectValues&>(settings) = values;
  EffectRandom random;
  applyEffectSteps(frame, settings, random);
  return packed(frame);
}

// A packed picture through a filter chain of the ffmpeg tool.
QByteArray throughChain(const QByteArray& bgr, int width, int height, const QString& chain, int outWidth,
                        int outHeight) {
  QTemporaryDir dir;
  const QString raw = dir.filePath("in.bgr");
  const QString out = dir.filePath("out.bgr");
  if (!testmedia::writeFile(raw, bgr)) return {};
  if (!testmedia::runFfmpeg({"-f", "rawvideo", "-pixel_format", "bgr24", "-video_size",
                             QStringLiteral("%1x%2").arg(width).arg(height), "-i", raw, "-vf",
                             chain.isEmpty() ? QStringLiteral("null") : chain, "-f", "rawvideo", "-pix_fmt", "bgr24",
                             out})) {
    return {};
  }
  QFile result(out);
  if (!result.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = result.readAll();
  return bytes.size() == qsizetype(outWidth) * outHeight * 3 ? bytes : QByteArray();
}

// What ffprobe says of the first video stream: "pix_fmt profile", and its
// display matrix's rotation when it has one.
QString videoForm(const QString& file) {
  QString out;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "stream=pix_fmt,profile:stream_side_data=rotation", "-of", "default=nw=1:nk=1",
                                    file},
                        &out);
  return out.simplified();
}

QString turnFilters(int clockwiseDegrees) {
  if (clockwiseDegrees == 90) return "transpose=clock";
  if (clockwiseDegrees == 270) return "transpose=cclock";
  if (clockwiseDegrees == 180) return "hflip,vflip";
  return {};
}

QString chained(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  return second.isEmpty() ? first : first + "," + second;
}

struct RunRecord {
  QStringList messages;
  QStringList failures;
  QStringList outputs;
  bool ended = false;
};

class SourceFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
  }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  AddFilesResult add(const QStringList& files, const char* profile) {
    return addVideoFiles(m_items, files, shippedCatalogue(), profileByName(profile));
  }

  // Converts every checked item and waits for the run's end.
  RunRecord convert(bool merge = false) {
    BuildContext context;
    context.OutputFolder = path("out");
    context.Merge = merge;
    context.Processors = 2;
    BatchRunner runner(m_items, m_encoder, m_lookup);
    RunRecord record;
    QEventLoop loop;
    QObject::connect(&runner, &BatchRunner::message, [&](const QString& t) { record.messages << t; });
    QObject::connect(&runner, &BatchRunner::taskFailed, [&](const QString& t) { record.failures << t; });
    QObject::connect(&runner, &BatchRunner::taskFinished, [&](int, const QString& o) { record.outputs << o; });
    QObject::connect(&runner, &BatchRunner::runEnded, [&](bool, const QString&) {
      record.ended = true;
      loop.quit();
    });
    if (runner.start(context, RunSettings()) == 0) return record;
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return record;
  }

  // The video filter chain the task of the only item was given.
  QString builtChain() const {
    return m_encoder.TaskOutput(0).Video.filters.join(u',');
  }

  QTemporaryDir m_dir;
  ItemList m_items;
  TFFEncoder m_encoder;
  FfmpegEncoderLookup m_lookup;
};

}  // namespace

// Every member of the transport-stream family is added like any file, with
// the length of its own span and a thumbnail of its first pictures.
TEST_F(SourceFormsTest, TransportStreamsAreAddedWithTheirLengthAndPicture) {
  QStringList files;
  for (const char* extension : {"ts", "m2ts", "mts", "m2t", "tp", "trp"}) {
    files << path(QStringLiteral("recording.%1").arg(extension));
    ASSERT_TRUE(QFile::copy(inputmedia::clip("offset-h264.ts"), files.last()));
  }
  files << inputmedia::clip("offset-mpeg2.ts");
  const AddFilesResult added = add(files, kDevice640);
  ASSERT_TRUE(added.skipped.empty()) << fileSkipText(added.skipped.front().reason).toStdString();
  ASSERT_EQ(m_items.count(), files.size());
  for (int row = 0; row < m_items.count(); ++row) {
    const TDVDItem& item = *m_items.at(row);
    SCOPED_TRACE(item.SourcePath.toStdString());
    EXPECT_NEAR(item.DurationMicros, 6000000, 100000);
    EXPECT_EQ(item.TrimEnd, item.DurationMicros);
    EXPECT_EQ(item.DurationText, "00:00:06");
    EXPECT_EQ(item.SourceWidth, 320);
    ASSERT_TRUE(item.SourceProbe);
    EXPECT_TRUE(item.SourceProbe->facts.seekLandsAnywhere);
    // The pattern fills the box; an empty thumbnail stays black.
    EXPECT_GT(inputmedia::meanLevel(packed(item.Thumbnail)), 40.0);
  }
}

// A trim from 2 s to 4 s of a transport stream converts exactly that span:
// its first picture is the source's picture at 2 s, not a neighbour, and the
// output lasts 2 s.
TEST_F(SourceFormsTest, ATrimOfATransportStreamConvertsThatSpan) {
  for (const QString name : {"offset-h264.ts", "offset-mpeg2.ts"}) {
    SCOPED_TRACE(name.toStdString());
    m_items.clear();
    QDir(path("out")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(path("out")));
    ASSERT_EQ(add({inputmedia::clip(name)}, kDevice640).added, 1);
    m_items.at(0)->TrimStart = 2000000;
    m_items.at(0)->TrimEnd = 4000000;
    const RunRecord record = convert();
    ASSERT_EQ(record.outputs.size(), 1) << record.failures.join("; ").toStdString();

    TFFDecoder output;
    ASSERT_TRUE(output.open(record.outputs.front()));
    EXPECT_NEAR(output.facts().durationMicros, 2000000, 100000);
    const Picture first = pictureOf(record.outputs.front(), 0);
    ASSERT_EQ(first.width, 640);
    const QString chain = builtChain();
    const double atStart = inputmedia::meanDifference(
        first.bgr, inputmedia::toolPicture(inputmedia::clip(name), 2.0, 640, 480, chain));
    const double before = inputmedia::meanDifference(
        first.bgr, inputmedia::toolPicture(inputmedia::clip(name), 1.96, 640, 480, chain));
    const double after = inputmedia::meanDifference(
        first.bgr, inputmedia::toolPicture(inputmedia::clip(name), 2.04, 640, 480, chain));
    EXPECT_LT(atStart, 6.0);
    EXPECT_GT(before, atStart + 3) << atStart;
    EXPECT_GT(after, atStart + 3) << atStart;
  }
}

// A picture stored turned is listed upright (size, aspect, thumbnail) and
// converted upright with no turn flag left: kept at its size, letterboxed
// into a device frame with the effects before the scale (the input side) and
// after it (the output side). The reference is the stored picture turned by
// the tool's own filters, taken through the same chain and effects.
TEST_F(SourceFormsTest, TurnedSourcesAreListedAndConvertedUpright) {
  const struct {
    const char* profile;
    int brightness;
  } cases[] = {{kKeepSize, 0}, {kDevice640, 40}, {kDevice320, 40}};
  const QString stored = inputmedia::clip("stored.mp4");
  for (const QString name : {"turned-90.mp4", "turned-180.mp4", "turned-270.mp4"}) {
    const int turn = inputmedia::turnOf(name);
    const int width = turn == 180 ? 320 : 240;
    const int height = turn == 180 ? 240 : 320;
    for (const auto& c : cases) {
      SCOPED_TRACE(name.toStdString() + " " + c.profile);
      m_items.clear();
      QDir(path("out")).removeRecursively();
      ASSERT_TRUE(QDir().mkpath(path("out")));
      ASSERT_EQ(add({inputmedia::clip(name)}, c.profile).added, 1);
      TDVDItem& item = *m_items.at(0);
      EXPECT_EQ(item.SourceWidth, width);
      EXPECT_EQ(item.SourceHeight, height);
      EXPECT_EQ(item.SourceAspectText, turn == 180 ? "1.33333333333333" : "0.75");
      EXPECT_EQ(item.SourcePicture.RotationDegrees, turn);
      const Frame24 upright = frameOf(inputmedia::toolPicture(stored, 0.16, width, height, turnFilters(turn)), width,
                                      height);
      EXPECT_LT(inputmedia::meanDifference(packed(item.Thumbnail),
                                           packed(fitOnBlack(upright, kFileThumbnailWidth, kFileThumbnailHeight,
                                                             ResampleFilter::Bell))),
                6.0);
      item.Effects.Brightness = c.brightness;
      // "Smart Fit" rate and frame rate: an upright picture would be copied.
      const bool keepsEverything = QLatin1String(c.profile) == QLatin1String(kKeepSize);
      if (keepsEverything) item.VideoBitrate = -1, item.FrameRate = -1;

      const RunRecord record = convert();
      ASSERT_EQ(record.outputs.size(), 1) << record.failures.join("; ").toStdString();
      TFFDecoder output;
      ASSERT_TRUE(output.open(record.outputs.front()));
      EXPECT_EQ(output.facts().rotationDegrees, 0);
      const int outWidth = output.facts().width;
      const int outHeight = output.facts().height;
      if (keepsEverything) {
        EXPECT_EQ(m_encoder.TaskOutput(0).Video.codec, "libx264");
        EXPECT_EQ(outWidth, width);
        EXPECT_EQ(outHeight, height);
      }

      const TOutputOptions& task = m_encoder.TaskOutput(0);
      const QString chain = builtChain();
      EffectValues effects;
      effects.Brightness = c.brightness;
      QByteArray expected;
      if (task.VideoInputHook) {
        const QByteArray source = withEffects(inputmedia::toolPicture(stored, 0.4, width, height, turnFilters(turn)),
                                              width, height, effects);
        expected = throughChain(source, width, height, chain, outWidth, outHeight);
      } else {
        expected = inputmedia::toolPicture(stored, 0.4, outWidth, outHeight, chained(turnFilters(turn), chain));
        if (task.VideoOutputHook) expected = withEffects(expected, outWidth, outHeight, effects);
      }
      EXPECT_EQ(task.VideoInputHook || task.VideoOutputHook, c.brightness != 0);
      const Picture converted = pictureOf(record.outputs.front(), 400000);
      EXPECT_LT(inputmedia::meanDifference(converted.bgr, expected), 8.0);
    }
  }
}

// A file whose index is whole but whose data ends early is added with the
// length its index states and converts what decodes, ending as finished; one
// whose data ends before its first picture is left out.
TEST_F(SourceFormsTest, AFileCutShortConvertsWhatDecodes) {
  const AddFilesResult added =
      add({inputmedia::clip("cut-30.mp4"), inputmedia::clip("cut-before-picture.mp4")}, kDevice640);
  EXPECT_EQ(added.added, 1);
  ASSERT_EQ(added.skipped.size(), 1u);
  EXPECT_EQ(added.skipped.front().reason, FileSkip::NoPicture);
  ASSERT_EQ(m_items.count(), 1);
  EXPECT_NEAR(m_items.at(0)->DurationMicros, 6000000, 50000);

  // What decodes is converted and kept, but the row says it is not the whole.
  const RunRecord record = convert();
  EXPECT_TRUE(record.outputs.isEmpty());
  EXPECT_TRUE(record.failures.isEmpty());
  const TDVDItem& item = *m_items.at(0);
  EXPECT_LT(item.ProgressPercent, 50);
  EXPECT_TRUE(item.ProgressText.startsWith("ended early at 00:00:0")) << item.ProgressText.toStdString();
  EXPECT_TRUE(item.ProgressText.endsWith(" of 00:00:06")) << item.ProgressText.toStdString();
  TFFDecoder output;
  ASSERT_TRUE(output.open(item.WrittenFile)) << item.WrittenFile.toStdString();
  EXPECT_GT(output.facts().durationMicros, 500000);
  EXPECT_LT(output.facts().durationMicros, 3000000);
}

// 10-bit pictures reach an H.264 device profile as 8-bit 4:2:0 High profile
// pictures; an HDR picture is tone-mapped first, also before the effects, so
// that its brightness matches the tool's BT.709 mapping of it, which the
// picture left unmapped does not.
TEST_F(SourceFormsTest, DeepAndHdrSourcesBecomeEightBitSdr) {
  const struct {
    const char* name;
    int brightness;
  } cases[] = {{"hevc10.mp4", 0}, {"hevc10-pq.mp4", 0}, {"hevc10-pq.mp4", 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " brightness " + std::to_string(c.brightness));
    m_items.clear();
    QDir(path("out")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(path("out")));
    const QString source = inputmedia::clip(c.name);
    ASSERT_EQ(add({source}, kDevice640).added, 1);
    const StoredPicture picture = m_items.at(0)->SourcePicture;
    EXPECT_EQ(picture.BitDepth, 10);
    m_items.at(0)->Effects.Brightness = c.brightness;
    const RunRecord record = convert();
    ASSERT_EQ(record.outputs.size(), 1) << record.failures.join("; ").toStdString();
    const QStringList form = videoForm(record.outputs.front()).split(' ');
    EXPECT_TRUE(form.contains("yuv420p")) << form.join(' ').toStdString();
    // The small-screen device profile writes 8-bit Main.
    EXPECT_TRUE(form.contains("Main")) << form.join(' ').toStdString();

    const QString chain = builtChain();
    const QString toneMap = toneMapChain(picture);
    QByteArray expected;
    if (m_encoder.TaskOutput(0).VideoInputHook) {
      EffectValues effects;
      effects.Brightness = c.brightness;
      expected = throughChain(withEffects(inputmedia::toolPicture(source, 0.4, 320, 240, toneMap), 320, 240, effects),
                              320, 240, chain, 640, 480);
    } else {
      expected = inputmedia::toolPicture(source, 0.4, 640, 480, chained(toneMap, chain));
    }
    const double expectedLevel = inputmedia::meanLevel(expected);
    ASSERT_GT(expectedLevel, 0);
    const double level = inputmedia::meanLevel(pictureOf(record.outputs.front(), 400000).bgr);
    EXPECT_NEAR(level, expectedLevel, 0.03 * expectedLevel);
    if (!toneMap.isEmpty() && c.brightness == 0) {
      const double unmapped = inputmedia::meanLevel(inputmedia::toolPicture(source, 0.4, 640, 480, chain));
      EXPECT_GT(std::abs(unmapped - expectedLevel), 0.1 * expectedLevel) << unmapped << " " << expectedLevel;
    }
  }
}

// In a merge each input brings its own tone map into the join, and the joined
// output is 8-bit although the row that names it is an 8-bit SDR one.
TEST_F(SourceFormsTest, AnHdrSourceInAMergeIsToneMappedAndTheJoinIsEightBit) {
  const QString hdr = inputmedia::clip("hevc10-pq.mp4");
  ASSERT_EQ(add({hdr, inputmedia::clip("stored.mp4")}, kDevice640).added, 2);
  for (int row = 0; row < m_items.count(); ++row) m_items.at(row)->Checked = true;
  const RunRecord record = convert(true);
  ASSERT_EQ(record.outputs.size(), 1) << record.failures.join("; ").toStdString();
  const QStringList form = videoForm(record.outputs.front()).split(' ');
  EXPECT_TRUE(form.contains("yuv420p")) << form.join(' ').toStdString();
  EXPECT_TRUE(form.contains("Main")) << form.join(' ').toStdString();

  const QString toneMap = toneMapChain(m_items.at(0)->SourcePicture);
  ASSERT_FALSE(toneMap.isEmpty());
  const double expectedLevel = inputmedia::meanLevel(inputmedia::toolPicture(hdr, 0.4, 640, 480, toneMap + ",scale=640:480"));
  const double unmapped = inputmedia::meanLevel(inputmedia::toolPicture(hdr, 0.4, 640, 480, "scale=640:480"));
  ASSERT_GT(std::abs(unmapped - expectedLevel), 0.1 * expectedLevel) << unmapped << " " << expectedLevel;
  EXPECT_NEAR(inputmedia::meanLevel(pictureOf(record.outputs.front(), 400000).bgr), expectedLevel, 0.03 * expectedLevel);
}

namespace {

// A 3 s stereo tone in the container its suffix names, made once per build tree.
QString soundFile(const QString& name) {
  return testmedia::fixtureFile("sound-" + name, [](const QString& path) {
    return testmedia::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=3", "-ac", "2",
                                 path});
  });
}

// What ffprobe says of a converted file: its stream kinds ("audio", "video")
// and its length in seconds.
struct StreamsAndLength {
  QStringList kinds;
  double seconds = 0;
};

StreamsAndLength streamsAndLength(const QString& file) {
  StreamsAndLength found;
  QString out;
  testmedia::runProgram("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", file},
                        &out);
  found.kinds = out.simplified().split(' ', Qt::SkipEmptyParts);
  out.clear();
  testmedia::runProgram("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file},
                        &out);
  found.seconds = out.trimmed().toDouble();
  return found;
}

}  // namespace

// Sound files are sources: added with their length and format and the sound
// picture, and converted as sound alone, through an Audio profile and through
// a video profile alike (which then writes no picture).
TEST_F(SourceFormsTest, SoundFilesAreAddedAndConvertedAsSoundAlone) {
  const QStringList names{"tone.mp3", "tone.wav", "tone.flac", "tone.ogg", "tone.m4a", "tone.mp2"};
  QStringList files;
  for (const QString& name : names) {
    files << soundFile(name);
    ASSERT_FALSE(files.back().isEmpty()) << name.toStdString();
  }
  const AddFilesResult added = add(files, "MP3 Audio (*.mp3)");
  ASSERT_EQ(added.added, int(names.size()));
  EXPECT_TRUE(added.skipped.empty());
  for (int i = 0; i < m_items.count(); ++i) {
    const TDVDItem& item = *m_items.at(i);
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_TRUE(item.isSoundOnly());
    EXPECT_NEAR(double(item.DurationMicros), 3e6, 1.5e5);
    EXPECT_EQ(item.DurationText, "00:00:03");
    EXPECT_EQ(item.SourceExtension, QFileInfo(names[i]).suffix().toUpper());
    // The sound picture: not black, the thumbnail's size.
    ASSERT_EQ(item.Thumbnail.width(), kFileThumbnailWidth);
    ASSERT_EQ(item.Thumbnail.height(), kFileThumbnailHeight);
    bool lit = false;
    for (int y = 0; y < item.Thumbnail.height(); ++y) {
      for (int x = 0; x < item.Thumbnail.width(); ++x) lit = lit || item.Thumbnail.pixel(x, y)[1] > 0x80;
    }
    EXPECT_TRUE(lit);
    // The estimate counts the sound's rate only: 128 kbps for 3 s.
    EXPECT_EQ(item.EstimatedSizeText, "0.0 MB");
  }
  for (int i = 1; i < m_items.count(); ++i) m_items.at(i)->Checked = i == 1;  // the MP3 and the WAV

  const RunRecord sound = convert();
  ASSERT_TRUE(sound.failures.isEmpty()) << sound.failures.join("; ").toStdString();
  ASSERT_EQ(sound.outputs.size(), 2);
  for (const QString& output : sound.outputs) {
    EXPECT_TRUE(output.endsWith(".mp3")) << output.toStdString();
    const StreamsAndLength read = streamsAndLength(output);
    EXPECT_EQ(read.kinds, QStringList{"audio"}) << output.toStdString();
    EXPECT_NEAR(read.seconds, 3.0, 0.2) << output.toStdString();
  }

  // A video profile: the FLAC file becomes an MP4 with sound and no picture.
  m_items.clear();
  ASSERT_EQ(add({files[2]}, kDevice640).added, 1);
  const RunRecord video = convert();
  ASSERT_TRUE(video.failures.isEmpty()) << video.failures.join("; ").toStdString();
  ASSERT_EQ(video.outputs.size(), 1);
  const StreamsAndLength read = streamsAndLength(video.outputs.front());
  EXPECT_EQ(read.kinds, QStringList{"audio"});
  EXPECT_NEAR(read.seconds, 3.0, 0.2);
}
