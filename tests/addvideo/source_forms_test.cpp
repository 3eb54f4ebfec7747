// Sources of the kinds users bring, added with Add video and converted by the
// batch runner: positions relative to a transport stream's own start, turned
// phone pictures shown and written upright, files cut short, 10-bit and HDR
// pictures written as 8-bit SDR. Converted files are read back.
#include "addvideo/AddVideoFiles.h"
#include "batch/BatchRunner.h"
#include "conversion/StoredPictureWork.h"
#include "effects/EffectChain.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/EncoderPlan.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"
#include "mediatext/OptionWords.h"
#include "sources/Resample.h"

#include "support/InputMedia.h"
#include "support/ShippedCatalogue.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

using namespace ferrowind;
using testcatalogue::profileByName;
using testcatalogue::shippedCatalogue;

namespace {

QCoreApplication* application() {
  static int argc = 1;
  static char name[] = "test_addvideo";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return app;
}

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
  RunRecord convert() {
    BuildContext context;
    context.OutputFolder = path("out");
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
    return optionValue(splitOptionWords(m_encoder.TaskOutput(0).Options), {"-vf"});
  }

  QTemporaryDir m_dir;
  ItemList m_items;
  TFFEncoder m_encoder;
  FfmpegEncoderLookup m_lookup;
};

}  // namespace
