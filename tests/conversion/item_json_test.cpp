#include "conversion/BuildContextJson.h"
#include "conversion/ItemJsonIo.h"
#include "sources/ItemJson.h"
#include "support/TestMedia.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace ferrowind;

namespace {

QJsonObject parse(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

TEST(ItemJsonTest, ReadsFieldsAndTitleInfoAndRoundTrips) {
  TDVDItem item;
  QString error;
  ASSERT_TRUE(itemFromJson(parse(R"({"SourcePath":"/a b/c.avi","SourceWidth":720,"TrimEnd":5000000000,
      "SourceFrameRate":29.97,"CropEnabled":true,"Thumbnail":null,
      "TitleInfo":{"AspectCode":1,"ChapterCount":4,"AudioStreamCount":1,
                   "AudioStreams":[{"StreamId":128,"Channels":6,"Language":"en"}]}})"),
                           &item, &error))
      << error.toStdString();
  EXPECT_EQ(item.SourcePath, QString("/a b/c.avi"));
  EXPECT_EQ(item.SourceWidth, 720);
  EXPECT_EQ(item.TrimEnd, 5000000000LL);
  EXPECT_DOUBLE_EQ(item.SourceFrameRate, 29.97);
  EXPECT_TRUE(item.CropEnabled);
  EXPECT_EQ(item.TitleInfo.AspectCode, 1);
  EXPECT_EQ(item.TitleInfo.AudioStreams[0].StreamId, 128);
  EXPECT_EQ(item.TitleInfo.AudioStreams[0].Channels, 6);
  EXPECT_STREQ(item.TitleInfo.AudioStreams[0].Language, "en");
  EXPECT_EQ(item.Volume, 0);  // absent fields stay zero

  // What the probe verb writes reads back into the same record.
  TDVDItem again;
  ASSERT_TRUE(itemFromJson(itemToJson(item), &again, &error)) << error.toStdString();
  EXPECT_EQ(itemToJson(again), itemToJson(item));
}

TEST(ItemJsonTest, RefusesBadInputWithItsName) {
  const struct {
    const char* json;
    const char* named;
  } cases[] = {
      {R"({"SourceWidht":1})", "SourceWidht"},
      {R"({"SourceWidth":"720"})", "SourceWidth"},
      {R"({"SourceWidth":720.5})", "SourceWidth"},
      {R"({"SourceWidth":1e12})", "SourceWidth"},
      {R"({"Checked":1})", "Checked"},
      {R"({"SourcePath":3})", "SourcePath"},
      {R"({"TitleInfo":[]})", "TitleInfo"},
      {R"({"TitleInfo":{"Aspect":1}})", "TitleInfo.Aspect"},
      {R"({"TitleInfo":{"AudioStreamCount":9}})", "TitleInfo.AudioStreamCount"},
      {R"({"TitleInfo":{"SubtitleStreams":[{"Channels":2}]}})", "Channels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    TDVDItem item;
    QString error;
    EXPECT_FALSE(itemFromJson(parse(c.json), &item, &error));
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
  }
}

// A 64-bit field cannot take 9223372036854775807 as written: as a JSON number
// it is the double 2^63, one past the field's largest value.
TEST(ItemJsonTest, WholeNumbersAtTheEdgesOfTheirFields) {
  const struct {
    const char* field;
    const char* number;
    bool accepted;
    qint64 value;
  } cases[] = {
      {"SourceWidth", "2147483647", true, 2147483647},
      {"SourceWidth", "-2147483648", true, -2147483648LL},
      {"SourceWidth", "2147483648", false, 0},
      {"SourceWidth", "-2147483649", false, 0},
      {"TrimEnd", "9223372036854774784", true, 9223372036854774784LL},
      {"TrimEnd", "-9223372036854775808", true, std::numeric_limits<qint64>::min()},
      {"TrimEnd", "9223372036854775807", false, 0},
      {"TrimEnd", "1e19", false, 0},
  };
  for (const auto& c : cases) {
    const QByteArray json = QByteArray("{\"") + c.field + "\":" + c.number + "}";
    SCOPED_TRACE(json.constData());
    TDVDItem item;
    QString error;
    EXPECT_EQ(itemFromJson(QJsonDocument::fromJson(json).object(), &item, &error), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(itemToJson(item).value(QLatin1String(c.field)).toInteger(), c.value);
    }
  }
}

TEST(ItemJsonTest, ContextKeysDefaultsAndRefusals) {
  BuildContext context;
  context.OutputFolder = "/here";
  context.Processors = 3;
  QString error;
  ASSERT_TRUE(contextFromJson(parse(R"({"VBR_CHECK":true,"Vbr_value":2,"Norm":1,"Audio_Encoder":1,"Merge":true})"),
                              &context, &error));
  EXPECT_TRUE(context.VbrChecked);
  EXPECT_EQ(context.VbrValue, 2);
  EXPECT_EQ(context.Norm, 1);
  EXPECT_EQ(context.NormText, QString("PAL"));
  EXPECT_EQ(context.AudioEncoderPosition, 1);
  EXPECT_EQ(context.OutputFolder, QString("/here"));
  EXPECT_EQ(context.Processors, 3);
  EXPECT_TRUE(context.Merge);
  EXPECT_FALSE(context.DvdMode);
  for (const char* bad : {R"({"Norm":3})", R"({"Vbr_value":-1})", R"({"Processors":0})",
                          R"({"EDIT1":5})", R"({"DVDMode":"yes"})", R"({"norm":1})"}) {
    SCOPED_TRACE(bad);
    BuildContext untouched = context;
    EXPECT_FALSE(contextFromJson(parse(bad), &untouched, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(OptionsVerbTest, PrintsRecordsItemAndThreadDemand) {
  QTemporaryDir dir;
  const QString itemPath = dir.filePath("item.json");
  const QString contextPath = dir.filePath("context.json");
  ASSERT_TRUE(testmedia::writeFile(itemPath, R"({"SourcePath":"/in/song.mp3","SourceExtension":"MP3",
      "SourceWidth":320,"SourceHeight":240,"SourceFrameRate":25,"Extension":".MKV","OutputWidth":-1,
      "OutputHeight":-1,"VideoEncoder":"Default","AudioEncoder":"AC3","Volume":-1,"VideoBitrate":-1,
      "FrameRate":-1,"SampleRate":-1,"AudioBitrate":-1,"ChannelCount":-1,"TrimEnd":3000000,
      "OutputFileName":"song_mp3_Output_1","Brightness":5})"));
  ASSERT_TRUE(testmedia::writeFile(contextPath, QString(R"({"EDIT1":"%1","Processors":2,"Merge":true})")
                                                    .arg(dir.path()).toUtf8()));
  const QString cli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");
  QString out, err;
  ASSERT_EQ(testmedia::runProgram(cli, {"options", itemPath, "--context", contextPath}, &out, &err), 0)
      << err.toStdString();
  const QJsonObject result = QJsonDocument::fromJson(out.toUtf8()).object();
  EXPECT_EQ(result["input"].toObject()["FileName"].toString(), QString("/in/song.mp3"));
  EXPECT_EQ(result["input"].toObject()["Options"].toString(), QString(" -vn -ss 0"));
  const QJsonObject output = result["output"].toObject();
  EXPECT_EQ(output["FileName"].toString(), dir.path() + "/song_mp3_Output_1.mkv");
  EXPECT_TRUE(output["Join"].toBool());
  EXPECT_TRUE(output["VideoOutputHook"].toBool());
  EXPECT_FALSE(output["VideoInputHook"].toBool());
  EXPECT_TRUE(output["Options"].toString().contains("-threads 2"));
  EXPECT_EQ(result["threadDemand"].toInt(), 4);
  const QJsonObject item = result["item"].toObject();
  EXPECT_EQ(item["OutputWidth"].toInt(), 320);
  EXPECT_EQ(item["VideoEncoder"].toString(), QString());
  EXPECT_EQ(item["AudioEncoder"].toString(), QString("ac3"));
  EXPECT_TRUE(item["HasEffects"].toBool());

  // Bad input: one line on stderr and a failure status, never a crash.
  ASSERT_TRUE(testmedia::writeFile(itemPath, "{\"SourceWidth\": true}"));
  EXPECT_EQ(testmedia::runProgram(cli, {"options", itemPath}, &out, &err), 1);
  EXPECT_TRUE(err.contains("SourceWidth"));
  ASSERT_TRUE(testmedia::writeFile(itemPath, "[1,"));
  EXPECT_EQ(testmedia::runProgram(cli, {"options", itemPath}, &out, &err), 1);
  EXPECT_EQ(testmedia::runProgram(cli, {"options"}, &out, &err), 1);
  EXPECT_EQ(testmedia::runProgram(cli, {"options", dir.filePath("missing.json")}, &out, &err), 1);
}

}  // namespace
