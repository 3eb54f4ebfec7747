#pragma once

// Real DVD-Video structures made at test time with ffmpeg, spumux, dvdauthor
// and genisoimage. Each title gets a title set of its own, so that titles can
// differ in TV system, aspect ratio and streams.

#include <QString>
#include <QStringList>
#include <vector>

namespace dvdfixture {

enum class TvSystem { Pal, Ntsc };
enum class AudioCodec { Ac3, Mp2 };

struct AudioSpec {
  AudioCodec codec = AudioCodec::Ac3;
  int channels = 2;
  QString language;  // two letters, empty for none
};

struct TitleSpec {
  int seconds = 2;  // whole seconds, so the title's playback time is exact
  TvSystem system = TvSystem::Pal;
  bool wide = false;  // 16:9 instead of 4:3
  std::vector<AudioSpec> audio;
  QStringList subtitleLanguages;  // one subpicture stream each
  QString chapters = QStringLiteral("0");  // dvdauthor's chapter start list
};

// The sample disc: title 1 PAL 4:3, 4 s, 4 chapters, AC3 stereo "en" and
// AC3 5.1 "de", subtitles "en" and "fr"; title 2 PAL 16:9, 2 s, 2 chapters,
// AC3 stereo "fr"; title 3 NTSC 4:3, 3 s, 1 chapter, MPEG audio stereo with
// no language.
std::vector<TitleSpec> sampleTitles();

struct DvdPaths {
  QString folder;  // holds VIDEO_TS
  QString iso;     // the same disc as an ISO image
};

// Builds the titles into `workDir` ("dvd/VIDEO_TS", "dvd.iso" with the volume
// label `label`). False with a reason in `errorText` when a tool fails.
bool makeDvd(const QString& workDir, const std::vector<TitleSpec>& titles, const QString& label,
             DvdPaths& out, QString* errorText = nullptr);

// The sample disc, made once under `cacheRoot` and reused by later test
// processes (a lock keeps parallel runs apart). Never modify what it returns;
// copy it first.
bool cachedSampleDvd(const QString& cacheRoot, DvdPaths& out, QString* errorText = nullptr);

// Copies a folder tree (for tests that damage a disc).
bool copyTree(const QString& from, const QString& to);

// Damages a title set's IFO file (and its backup, the .BUP beside it): cell
// `cellNumber` (from 1) of the first program chain is made to point far past
// the end of the video files, so that its blocks cannot be read.
bool moveCellPastEnd(const QString& ifoPath, int cellNumber);

}  // namespace dvdfixture
