#include "conversion/BuildContextJson.h"
#include "conversion/ItemJsonIo.h"
#include "sources/ItemJson.h"
#include "support/TestMedia.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

using namespace ferrowind;

namespace {

// Text that isn't valid JSON gives a null document, whose object() is empty. A slip in a literal
// therefore shows up as absent fields and not as a parse error.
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
  // 5000000000 is above 4294967295, the largest unsigned 32-bit value, so it arrives intact only
  // if the reader keeps 64 bits all the way.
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
  // This compares the two JSON objects, so it covers what itemToJson writes. A member the writer
  // leaves out has to be checked directly, as the thumbnail is in the full-record test.
  EXPECT_EQ(itemToJson(again), itemToJson(item));
}

// Every field of the record set to a value no other field has, so that a
// field written under another's name, or not at all, changes the text.
TDVDItem everyFieldSet() {
  TDVDItem item;
  item.TitleInfo.TitleSeconds = 5025.5;
  item.TitleInfo.VideoWidth = 720;
  item.TitleInfo.VideoHeight = 576;
  item.TitleInfo.AspectCode = 1;
  item.TitleInfo.AudioStreamCount = 2;
  item.TitleInfo.SubtitleStreamCount = 3;
  item.TitleInfo.ChapterCount = 17;
  item.FromChapter = 2;
  item.ToChapter = 9;
  item.AudioId = 129;
  item.SubtitleId = 33;
  item.Angle = 2;
  item.ForcedSubtitlesOnly = true;
  item.AudioChannels = 6;
  item.Deinterlace = true;
  item.TitleNumber = 4;
  item.DurationText = "01:23:45";
  item.OutputBaseName = "Movie_T4";
  item.Checked = true;
  item.AudioTrackChoice = 1;
  item.SubtitleChoice = 3;
  item.Thumbnail = Frame24(64, 49);
  item.SourcePath = "/discs/Movie";
  item.FileSizeText = "4.2 GB";
  item.ProfileName = "MP4 - MPEG-4";
  item.EstimatedSizeText = "700.0 MB";
  item.StatusText = "Ready";
  item.OutputFileName = "Movie_T4_Output_1";
  item.DurationMicros = 5025500000LL;
  item.ProfileIndex = 12;
  item.SourceWidth = 704;
  item.SourceHeight = 480;
  item.Extension = ".mp4";
  item.OutputWidth = 640;
  item.OutputHeight = 360;
  item.AspectText = "16:9";
  item.ProgressPercent = 42;
  item.PositionMicros = 4000000001LL;
  item.TotalMicros = 6000000002LL;
  item.ElapsedMicros = 7000000003LL;
  item.ProgressText = "42%";
  item.SourceExtension = "DVD";
  item.SourceBitrate = 9800000001LL;
  item.SourceFrameRate = 29.97;
  item.SourceSampleRate = 48000;
  item.SourceAudioBitrate = 448000;
  item.SourceChannels = 5;
  item.SourceAspectText = "4:3";
  item.SourceAudioCodec = "ac3";
  item.SourceVideoCodec = "mpeg2video";
  item.VideoBitrate = 3000000000LL;
  item.FrameRate = 23.976;
  item.SampleRate = 44100;
  item.AudioBitrate = 128000;
  item.ChannelCount = 7;
  item.AudioEncoder = "aac";
  item.VideoEncoder = "mpeg4";
  item.Volume = 200;
  item.HasEffects = true;
  item.Effects.Brightness = -101;
  item.Effects.Mosaic = 102;
  item.Effects.Contrast = -103;
  item.Effects.Saturation = 104;
  item.Effects.Blur = 105;
  item.Effects.Sharpen = 106;
  item.Effects.Emboss = 107;
  item.Effects.Noise = 108;
  item.Effects.OldFilm = 109;
  item.Effects.Red = -110;
  item.Effects.Green = 111;
  item.Effects.Blue = -112;
  item.FlipHorizontal = true;
  item.TrimStart = 8000000004LL;
  item.TrimEnd = 9000000005LL;
  item.CropEnabled = true;
  item.CropSavedLeft = 201;
  item.CropSavedRight = 202;
  item.CropSavedTop = 203;
  item.CropSavedBottom = 204;
  item.CropViewLeft = 205;
  item.CropViewRight = 206;
  item.CropViewTop = 207;
  item.CropViewBottom = 208;
  item.CropScaleX = 1.25;
  item.CropScaleY = 0.75;
  item.CropLeft = 209;
  item.CropRight = 210;
  item.CropTop = 211;
  item.CropBottom = 212;
  item.AudioTracks = {3, 1};
  item.SubtitleTracks = {2};
  item.BurnSubtitle = 1;
  item.ChaptersOff = true;
  return item;
}

