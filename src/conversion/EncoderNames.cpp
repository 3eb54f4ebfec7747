#include "conversion/EncoderNames.h"

#include <algorithm>

namespace ferrowind {
namespace {

// "aac" translates to itself; its row exists for the extra words.
constexpr EncoderName kAudioNames[] = {
    {"dts", "dca", nullptr, nullptr},
    {"mp3", "libmp3lame", nullptr, nullptr},
    {"aac", "aac", "-astrict experimental", nullptr},
    {"opus", "libopus", nullptr, nullptr},
};

constexpr EncoderName kVideoNames[] = {
    {"xvid", "libxvid", nullptr, nullptr},
    {"x264", "libx264", nullptr, nullptr},
    {"h264", "libx264", nullptr, nullptr},
    {"avc1", "libx264", nullptr, nullptr},
    {"divx", "", "-vstrict unofficial", "15000/1001", "mpeg4", "DIVX"},
    {"hevc", "libx265", nullptr, nullptr},
    {"h265", "libx265", nullptr, nullptr},
    {"x265", "libx265", nullptr, nullptr},
    {"av1", "libsvtav1", nullptr, nullptr},
    {"vp9", "libvpx-vp9", nullptr, nullptr},
    {"vp8", "libvpx", nullptr, nullptr},
};

// Video encoders that need more than their defaults: the words that make
// them fast enough, and the VBR levels Highest, Medium, Lowest in their own
// quality control. Encoders not listed honour the quantiser scale.
struct VideoEngine {
  const char* engine;
  const char* speedWords;
  // Indexed by the VBR level. A lower -crf means a better picture, while libtheora's -q:v runs the
  // other way, so its numbers fall from 9 to 2.
  const char* quality[3];
  bool allProcessors;
  bool beatsH264 = false;  // needs no more bits than H.264 for the same picture
};

constexpr VideoEngine kVideoEngines[] = {
    {"libx264", nullptr, {"-crf 18", "-crf 25", "-crf 33"}, true},
    {"libx265", "-preset veryfast -x265-params log-level=error", {"-crf 20", "-crf 27", "-crf 35"}, true, true},
    {"libsvtav1", "-preset 8", {"-crf 25", "-crf 37", "-crf 50"}, true, true},
    {"libvpx-vp9", "-deadline good -cpu-used 8 -row-mt 1", {"-crf 24 -b:v 0", "-crf 37 -b:v 0", "-crf 52 -b:v 0"},
     true, true},
    // VP8 takes no constant quality from "-b:v 0": each level is a
    // constrained quality under a ceiling no level reaches, in a quantiser
    // range of its own, so the levels differ on every picture.
    {"libvpx",
     nullptr,
     {"-crf 4 -qmin 0 -qmax 16 -b:v 20M", "-crf 20 -qmin 10 -qmax 36 -b:v 20M", "-crf 40 -qmin 30 -qmax 63 -b:v 20M"},
     false},
    {"libtheora", nullptr, {"-q:v 9", "-q:v 6", "-q:v 2"}, false},
};

// The quantiser scale of each level; encoders clamp it to their own range.
constexpr const char* kQscaleWords[] = {"-qscale 0.01 ", "-qscale 4 ", "-qscale 100 "};

// The array size is deduced, so a new row needs no count changed. The pointer returned leads into
// a constant table and stays valid.
template <size_t N>
const EncoderName* findName(const EncoderName (&names)[N], const QString& asked) {
  for (const EncoderName& name : names) {
    if (asked == QLatin1String(name.asked)) return &name;
  }
  return nullptr;
}

const VideoEngine* findEngine(const QString& engine) {
  for (const VideoEngine& entry : kVideoEngines) {
    if (engine == QLatin1String(entry.engine)) return &entry;
  }
  return nullptr;
}

}  // namespace

const EncoderName* findVideoName(const QString& asked) { return findName(kVideoNames, asked); }
const EncoderName* findAudioName(const QString& asked) { return findName(kAudioNames, asked); }

QString videoEngineOf(const QString& codec) {
  const EncoderName* known = findVideoName(codec);
  if (!known) return codec;
  return QString::fromLatin1(*known->engine ? known->engine : known->writes);
}

// Every audio row names its engine, so the empty-engine case of videoEngineOf does not arise here.
QString audioEngineOf(const QString& codec) {
  const EncoderName* known = findAudioName(codec);
  return known ? QString::fromLatin1(known->engine) : codec;
}

QString speedWordsOf(const QString& videoEngine) {
  const VideoEngine* entry = findEngine(videoEngine);
  return entry && entry->speedWords ? QString::fromLatin1(entry->speedWords) : QString();
}

QString vbrQualityWords(const QString& videoEngine, int level) {
  // The level indexes three-entry arrays, so one outside the range is pulled to the nearest end: 5
  // reads as "Lowest".
  const int clamped = std::clamp(level, 0, 2);
  const VideoEngine* entry = findEngine(videoEngine);
  // An encoder without an entry, such as "mpeg4", gets the quantiser scale: level 1 gives "-qscale
  // 4 ".
  return QString::fromLatin1(entry ? entry->quality[clamped] : kQscaleWords[clamped]);
}

// An unlisted encoder counts as no better than H.264, so videoRateWord leaves its "Smart Fit"
// factor uncapped.
bool beatsH264(const QString& videoEngine) {
  const VideoEngine* entry = findEngine(videoEngine);
  return entry && entry->beatsH264;
}

bool usesAllProcessors(const QString& videoEngine) {
  const VideoEngine* entry = findEngine(videoEngine);
  return entry && entry->allProcessors;
}

}  // namespace ferrowind
