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

// The complex disc, labelled "PAL_COMPLEX", its folder named "COMPLEX_FOLDER"
// (the folder holds VIDEO_TS). Made once under `cacheRoot` like the sample.
//
// Title set 1, PAL 4:3, declaring audio "en" (AC-3 stereo) and "de" (AC-3
// 5.1) and subpictures "en" and "fr":
//   title 1: 12 s, 12 chapters of 1 s, both sounds, subpicture "en" with a
//            yellow box (the colour only the title's palette gives) at
//            (100, 400) 200 x 40, shown 1.0-2.0 s and marked forced, and a
//            box at (100, 300) 200 x 40 shown 3.0-4.0 s, not forced;
//            subpicture "fr" with a box at (400, 100) 1.0-2.0 s.
//   title 2: 2 s, 1 chapter, the "en" sound alone, no subpicture.
// Title set 2, NTSC 16:9, audio "en" AC-3 stereo:
//   titles 3, 4, 5: episodes of 2 s, 1 chapter each;
//   title 6: plays the cells of titles 3, 4 and 5 in order (3 chapters);
//   title 7: plays the cell of title 4 (a duplicate);
//   title 8: three cells of 1 s authored a, b, c, played c, a, a (3 chapters);
//   title 9: 0.5 s;
//   title 10: one chapter of three 1 s cells, the second and third the two
//             angles of an angle block.
// Every picture carries a running time stamp: drawtext's clock at the top and
// a white bar 10 pixels wide at x = 50 * t (t seconds into its own clip) in a
// black band at the bottom (rows 536 to 571 for PAL, 440 to 475 for NTSC).
bool cachedComplexDvd(const QString& cacheRoot, DvdPaths& out, QString* errorText = nullptr);

// A disc of one PAL title of 24 s (AC-3 stereo "en", chapters at 0 and
// 12 s), long enough to be cut into pieces: an ISO image made once per build
// tree. Empty when it could not be made.
QString longTitleImage();

// Copies a folder tree (for tests that damage a disc).
bool copyTree(const QString& from, const QString& to);

// Damages a title set's IFO file (and its backup, the .BUP beside it): cell
// `cellNumber` (from 1) of the first program chain is made to point far past
// the end of the video files, so that its blocks cannot be read.
bool moveCellPastEnd(const QString& ifoPath, int cellNumber);

}  // namespace dvdfixture