// That item as JSON text, keys sorted.
const char* const kEveryFieldJson =
    R"({"Angle":2,"AspectText":"16:9","AudioBitrate":128000,"AudioChannels":6,"AudioEncoder":"aac","AudioId":129,)"
    R"("AudioTrackChoice":1,"AudioTracks":[3,1],"Blue":-112,"Blur":105,"Brightness":-101,"BurnSubtitle":1,)"
    R"("ChannelCount":7,"ChaptersOff":true,"Checked":true,)"
    R"("Contrast":-103,"CropBottom":212,"CropEnabled":true,"CropLeft":209,"CropRight":210,)"
    R"("CropSavedBottom":204,"CropSavedLeft":201,"CropSavedRight":202,"CropSavedTop":203,)"
    R"("CropScaleX":1.25,"CropScaleY":0.75,"CropTop":211,"CropViewBottom":208,"CropViewLeft":205,)"
    R"("CropViewRight":206,"CropViewTop":207,"Deinterlace":true,"DurationMicros":5025500000,)"
    R"("DurationText":"01:23:45","ElapsedMicros":7000000003,"Emboss":107,"EstimatedSizeText":"700.0 MB",)"
    R"("Extension":".mp4","FileSizeText":"4.2 GB","FlipHorizontal":true,"FlipVertical":false,)"
    R"("ForcedSubtitlesOnly":true,"FrameRate":23.976,"FromChapter":2,"Green":111,)"
    R"("HasEffects":true,"Mosaic":102,"Noise":108,"OldFilm":109,"OutputBaseName":"Movie_T4",)"
    R"("OutputFileName":"Movie_T4_Output_1","OutputHeight":360,"OutputWidth":640,)"
    R"("PositionMicros":4000000001,"ProfileIndex":12,"ProfileName":"MP4 - MPEG-4","ProgressPercent":42,)"
    R"("ProgressText":"42%","Red":-110,"SampleRate":44100,"Saturation":104,"Sharpen":106,)"
    R"("SourceAspectText":"4:3","SourceAudioBitrate":448000,"SourceAudioCodec":"ac3",)"
    R"("SourceBitrate":9800000001,"SourceChannels":5,"SourceExtension":"DVD","SourceFrameRate":29.97,)"
    R"("SourceHeight":480,"SourcePath":"/discs/Movie","SourceSampleRate":48000,)"
    R"("SourceVideoCodec":"mpeg2video","SourceWidth":704,"StatusText":"Ready","SubtitleChoice":3,)"
    R"("SubtitleId":33,"SubtitleTracks":[2],"TitleInfo":{"AngleCount":0,"AspectCode":1,"AudioStreamCount":2,)"
    R"("ChapterCount":17,"DuplicateOf":0,"PlaysTitles":[],)"
    R"("SubtitleStreamCount":3,"TitleSeconds":5025.5,"VideoHeight":576,"VideoWidth":720},)"
    R"("TitleNumber":4,"ToChapter":9,"TotalMicros":6000000002,"TrimEnd":9000000005,)"
    R"("TrimStart":8000000004,"VideoBitrate":3000000000,"VideoEncoder":"mpeg4","Volume":200})";

