// The options verb run as a user runs it: the built records for an item, and
// nothing written anywhere.
#include "support/TestMedia.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes an item record, and sometimes a context, as JSON into a temporary folder,
// starts the command-line program on them, and parses what it prints on standard output. The exit
// status is checked before the printed fields are trusted, since a reply that isn't JSON parses to
// an empty object whose fields read as blanks and zeros. The checks go from the normalized item
// through the input and output records to the argument words planned for a worker. The last test
// also compares a listing of the folder taken before and after the runs. The source paths under
// /in are only named in the records; the tests create no media there.
const QString cli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

TEST(OptionsVerbTest, PrintsRecordsItemAndThreadDemand) {
  QTemporaryDir dir;
  const QString itemPath = dir.filePath("item.json");
  const QString contextPath = dir.filePath("context.json");
  ASSERT_TRUE(testmedia::writeFile(itemPath, R"({"SourcePath":"/in/song.mp3","SourceExtension":"MP3",
      "SourceWidth":320,"SourceHeight":240,"SourceFrameRate":25,"Extension":".MKV","OutputWidth":-1,
      "OutputHeight":-1,"VideoEncoder":"Default","AudioEncoder":"AC3","Volume":-1,"VideoBitrate":-1,
      "FrameRate":-1,"SampleRate":-1,"AudioBitrate":-1,"ChannelCount":-1,"TrimEnd":3000000,
      "OutputFileName":"song_mp3_Output_1","Brightness":5})"));
  // EDIT1 supplies the output folder, so pointing it at the temporary folder makes the expected
  // file name predictable.
  ASSERT_TRUE(testmedia::writeFile(contextPath, QString(R"({"EDIT1":"%1","Processors":2,"Merge":true})")
                                                    .arg(dir.path()).toUtf8()));
  QString out, err;
  ASSERT_EQ(testmedia::runProgram(cli, {"options", itemPath, "--context", contextPath}, &out, &err), 0)
      << err.toStdString();
  const QJsonObject result = QJsonDocument::fromJson(out.toUtf8()).object();
  EXPECT_EQ(result["input"].toObject()["FileName"].toString(), QString("/in/song.mp3"));
  EXPECT_EQ(result["input"].toObject()["Options"].toString(), QString("-vn"));
  // The -1 default tells a missing field from a real start of zero; plain toInt() would give 0 for
  // both.
  EXPECT_EQ(result["input"].toObject()["StartMicros"].toInt(-1), 0);
  EXPECT_EQ(result["output"].toObject()["LengthMicros"].toInt(), 3000000);
  const QJsonObject output = result["output"].toObject();
  // The name is built from the context's folder, OutputFileName and the extension in lower case:
  // ".MKV" in the item comes out as ".mkv".
  EXPECT_EQ(output["FileName"].toString(), dir.path() + "/song_mp3_Output_1.mkv");
  EXPECT_TRUE(output["Join"].toBool());
  EXPECT_TRUE(output["VideoOutputHook"].toBool());
  EXPECT_FALSE(output["VideoInputHook"].toBool());
  EXPECT_TRUE(output["Options"].toString().contains("-threads 2"));
  EXPECT_EQ(result["threadDemand"].toInt(), 4);
  // The words the worker gets, as the planner renders them: a sound file's
  // input keeps no picture, so no effect stage runs and one worker does it all.
  const QJsonArray workers = result["workers"].toArray();
  // Stops here when planning failed, because the words are read from the first worker below; the
  // message then carries the plan's own error.
  ASSERT_EQ(workers.size(), 1) << result["planError"].toString().toStdString();
  EXPECT_EQ(result["feeds"].toArray().size(), 1);
  EXPECT_TRUE(result["feeds"].toArray()[0].toArray().isEmpty()) << "a file is read by the worker itself";
  QStringList words;
  for (const QJsonValue& word : workers[0].toArray()) words << word.toString();
  // Joining with spaces checks order as well as presence: ffmpeg applies an option to the file
  // that follows it, so -vn must stand before -i to drop the picture on input.
  EXPECT_TRUE(words.join(' ').contains("-vn -i file:/in/song.mp3")) << words.join(' ').toStdString();
  EXPECT_TRUE(words.contains("-threads")) << words.join(' ').toStdString();
  EXPECT_EQ(words.last(), "file:" + output["FileName"].toString());
  const QJsonObject item = result["item"].toObject();
  // An OutputWidth of -1 stands for the source's size, so the 320 of SourceWidth is reported back.
  EXPECT_EQ(item["OutputWidth"].toInt(), 320);
  EXPECT_EQ(item["VideoEncoder"].toString(), QString());
  EXPECT_EQ(item["AudioEncoder"].toString(), QString("ac3"));
  // The item keeps its effect setting in the report even though the single worker above shows that
  // no effect stage was planned for it.
  EXPECT_TRUE(item["HasEffects"].toBool());

  // Bad input: one line on stderr and a failure status, never a crash.
  ASSERT_TRUE(testmedia::writeFile(itemPath, "{\"SourceWidth\": true}"));
  // A boolean where a number belongs must be refused by field name, not read as 0 or 1.
  EXPECT_EQ(testmedia::runProgram(cli, {"options", itemPath}, &out, &err), 1);
  EXPECT_TRUE(err.contains("SourceWidth"));
  // The remaining cases are JSON cut off in the middle, no item argument, and an item path that
  // doesn't exist.
  ASSERT_TRUE(testmedia::writeFile(itemPath, "[1,"));
  EXPECT_EQ(testmedia::runProgram(cli, {"options", itemPath}, &out, &err), 1);
  EXPECT_EQ(testmedia::runProgram(cli, {"options"}, &out, &err), 1);
  EXPECT_EQ(testmedia::runProgram(cli, {"options", dir.filePath("missing.json")}, &out, &err), 1);
}

