#include "conversion/BuildContextJson.h"
#include "conversion/ItemJsonIo.h"
#include "sources/ItemJson.h"
#include "support/TestMedia.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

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

}  // namespace
