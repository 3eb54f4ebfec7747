// ferrowind-cli dvd SOURCE, run as a user would run it.
#include "support/SampleDisc.h"

#include "support/TestMedia.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Runs ferrowind-cli with its dvd verb as a child process and judges it by exit code, standard
// output and standard error. One test parses the JSON printed for the three titles of the sample
// disc; the other checks that a missing source gives an error text and leaves standard output
// empty.
const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");
}

TEST(DvdVerb, PrintsTheTitlesOfADvdFolder) {
  REQUIRE_SAMPLE_DISC(disc);
  QString out, err;
  ASSERT_EQ(testmedia::runProgram(kCli, {"dvd", disc->folder}, &out, &err), 0) << err.toStdString();
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(out.toUtf8(), &parseError);
  ASSERT_EQ(parseError.error, QJsonParseError::NoError) << out.toStdString();
  const QJsonArray titles = document.object().value("titles").toArray();
  ASSERT_EQ(titles.size(), 3);

  const QJsonObject first = titles[0].toObject();
  EXPECT_EQ(first.value("TitleNumber").toInt(), 1);
  EXPECT_DOUBLE_EQ(first.value("TitleSeconds").toDouble(), 4.0);
  EXPECT_EQ(first.value("VideoWidth").toInt(), 720);
  EXPECT_EQ(first.value("VideoHeight").toInt(), 576);
  EXPECT_EQ(first.value("AspectCode").toInt(), 0);
  EXPECT_EQ(first.value("AspectText").toString(), "TV(4:3)");
  EXPECT_EQ(first.value("ChapterCount").toInt(), 4);
  const QJsonArray audio = first.value("AudioStreams").toArray();
  ASSERT_EQ(audio.size(), 2);
  // Whole objects are compared, so a missing or an extra key fails as well as a wrong value.
  EXPECT_EQ(audio[1].toObject(), (QJsonObject{{"StreamId", 0x81}, {"Channels", 6}, {"Language", "de"}}));
  const QJsonArray subtitles = first.value("SubtitleStreams").toArray();
  ASSERT_EQ(subtitles.size(), 2);
  EXPECT_EQ(subtitles[1].toObject(), (QJsonObject{{"StreamId", 0x21}, {"Language", "fr"}}));

  const QJsonObject second = titles[1].toObject();
  EXPECT_EQ(second.value("TitleNumber").toInt(), 2);
  EXPECT_EQ(second.value("AspectText").toString(), "HDTV(16:9)");
  EXPECT_TRUE(second.value("SubtitleStreams").toArray().isEmpty());
  const QJsonObject third = titles[2].toObject();
  EXPECT_EQ(third.value("VideoHeight").toInt(), 480);
  EXPECT_EQ(third.value("AudioStreams").toArray()[0].toObject().value("Language").toString(), "???");
  // The keys come in the record's order.
  EXPECT_LT(out.indexOf("\"TitleNumber\""), out.indexOf("\"TitleSeconds\""));
  // The order is checked in the raw text because QJsonObject keeps its keys sorted and would hide
  // it.
  EXPECT_LT(out.indexOf("\"AspectText\""), out.indexOf("\"AudioStreams\""));
}

TEST(DvdVerb, NoDvdIsAnError) {
  QTemporaryDir dir;
  // This path is never created. Its space also shows that the name reaches the error text in one
  // piece.
  const QString source = dir.path() + "/nothing here";
  QString out, err;
  EXPECT_NE(testmedia::runProgram(kCli, {"dvd", source}, &out, &err), 0);
  EXPECT_TRUE(err.contains("no DVD found at " + source)) << err.toStdString();
  EXPECT_TRUE(out.isEmpty());
  // Leaving out the source altogether must fail too.
  EXPECT_NE(testmedia::runProgram(kCli, {"dvd"}, &out, &err), 0);
}
