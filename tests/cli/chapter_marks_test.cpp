// A file's own chapters reach its output with the times they have there,
// after the trim, as the DVD titles' do.
#include "CliSupport.h"
#include "support/TestMedia.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Converts a generated 9 s clip with the command-line program, trimmed by 4 s, and reads the
// output's chapters back with ffprobe. The clip's three chapters are placed so that the trim drops
// one, cuts into the next and shifts the last. The same checks run with and without an effect,
// since the two go through different processing.
const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

using clitest::profileNamed;

// 9 s of Matroska with the chapters One, Two and Three of 3 s each.
QString chapteredClip() {
  return testmedia::fixtureFile("chapters-9s.mkv", [](const QString& path) {
    const QString metadata = path + ".txt";
    // With a TIMEBASE of 1/1000 the START and END values are milliseconds.
    testmedia::writeFile(metadata, ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=3000\ntitle=One\n"
                                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=3000\nEND=6000\ntitle=Two\n"
                                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=6000\nEND=9000\ntitle=Three\n");
    // The inputs count from 0: picture, sound, then the metadata file, so the chapters are mapped
    // from input 2.
    return testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=9", "-f", "lavfi", "-i",
                                 "sine=duration=9", "-i", metadata, "-map", "0", "-map", "1", "-map_chapters", "2",
                                 "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-f", "matroska", path});
  });
}

TEST(ChapterMarks, AFilesChaptersFollowItsTrimIntoTheOutput) {
  const QString clip = chapteredClip();
  ASSERT_FALSE(clip.isEmpty());
  const int mp4 = profileNamed("MP4 Video (*.mp4)");
  ASSERT_GE(mp4, 0);
  // Plain, and through the effect stage (two workers).
  for (const QStringList& extra : {QStringList{}, QStringList{"--set", "Brightness=30"}}) {
    QTemporaryDir dir;
    QString out, err;
    ASSERT_EQ(testmedia::runProgram(kCli,
                                    QStringList{"convert", clip, "--profile", QString::number(mp4), "--output",
                                                dir.path(), "--set", "TrimStart=4000000"} +
                                        extra,
                                    &out, &err),
              0)
        << err.toStdString();
    QString chapters;
    testmedia::runProgram("ffprobe", {"-v", "error", "-show_chapters", "-show_entries",
                                      "chapter=start_time:chapter_tags=title", "-of", "csv=p=0", out.trimmed()},
                          &chapters);
    // A row reads "start,title", as p=0 leaves out the section name.
    const QStringList rows = chapters.trimmed().split('\n');
    // TrimStart is in microseconds, so the cut is at 4 s. One (0 to 3 s) is gone, and Two (3 to 6
    // s) is cut into.
    ASSERT_EQ(rows.size(), 2) << chapters.toStdString() << extra.join(' ').toStdString();
    EXPECT_EQ(rows[0], "0.000000,Two") << "the chapter the trim starts in begins at 0";
    // Three began at 6 s, and 6 - 4 = 2.
    EXPECT_NEAR(rows[1].section(',', 0, 0).toDouble(), 2.0, 0.05);
    EXPECT_EQ(rows[1].section(',', 1), "Three");
  }
}

}  // namespace
