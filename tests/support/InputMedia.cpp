/*
 * Makes named video fixtures with ffmpeg and reduces pictures to numbers that tests can compare.
 * clip() passes testmedia::fixtureFile a maker that chooses a recipe by name and writes to the
 * path it is given. Some recipes call clip() again for their source, so making one fixture can
 * first make another. toolPicture() gets a reference picture from ffmpeg as raw bytes, which
 * meanDifference() and meanLevel() can measure.
 */
#include "support/InputMedia.h"

#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace inputmedia {
namespace {

const QString kPattern = QStringLiteral("testsrc=size=320x240:rate=25");
// Each picture is 9 levels brighter than the one before (wrapping), so that
// neighbouring pictures differ clearly.
const QString kStepping = QStringLiteral(
    "testsrc=size=320x240:rate=25,geq=lum='mod(lum(X,Y)+N*9,256)':cb='cb(X,Y)':cr='cr(X,Y)'");
const QString kTone = QStringLiteral("sine=frequency=440:sample_rate=44100");

bool transportStream(const QString& path, const QStringList& codecWords) {
  // The generated sources never end by themselves, so -t is what stops ffmpeg. The format is named
  // so that it does not depend on the path's extension.
  return testmedia::runFfmpeg(QStringList{"-f", "lavfi", "-i", kStepping, "-f", "lavfi", "-i", kTone, "-ac", "2"} +
                              codecWords + QStringList{"-t", "6", "-f", "mpegts", path});
}

bool hevc10(const QString& path, bool pq) {
  QStringList args{"-f", "lavfi", "-i", kPattern, "-t", "1", "-c:v", "libx265", "-pix_fmt", "yuv420p10le"};
  if (pq) {
    // The colour description goes both to x265, for the video stream, and to ffmpeg, for its own
    // stream data. It labels the pictures as PQ; it does not convert their values.
    args += {"-x265-params", "log-level=error:colorprim=bt2020:transfer=smpte2084:colormatrix=bt2020nc",
             "-color_primaries", "bt2020", "-color_trc", "smpte2084", "-colorspace", "bt2020nc"};
  } else {
    args += {"-x265-params", "log-level=error"};
  }
  return testmedia::runFfmpeg(args + QStringList{"-tag:v", "hvc1", "-f", "mp4", path});
}

// The first `keep` bytes of a fixture.
bool cutOf(const QString& name, const std::function<qsizetype(const QByteArray&)>& keep, const QString& path) {
  QFile whole(clip(name));
  if (!whole.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = whole.readAll();
  const qsizetype size = keep(bytes);
  // A size of 0 means no cutting point was found, and fails instead of leaving an empty fixture.
  return size > 0 && testmedia::writeFile(path, bytes.left(size));
}

}  // namespace

// 0 also means that the name is not a turned clip, which clip() uses to go on to its other
// recipes.
int turnOf(const QString& name) {
  if (name == "turned-90.mp4") return 90;
  if (name == "turned-180.mp4") return 180;
  if (name == "turned-270.mp4") return 270;
  return 0;
}

QByteArray toolPicture(const QString& file, double seconds, int width, int height, const QString& filters) {
  QTemporaryDir dir;
  if (!dir.isValid()) return {};
  const QString raw = dir.filePath("picture.bgr");
  // Decoded from the start and dropped up to the position: the tool's own
  // seek may land between key pictures and start late.
  QStringList args{"-i", file, "-ss", QString::number(seconds, 'f', 3), "-frames:v", "1"};
  if (!filters.isEmpty()) args += {"-vf", filters};
  args += {"-f", "rawvideo", "-pix_fmt", "bgr24", raw};
  if (!testmedia::runFfmpeg(args)) return {};
  QFile picture(raw);
  if (!picture.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = picture.readAll();
  // bgr24 rows have no padding, so 320x240 must give exactly 230400 bytes. This also catches a
  // position past the end and filters whose output size differs from width and height.
  return bytes.size() == qsizetype(width) * height * 3 ? bytes : QByteArray();
}

double meanDifference(const QByteArray& a, const QByteArray& b) {
  // A real mean lies between 0 and 255, so -1 cannot be mistaken for one.
  if (a.isEmpty() || a.size() != b.size()) return -1;
  double sum = 0;
  // char may be signed, so bytes go through uint8_t first: levels 250 and 5 then differ by 245.
  for (qsizetype i = 0; i < a.size(); ++i) sum += std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i])));
  return sum / double(a.size());
}

double meanLevel(const QByteArray& picture) {
  if (picture.isEmpty()) return -1;
  double sum = 0;
  for (const char byte : picture) sum += uint8_t(byte);
  return sum / double(picture.size());
}

QString clip(const QString& name) {
  return testmedia::fixtureFile(name, [&name](const QString& partial) {
    if (name == "offset-h264.ts") {
      // Six seconds at 25 fps are 150 pictures, so an interval of 250 sets no key picture by count
      // after the first. The MPEG-2 clip's 12 gives one about every half second.
      return transportStream(partial, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "250", "-c:a", "aac"});
    }
    if (name == "offset-mpeg2.ts") {
      return transportStream(partial, {"-c:v", "mpeg2video", "-g", "12", "-q:v", "3", "-c:a", "mp2"});
    }
    if (name == "stored.mp4") {
      return testmedia::runFfmpeg({"-f", "lavfi", "-i", kPattern, "-t", "1", "-c:v", "libx264", "-pix_fmt",
                                   "yuv420p", "-f", "mp4", partial});
    }
    // turned-90.mp4 gets rotate=270. The stream is copied, so the turned clips share the coded
    // pictures of stored.mp4 and differ in the flag.
    if (const int turn = turnOf(name)) {
      // The tool stores the flag as the turn the other way round.
      return testmedia::runFfmpeg({"-i", clip("stored.mp4"), "-c", "copy", "-metadata:s:v:0",
                                   QStringLiteral("rotate=%1").arg((360 - turn) % 360), "-f", "mp4", partial});
    }
    if (name == "faststart-6s.mp4") {
      // faststart puts the index before the picture data, so the files cut from this clip's
      // beginning can keep it.
      return testmedia::runFfmpeg({"-f", "lavfi", "-i", kPattern, "-t", "6", "-c:v", "libx264", "-pix_fmt",
                                   "yuv420p", "-g", "25", "-movflags", "+faststart", "-f", "mp4", partial});
    }
    if (name == "cut-30.mp4") {
      return cutOf("faststart-6s.mp4", [](const QByteArray& bytes) { return bytes.size() * 3 / 10; }, partial);
    }
    if (name == "cut-before-picture.mp4") {
      return cutOf("faststart-6s.mp4", [](const QByteArray& bytes) {
        // The cut keeps everything up to the data box, its four type bytes and 16 bytes of
        // content: with "mdat" at 5000, 5020 bytes remain.
        const qsizetype data = bytes.indexOf("mdat");
        return data < 0 ? qsizetype(0) : data + 4 + 16;
      }, partial);
    }
    if (name == "hevc10.mp4") return hevc10(partial, false);
    if (name == "hevc10-pq.mp4") return hevc10(partial, true);
    // An unknown name fails here, so a new fixture needs its own branch above.
    return false;
  });
}

}  // namespace inputmedia
