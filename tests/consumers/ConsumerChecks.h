#pragma once

// What the programs a converted file is made for say of it: the readers
// (ffprobe, mediainfo, mkvmerge) and the disc authoring tools (dvdauthor,
// vcdimager). Each runs the real program on the real file.
#include "conversion/BuildContext.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace consumers {

struct Conversion {
  QString output;   // the file the run wrote
  QString failure;  // why the run wrote nothing; empty when it did
};

// Adds `input` with Add video under the shipped profile `profile` and converts
// it into `folder` with the batch runner, the norm as the profile names it;
// `adjust` may change the run's context first.
Conversion convertWithProfile(const QString& input, const QString& profile, const QString& folder,
                              const std::function<void(ferrowind::BuildContext&)>& adjust = {});
// Loads every title of a DVD (folder or image) under the shipped profile and
// converts them into `folder`, one file per title, in title order.
struct TitleConversions {
  QStringList outputs;
  QString failure;
};
TitleConversions convertDvdTitles(const QString& disc, const QString& profile, const QString& folder);

// The same with several inputs, merged into one file.
Conversion mergeWithProfile(const QStringList& inputs, const QString& profile, const QString& folder);

// A marker clip: a white picture and a 1 kHz beep, 0.2 s each, starting at
// every whole second of the picture's and the sound's own timestamps.
// `soundRateScale` below 1 writes the sound's timestamps that much closer
// together than its samples (each packet overlaps the one before), as
// stream-copied joins and captures do; the beeps still start at whole seconds
// of those timestamps. `extra` names the codecs and container words.
bool makeMarkerClip(const QString& path, double seconds, const QString& size, const QString& frameRate,
                    int sampleRate, int channels, const QStringList& extra, double soundRateScale = 1);

// How far each beep of a marker clip lies from its white picture, in
// milliseconds (positive: the sound comes late), measured from the file's own
// timestamps: the pictures' times, and the sound's start time plus its
// samples counted, as a player plays them.
QList<double> markerOffsetsMs(const QString& file);

// One stream as ffprobe reports it ("v:0", "a:0").
struct StreamFacts {
  QString codec;
  QString profile;
  int level = 0;
  QString rate;         // r_frame_rate
  QString averageRate;  // avg_frame_rate
  QString sampleAspect;
  QString displayAspect;
  double displayAspectValue = 0;
  int sampleRate = 0;
  int channels = 0;
  int64_t bitRate = 0;
};
StreamFacts streamFacts(const QString& file, const QString& stream);

// The container's tags as ffprobe lists them, "key=value" lines.
QString formatTags(const QString& file);

// One field of the video section as mediainfo renders it ("%Format_Profile%").
QString mediainfoVideo(const QString& file, const QString& field);

// The boxes at the top of an MP4-family file, in file order.
QStringList topLevelBoxes(const QString& file);

struct ConsumerVerdict {
  bool accepted = false;
  QStringList warnings;  // the program's warning lines
  QString output;        // everything it printed
};

// dvdauthor making a title set of the file at the norm ("PAL", "NTSC").
ConsumerVerdict dvdauthorVerdict(const QString& file, const QString& norm);
// vcdimager making an image of kind "vcd2" or "svcd".
ConsumerVerdict vcdimagerVerdict(const QString& file, const QString& kind);
// mkvmerge identifying the file.
ConsumerVerdict mkvmergeVerdict(const QString& file);

// A current browser playing the file in a page's <video> element: loaded,
// sought to the middle and played to the end.
struct BrowserPlayback {
  bool ended = false;     // played to its end
  int decodedFrames = 0;  // pictures the browser decoded
  int width = 0;          // of the picture it showed; 0 when it showed none
  QString report;         // what the page reported, or why it reported nothing
};
BrowserPlayback chromiumPlayback(const QString& file);

}  // namespace consumers