// Every entry below a folder, with its kind, size and modification time.
QStringList treeOf(const QString& root) {
  QStringList entries;
  // Hidden and System bring in dot files and broken links, so a stray temporary file would show up
  // too. The root itself is not an entry, only what lies below it.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    // A five-byte file gives a line such as "out/clip_avi_Output_1.mp4 file 5" followed by its
    // time in milliseconds. The time reveals a file rewritten with the same size.
    entries << QStringLiteral("%1 %2 %3 %4")
                   .arg(QDir(root).relativeFilePath(info.filePath()), info.isDir() ? "dir" : "file")
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
  }
  // QDirIterator promises no order, so two listings can only be compared once sorted.
  entries.sort();
  return entries;
}

// Restores the working folder when the test ends, however it ends.
struct WorkingFolder {
  // The member initializer runs before the constructor body, so this holds the old folder, not the
  // new one.
  QString previous = QDir::currentPath();
  explicit WorkingFolder(const QString& path) { QDir::setCurrent(path); }
  ~WorkingFolder() { QDir::setCurrent(previous); }
};

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed run
// with no JSON printed, the result is an empty string, which matches none of the expected names.
QString reportedOutputName(const QStringList& args) {
  QString out, err;
  EXPECT_EQ(testmedia::runProgram(cli, QStringList{"options"} + args, &out, &err), 0) << err.toStdString();
  return QJsonDocument::fromJson(out.toUtf8()).object()["output"].toObject()["FileName"].toString();
}

// A record with the track lists "probe" prints beside it plans the chosen
// tracks: their maps, languages and flags in the worker's words.
TEST(OptionsVerbTest, ARecordsTrackListsReachTheWorkersWords) {
  QTemporaryDir dir;
  const QString itemPath = dir.filePath("item.json");
  ASSERT_TRUE(testmedia::writeFile(itemPath, R"({"SourcePath":"/in/film.mkv","SourceExtension":"MKV",
      "SourceWidth":320,"SourceHeight":240,"SourceFrameRate":25,"Extension":".MKV","OutputWidth":-1,
      "OutputHeight":-1,"VideoEncoder":"Default","AudioEncoder":"AC3","Volume":-1,"VideoBitrate":-1,
      "FrameRate":-1,"SampleRate":-1,"AudioBitrate":-1,"ChannelCount":-1,"TrimEnd":3000000,
      "OutputFileName":"film","AudioTracks":[2,1],"SubtitleTracks":[1],"SourceAudioCodec":"aac",
      "SourceChannels":2,"SourceSampleRate":48000,
      "SourceTracks":{"audio":[{"stream":1,"codec":"aac","channels":2,"language":"eng","default":true},
                               {"stream":2,"codec":"aac","channels":2,"language":"fra","title":"French"}],
                      "subtitles":[{"stream":3,"codec":"subrip","kind":"text","language":"eng","forced":true}],
                      "chapters":[]}})"));
  QString out, err;
  ASSERT_EQ(testmedia::runProgram(cli, {"options", itemPath}, &out, &err), 0) << err.toStdString();
  const QJsonObject result = QJsonDocument::fromJson(out.toUtf8()).object();
  ASSERT_EQ(result["planError"].toString(), QString());
  QStringList words;
  for (const QJsonValue& word : result["workers"].toArray()[0].toArray()) words << word.toString();
  const QString line = words.join(' ');
  // The chosen numbers are positions in the track lists counted from 1, not stream numbers:
  // subtitle track 1 is stream 3, hence 0:3. Audio keeps the order asked for, so [2,1] maps stream
  // 2 before stream 1.
  EXPECT_TRUE(line.contains("-map 0:V:0 -map 0:2 -map 0:1 -map 0:3")) << line.toStdString();
  // Output tracks are numbered from 0 in mapping order, so a:0 is the French track. It gets the
  // default flag for being first, although the source marks the English track as default.
  EXPECT_TRUE(line.contains("-metadata:s:a:0 language=fra -metadata:s:a:0 title=French -disposition:a:0 default"))
      << line.toStdString();
  EXPECT_TRUE(line.contains("-c:s:0 copy")) << line.toStdString();
  EXPECT_TRUE(line.contains("-disposition:s:0 forced")) << line.toStdString();
}

