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

}  // namespace consumers
