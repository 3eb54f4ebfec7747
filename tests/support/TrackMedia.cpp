/*
 * Builds clips with several sound, subtitle and chapter tracks for tests that pick among tracks. A
 * clip is asked for by name; the fixture store calls back with a temporary path, and the recipe
 * for that name writes the finished file there. Recipes put their captions, pictures and
 * intermediate streams into a temporary folder that is removed when they return, and they report
 * failure as false. Only the Matroska file with DVD subpictures needs a second tool, spumux,
 * between two ffmpeg runs.
 */
#include "support/TrackMedia.h"

#include "support/TestMedia.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace trackmedia {
namespace {

// Two cues with half a second of nothing between them, 2.5 to 3.0 s, and both end before the 6 s
// picture does.
const QByteArray kCaptions =
    "1\n00:00:00,500 --> 00:00:02,500\nHELLO WORLD\n\n2\n00:00:03,000 --> 00:00:05,500\nSECOND LINE\n";
// With a time base of 1/1000 the values are milliseconds, so END=2000 is 2 s and the three
// chapters fill the 6 s clip without gaps.
const QByteArray kChapters =
    ";FFMETADATA1\n"
    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=2000\ntitle=One\n"
    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=2000\nEND=4000\ntitle=Two\n"
    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=4000\nEND=6000\ntitle=Three\n";

// Yellow text in a style of its own at the top, where subtitles without a
// style never go.
const QByteArray kStyledCaptions =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 240\n\n"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Top,DejaVu Sans,36,&H0000FFFF,&H0000FFFF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,2,0,8,10,10,10,1\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
    "Dialogue: 0,0:00:00.50,0:00:01.50,Top,,0,0,0,,STYLED\n";

// The caption is on screen from 0.5 to 1.5 s of a 2 s clip, which leaves pictures without it on
// both sides. The ASS track is written as ASS, so its style survives.
bool styledClip(const QString& path) {
  QTemporaryDir folder;
  const QString captions = folder.filePath("styled.ass");
  return folder.isValid() && testmedia::writeFile(captions, kStyledCaptions) &&
         testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-i", captions, "-map",
                               "0", "-map", "1", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                               "-g", "25", "-c:s", "ass", "-f", "matroska", path});
}

// Makes the same picture, sounds and chapters for both containers; only the subtitles differ. MP4
// gets one mov_text track, while Matroska gets the captions twice, as a forced SRT track and as an
// ASS track.
bool threeLanguages(const QString& path, bool mp4) {
  QTemporaryDir folder;
  const QString captions = folder.filePath("captions.srt");
  const QString chapters = folder.filePath("chapters.txt");
  if (!folder.isValid() || !testmedia::writeFile(captions, kCaptions) || !testmedia::writeFile(chapters, kChapters)) {
    return false;
  }
  // Inputs are numbered in this order: 0 the picture, 1 to 3 the tones, 4 the captions, 5 the
  // chapters. The maps below rely on these numbers, so a new input belongs at the end. Each
  // language has its own pitch (440, 660, 880 Hz), so the sound itself tells which track was
  // taken.
  QStringList args{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=6",
                   "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=6",
                   "-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000:duration=6",
                   "-f", "lavfi", "-i", "sine=frequency=880:sample_rate=48000:duration=6",
                   "-i", captions, "-i", chapters,
                   "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map", "4"};
  // The captions mapped a second time become subtitle stream 1, which the Matroska options below
  // address as s:1.
  if (!mp4) args += {"-map", "4"};
  // The third sound is mono where the others are stereo, and it alone has a language but no title.
  args += {"-map_chapters", "5", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25",
           "-c:a", "aac", "-ac:a:0", "2", "-ac:a:1", "2", "-ac:a:2", "1",
           "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=English",
           "-metadata:s:a:1", "language=fra", "-metadata:s:a:1", "title=French",
           "-metadata:s:a:2", "language=deu", "-metadata:s:s:0", "language=eng"};
  if (mp4) {
    args += {"-c:s", "mov_text", "-f", "mp4", path};
  } else {
    // The container is named outright, as the path may be a temporary one whose suffix says
    // nothing.
    args += {"-c:s:0", "srt", "-c:s:1", "ass", "-metadata:s:s:1", "language=fra", "-disposition:s:0", "forced",
             "-f", "matroska", path};
  }
  return testmedia::runFfmpeg(args);
}

// spumux reads the program stream on its input and writes it with the
// subpictures on its output.
bool spumux(const QString& xml, const QString& from, const QString& to) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // spumux takes the TV system from this variable; it has to agree with the NTSC stream made in
  // vobsubClip.
  environment.insert("VIDEO_FORMAT", "NTSC");
  process.setProcessEnvironment(environment);
  process.setStandardInputFile(from);
  process.setStandardOutputFile(to);
  process.start("spumux", {"-s", "0", xml});
  // waitForFinished is also false when the tool could not start or ran longer than two minutes.
  return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Each step needs the file of the one before, so the chain stops at the first failure: box
// picture, spumux script, plain DVD stream, stream with subpictures. The box is shown twice, at
// the left from 0.5 to 1.5 s and, forced, further right from 2.0 to 2.6 s. Both fit the picture:
// 400 + 160 is 560 of 720 columns, 400 + 32 is 432 of 480 rows.
bool vobsubClip(const QString& path) {
  QTemporaryDir folder;
  const QString box = folder.filePath("box.png");
  const QString xml = folder.filePath("box.xml");
  const QString plain = folder.filePath("plain.mpg");
  const QString subtitled = folder.filePath("subtitled.mpg");
  if (!folder.isValid() ||
      !testmedia::runFfmpeg({"-f", "lavfi", "-i", "color=c=white:s=160x32", "-frames:v", "1", box}) ||
      !testmedia::writeFile(xml, QString("<subpictures><stream>"
                                         "<spu start=\"00:00:00.50\" end=\"00:00:01.50\" image=\"%1\" "
                                         "xoffset=\"100\" yoffset=\"400\"/>"
                                         "<spu start=\"00:00:02.00\" end=\"00:00:02.60\" image=\"%1\" "
                                         "xoffset=\"400\" yoffset=\"400\" force=\"yes\"/>"
                                         "</stream></subpictures>\n")
                                     .arg(box)
                                     .toUtf8()) ||
      !testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=720x480:rate=30000/1001:duration=3", "-target",
                             "ntsc-dvd", "-b:v", "800k", "-g", "12", "-an", plain}) ||
      !spumux(xml, plain, subtitled)) {
    return false;
  }
  // Streams are copied, not encoded again, so the subpictures stay bitmaps. Mapping 0:s makes
  // ffmpeg fail when the stream holds no subtitles.
  return testmedia::runFfmpeg({"-i", subtitled, "-map", "0:v", "-map", "0:s", "-c", "copy", "-f", "matroska", path});
}

}  // namespace

QString clip(const QString& name) {
  // The recipe runs only when the fixture is not there yet, so a changed recipe has no effect on a
  // build tree that already holds the file.
  return testmedia::fixtureFile(name, [&name](const QString& partial) {
    if (name == "three-languages.mkv") return threeLanguages(partial, false);
    if (name == "three-languages.mp4") return threeLanguages(partial, true);
    if (name == "vobsub.mkv") return vobsubClip(partial);
    if (name == "styled-ass.mkv") return styledClip(partial);
    if (name == "captions.srt") return testmedia::writeFile(partial, kCaptions);
    // An unknown name counts as a failed recipe, so the caller gets an empty path.
    return false;
  });
}

}  // namespace trackmedia