TEST(OptionsVerbTest, DryRunReportsFreeNamesAndLeavesTheDiskAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString outFolder = dir.filePath("out");
  const QString missingFolder = dir.filePath("missing/deeper");
  const QString itemPath = dir.filePath("item.json");
  const QString outContext = dir.filePath("out.json");
  const QString missingContext = dir.filePath("missing.json");
  // OutputFileName ends in .avi while Extension is .mp4; the expected names show that the old
  // ending is replaced, not kept in front of the new one.
  const QByteArray itemJson = R"({"SourcePath":"/in/clip.avi","SourceExtension":"AVI","SourceWidth":320,
      "SourceHeight":240,"SourceFrameRate":25,"Extension":".mp4","OutputWidth":-1,"OutputHeight":-1,
      "VideoEncoder":"H264","AudioEncoder":"AAC","Volume":-1,"VideoBitrate":-1,"FrameRate":-1,"SampleRate":-1,
      "AudioBitrate":-1,"ChannelCount":-1,"TrimEnd":3000000,"OutputFileName":"clip_avi_Output_1.avi"})";
  ASSERT_TRUE(testmedia::writeFile(itemPath, itemJson));
  ASSERT_TRUE(QDir().mkpath(outFolder));
  ASSERT_TRUE(testmedia::writeFile(outFolder + "/clip_avi_Output_1.mp4", "taken"));
  // With the plain name and (new_1) both taken, the first free name is (new_2).
  ASSERT_TRUE(testmedia::writeFile(outFolder + "/clip_avi_Output_1_(new_1).mp4", "taken"));
  ASSERT_TRUE(testmedia::writeFile(outContext, QString(R"({"EDIT1":"%1"})").arg(outFolder).toUtf8()));
  ASSERT_TRUE(testmedia::writeFile(missingContext, QString(R"({"EDIT1":"%1"})").arg(missingFolder).toUtf8()));
  // The program inherits this folder, which the case without a context relies on. Declared after
  // the temporary folder, it is destroyed first, so the process has left the folder before it is
  // deleted.
  const WorkingFolder workingFolder(outFolder);
  // Must come after all the setup writes, or they would count as changes made by the program.
  const QStringList before = treeOf(dir.path());

  const struct {
    const char* name;
    QStringList args;
    QString reported;
  } cases[] = {
      {"two names taken in the context's folder", {itemPath, "--context", outContext},
       outFolder + "/clip_avi_Output_1_(new_2).mp4"},
      {"the working folder without a context", {itemPath}, outFolder + "/clip_avi_Output_1_(new_2).mp4"},
      {"a folder that does not exist is not made", {itemPath, "--context", missingContext},
       missingFolder + "/clip_avi_Output_1.mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A second run sees the same folder, so it reports the same name.
    for (int run = 0; run < 2; ++run) EXPECT_EQ(reportedOutputName(c.args), c.reported) << "run " << run;
    EXPECT_EQ(treeOf(dir.path()), before);
  }
  // Checks the upper of the two missing folders, so creating just part of the path fails as well.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
  QFile item(itemPath);
  ASSERT_TRUE(item.open(QIODevice::ReadOnly));
  // The listing holds only size and time, so the item's bytes are compared on their own.
  EXPECT_EQ(item.readAll(), itemJson);
}

}  // namespace