TEST(ItemJsonTest, WritesEveryFieldUnderItsNameAndReadsItBack) {
  const TDVDItem item = everyFieldSet();
  const QByteArray written = QJsonDocument(itemToJson(item)).toJson(QJsonDocument::Compact);
  EXPECT_EQ(written.toStdString(), std::string(kEveryFieldJson));

  // Each value lands back in its own member, the effect values among them.
  TDVDItem read;
  QString error;
  ASSERT_TRUE(itemFromJson(parse(kEveryFieldJson), &read, &error)) << error.toStdString();
  EXPECT_EQ(QJsonDocument(itemToJson(read)).toJson(QJsonDocument::Compact), written);
  EXPECT_EQ(read.Effects, item.Effects);
  EXPECT_EQ(read.Effects.Red, -110);
  EXPECT_EQ(read.Effects.Green, 111);
  EXPECT_EQ(read.TrimStart, 8000000004LL);
  EXPECT_EQ(read.TrimEnd, 9000000005LL);
  EXPECT_DOUBLE_EQ(read.CropScaleX, 1.25);
  EXPECT_EQ(read.CropViewTop, 207);
  EXPECT_EQ(read.TitleInfo.ChapterCount, 17);
  EXPECT_EQ(read.AudioTracks, (std::vector<int>{3, 1}));
  EXPECT_TRUE(read.Thumbnail.isEmpty());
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
      {R"({"Brightness":1.5})", "Brightness"},
      {R"({"Effects":{"Blue":1}})", "Effects"},
      {R"({"TitleInfo":[]})", "TitleInfo"},
      {R"({"TitleInfo":{"Aspect":1}})", "TitleInfo.Aspect"},
      {R"({"TitleInfo":{"AudioStreamCount":9}})", "TitleInfo.AudioStreamCount"},
      {R"({"TitleInfo":{"SubtitleStreams":[{"Channels":2}]}})", "Channels"},
      {R"({"AudioTracks":2})", "AudioTracks"},
      {R"({"AudioTracks":[0]})", "AudioTracks"},
      {R"({"AudioTracks":[1.5]})", "AudioTracks"},
      {R"({"SubtitleTracks":[2,2]})", "SubtitleTracks"},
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
  // The 32-bit rows sit exactly on each limit and one step beyond it. For the 64-bit field,
  // 9223372036854774784 is 2^63 - 1024, the largest double below 2^63, because doubles of that
  // size are 1024 apart. The lower limit, -2^63, is itself a double and can be accepted. The value
  // column has no meaning in rows that must be refused.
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
    // Builds a one-field object from the row, for example {"SourceWidth":2147483647}. The number
    // goes in as text, so no C++ conversion can round it before the JSON parser sees it.
    const QByteArray json = QByteArray("{\"") + c.field + "\":" + c.number + "}";
    SCOPED_TRACE(json.constData());
    TDVDItem item;
    QString error;
    EXPECT_EQ(itemFromJson(QJsonDocument::fromJson(json).object(), &item, &error), c.accepted);
    if (c.accepted) {
      // toInteger is needed for the 64-bit rows: toInt falls back to its default of 0 when the
      // number doesn't fit an int.
      EXPECT_EQ(itemToJson(item).value(QLatin1String(c.field)).toInteger(), c.value);
    }
  }
}

TEST(ItemJsonTest, ContextKeysDefaultsAndRefusals) {
  BuildContext context;
  // These two members are filled before reading and are missing from the JSON below. They must
  // come through unchanged, which shows that the reader only overwrites what the text names.
  context.OutputFolder = "/here";
  context.Processors = 3;
  QString error;
  ASSERT_TRUE(contextFromJson(parse(R"({"VBR_CHECK":true,"Vbr_value":2,"Norm":1,"Audio_Encoder":1,"Merge":true})"),
                              &context, &error));
  EXPECT_TRUE(context.VbrChecked);
  EXPECT_EQ(context.VbrValue, 2);
  EXPECT_EQ(context.Norm, 1);
  // No key carries this text. The reader derives it from the number, so Norm 1 has to give PAL.
  EXPECT_EQ(context.NormText, QString("PAL"));
  EXPECT_EQ(context.AudioEncoderPosition, 1);
  EXPECT_EQ(context.OutputFolder, QString("/here"));
  EXPECT_EQ(context.Processors, 3);
  EXPECT_TRUE(context.Merge);
  EXPECT_FALSE(context.DvdMode);
  // These are, in turn, a norm beyond the known ones, a negative quality, zero processors, a
  // number for a folder, a string for a flag, and a key that differs from a valid one only in
  // case.
  for (const char* bad : {R"({"Norm":3})", R"({"Vbr_value":-1})", R"({"Processors":0})",
                          R"({"EDIT1":5})", R"({"DVDMode":"yes"})", R"({"norm":1})"}) {
    SCOPED_TRACE(bad);
    // A fresh copy for each row keeps anything a refused read may already have stored from
    // reaching the next row.
    BuildContext untouched = context;
    EXPECT_FALSE(contextFromJson(parse(bad), &untouched, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
