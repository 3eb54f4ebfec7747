/*
 * Checks the catalogue from text to output: parsing from memory, loading from disk, writing as
 * JSON and printing through the command line program. The parser tests build their text with the
 * fixture, pass it to parseCatalogue and compare the profiles, which come back sorted by category
 * and not in file order. A failed load must give ok false, no profiles and an error that says what
 * went wrong. The tests share no state except the environment variable that the last one sets for
 * the process.
 */
#include "CatalogueFixture.h"
#include "profiles/CatalogueJson.h"
#include "profiles/FormatCatalogue.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ferrowind;
using cataloguefixture::catalogueText;
using cataloguefixture::Record;
using cataloguefixture::recordText;

namespace {

// Leaves everything but name and category at the fixture's defaults. Records that share category 1
// keep their file order after the sort, so a test can index the profiles in the order it wrote
// them.
Record named(const char* name, const char* category = "1") {
  Record r;
  r.name = name;
  r.category = category;
  return r;
}

QStringList namesOf(const CatalogueLoadResult& result) {
  QStringList names;
  for (const TFormat& f : result.profiles) names += f.Name;
  return names;
}

}  // namespace

TEST(Catalogue, ReadsEveryFieldOfAFullRecord) {
  Record r;
  r.name = "480x320 H.264 Video (*.mp4)";
  // Differs from the fixture's default of 1, so a parser that began its numbering at 1 would fail
  // the check below.
  r.category = "4";
  r.frameRate = "29970";
  r.norm = "<Norm>2</Norm>";
  const CatalogueLoadResult result = parseCatalogue(catalogueText(recordText(r)));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  ASSERT_EQ(result.profiles.size(), 1u);
  const TFormat& f = result.profiles[0];
  EXPECT_EQ(f.Extension, ".mp4");
  EXPECT_EQ(f.IconName, "phone_mp4");
  EXPECT_EQ(f.Category, 4);  // the first profile keeps its category
  EXPECT_EQ(f.Name, "480x320 H.264 Video (*.mp4)");
  EXPECT_EQ(f.SizeList, "\"320*240\",\"Smart Fit\"");
  EXPECT_EQ(f.FrameRateList, "\"25 fps\",\"29.97 fps\"");
  EXPECT_EQ(f.VideoBitrateList, "\"768 kbps\",\"Smart Fit\"");
  EXPECT_EQ(f.AudioBitrateList, "\"128 kbps\"");
  EXPECT_EQ(f.SampleRateList, "\"44100 Hz\"");
  EXPECT_EQ(f.ChannelsList, "\"2 Channels Stereo\",\"1 Channel Mono\"");
  EXPECT_EQ(f.AudioEncoderList, "\"AAC\"");
  EXPECT_EQ(f.VideoEncoderList, "\"H264\",\"MPEG4\"");
  EXPECT_EQ(f.Width, 320);
  EXPECT_EQ(f.Height, 240);
  EXPECT_EQ(f.VideoBitrate, 768000);
  // Comparing doubles exactly works here because 29970 divided by 1000 rounds to the same double
  // as the literal 29.97. Multiplying by 0.001 could differ in the last bit.
  EXPECT_EQ(f.FrameRate, 29.97);
  EXPECT_EQ(f.SampleRate, 44100);
  EXPECT_EQ(f.AudioBitrate, 128000);
  EXPECT_EQ(f.ChannelCount, 2);
  EXPECT_EQ(f.AudioEncoder, "AAC");
  EXPECT_EQ(f.VideoEncoder, "H264");
  EXPECT_EQ(f.Norm, 2);
}

// Each optional line may be absent or in its empty form; the record after it
// must still be read from the right lines.
TEST(Catalogue, OptionalLinesPresentAbsentOrEmpty) {
  // The edit lambdas capture nothing, so they convert to plain function pointers. An absent list
  // or encoder line and its empty tag must both give an empty string; an absent Norm gives 0.
  const struct {
    const char* label;
    void (*edit)(Record&);
    const char* audioEncList;
    const char* videoEncList;
    const char* audioEncoder;
    const char* videoEncoder;
    int norm;
  } cases[] = {
      {"all present", [](Record&) {}, "\"AAC\"", "\"H264\",\"MPEG4\"", "AAC", "H264", 0},
      {"none",
       [](Record& r) {
         r.audioEncList = r.videoEncList = r.audioEncoder = r.videoEncoder = r.norm = r.formate = "";
       },
       "", "", "", "", 0},
      {"empty forms",
       [](Record& r) {
         r.audioEncList = "<AudioEnclist/>";
         r.videoEncList = "<VideoEnclist/>";
         r.audioEncoder = "<AudioEncoder/>";
         r.videoEncoder = "<VideoEncoder/>";
       },
       "", "", "", "", 0},
      {"audio list only", [](Record& r) { r.videoEncList = ""; }, "\"AAC\"", "", "AAC", "H264", 0},
      {"video list only", [](Record& r) { r.audioEncList = ""; }, "", "\"H264\",\"MPEG4\"", "AAC", "H264", 0},
      {"video encoder and norm only",
       [](Record& r) {
         // With the AudioEncoder line gone, VideoEncoder directly follows the reserved lines, so
         // the parser has to tell the two apart by tag and not by position.
         r.audioEncoder = "";
         r.formate = "";
         r.norm = "<Norm>1</Norm>";
       },
       "\"AAC\"", "\"H264\",\"MPEG4\"", "", "H264", 1},
      {"norm and formate only",
       [](Record& r) {
         r.audioEncoder = r.videoEncoder = "";
         r.norm = "<Norm>2</Norm>";
       },
       "\"AAC\"", "\"H264\",\"MPEG4\"", "", "", 2},
  };
  for (const auto& c : cases) {
    Record first = named("first");
    c.edit(first);
    // The second record shows whether the parser took too many or too few lines for the first.
    // Category 2 keeps it behind the first after sorting, and width 640 tells it from the default
    // 320.
    Record second = named("second", "2");
    second.width = "640";
    const CatalogueLoadResult result = parseCatalogue(catalogueText(recordText(first) + recordText(second)));
    ASSERT_TRUE(result.ok) << c.label << ": " << result.error.toStdString();
    ASSERT_EQ(result.profiles.size(), 2u) << c.label;
    const TFormat& f = result.profiles[0];
    EXPECT_EQ(f.AudioEncoderList, c.audioEncList) << c.label;
    EXPECT_EQ(f.VideoEncoderList, c.videoEncList) << c.label;
    EXPECT_EQ(f.AudioEncoder, c.audioEncoder) << c.label;
    EXPECT_EQ(f.VideoEncoder, c.videoEncoder) << c.label;
    EXPECT_EQ(f.Norm, c.norm) << c.label;
    EXPECT_EQ(f.Width, 320) << c.label;
    EXPECT_EQ(result.profiles[1].Name, "second") << c.label;
    EXPECT_EQ(result.profiles[1].Width, 640) << c.label;
    EXPECT_EQ(result.profiles[1].VideoEncoder, "H264") << c.label;
  }
}

TEST(Catalogue, SortsStablyByCategoryAndRenumbersConsecutively) {
  // The smallest category keeps its value, and each further distinct one becomes the previous
  // number plus one. For 10, 1, 10, 4, 1 the sorted values are 1, 1, 4, 10, 10, which become 1, 1,
  // 2, 3, 3. Equal categories keep their file order, so p1 stays ahead of p4 and p0 ahead of p2.
  const struct {
    std::vector<const char*> categories;  // in file order; names are "p0", "p1", ...
    QStringList order;
    std::vector<int> renumbered;
  } cases[] = {
      {{"3", "5"}, {"p0", "p1"}, {3, 4}},
      {{"1", "3", "5"}, {"p0", "p1", "p2"}, {1, 2, 3}},
      {{"2", "1", "2", "1"}, {"p1", "p3", "p0", "p2"}, {1, 1, 2, 2}},
      {{"10", "1", "10", "4", "1"}, {"p1", "p4", "p3", "p0", "p2"}, {1, 1, 2, 3, 3}},
      {{"7", "7", "7"}, {"p0", "p1", "p2"}, {7, 7, 7}},
      {{"1", "2", "9", "9", "2"}, {"p0", "p1", "p4", "p2", "p3"}, {1, 2, 2, 3, 3}},
      {{"-1", "0", "1"}, {"p0", "p1", "p2"}, {-1, 0, 1}},
  };
  for (const auto& c : cases) {
    QByteArray records;
    for (size_t i = 0; i < c.categories.size(); ++i) {
      // The temporary UTF-8 buffer lives until the end of this statement, and named copies it into
      // the record before then.
      records += recordText(named(QStringLiteral("p%1").arg(i).toUtf8().constData(), c.categories[i]));
    }
    const CatalogueLoadResult result = parseCatalogue(catalogueText(records));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(namesOf(result), c.order) << c.order.join(' ').toStdString();
    std::vector<int> categories;
    for (const TFormat& f : result.profiles) categories.push_back(f.Category);
    EXPECT_EQ(categories, c.renumbered) << c.order.join(' ').toStdString();
  }
}

TEST(Catalogue, NumbersAreThirtyTwoBitWidenedWithSign) {
  Record r;
  // A value of -1 must come through as -1, not as the 4294967295 that widening without the sign
  // would give.
  r.width = r.height = "-1";
  r.videoBitrate = r.sampleRate = r.audioBitrate = r.channels = "-1";
  r.frameRate = "-1000";
  Record big = named("big");
  // The largest signed 32-bit value still loads; one more, 2147483648, is refused in
  // MalformedInputFailsWithAClearError.
  big.videoBitrate = "2147483647";
  big.frameRate = "29970";
  // Spaces around a number must not matter: this reads as 42.
  big.width = " 42 ";
  Record small = named("small");
  small.frameRate = "23976";
  const CatalogueLoadResult result =
      parseCatalogue(catalogueText(recordText(r) + recordText(big) + recordText(small)));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  const TFormat& f = result.profiles[0];
  EXPECT_EQ(f.Width, -1);
  EXPECT_EQ(f.Height, -1);
  EXPECT_EQ(f.VideoBitrate, -1);
  EXPECT_EQ(f.FrameRate, -1.0);
  EXPECT_EQ(f.SampleRate, -1);
  EXPECT_EQ(f.AudioBitrate, -1);
  EXPECT_EQ(f.ChannelCount, -1);
  EXPECT_EQ(result.profiles[1].VideoBitrate, 2147483647);
  EXPECT_EQ(result.profiles[1].FrameRate, 29.97);
  EXPECT_EQ(result.profiles[1].Width, 42);
  EXPECT_EQ(result.profiles[2].FrameRate, 23.976);
}

TEST(Catalogue, HeaderTextOutsideQuotesAndTagNamesAreIgnored) {
  QByteArray text = recordText(named("x"));
  // The header is read by the position of its quoted strings: the second is the extension, the
  // fourth the icon and the fifth the category. The new line still holds five of them, so it loads
  // whatever stands between the quotes, and the comma inside the third splits nothing.
  text.replace("<Format id=\"7\" ext=\".mp4\" kind=\"video\" icon=\"phone_mp4\" category=\"1\">",
               "junk \"0\"<>\".avi\" > \"a b, c\"=\"video_avi\" tail \" 2 \" end");
  text.replace("<Name>x</Name>", "name:>Plain Name< whatever");
  // The value is what stands between the angle brackets, and the spaces before 640 are dropped.
  text.replace("<Width>320</Width>", "w>  640<");
  const CatalogueLoadResult result = parseCatalogue(catalogueText(text));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  const TFormat& f = result.profiles[0];
  EXPECT_EQ(f.Extension, ".avi");
  EXPECT_EQ(f.IconName, "video_avi");
  EXPECT_EQ(f.Category, 2);
  EXPECT_EQ(f.Name, "Plain Name");
  EXPECT_EQ(f.Width, 640);
}

TEST(Catalogue, StopsAtTheProductEndAndNeverExaminesLineOne) {
  // Line 1 looks like the end but is never examined; the real end line may
  // carry other text; whatever follows it is not read.
  const QByteArray text = "</Product>\n" + recordText(named("kept")) + "  end </Product> here\n" +
                          recordText(named("after")) + "garbage\n";
  const CatalogueLoadResult result = parseCatalogue(text);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(namesOf(result), QStringList{"kept"});
}

TEST(Catalogue, AcceptsEveryLineEndAndDecodesUtf8OrLatin1) {
  Record r = named("Vid\xC3\xA9o \xE2\x80\x94 test");
  QByteArray utf8 = catalogueText(recordText(r));
  QByteArray crlf = utf8;
  crlf.replace("\n", "\r\n");
  QByteArray cr = utf8;
  cr.replace("\n", "\r");
  // Drops the last line break, so the closing Product line ends with the file.
  QByteArray noFinalBreak = utf8.chopped(1);
  for (const QByteArray& text : {utf8, crlf, cr, noFinalBreak}) {
    const CatalogueLoadResult result = parseCatalogue(text);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.profiles[0].Name, QString::fromUtf8("Vid\xC3\xA9o \xE2\x80\x94 test"));
    // Width sits many lines below Name, so it shows that the lines stay in step; a CR LF pair
    // counted as two breaks would shift them.
    EXPECT_EQ(result.profiles[0].Width, 320);
  }
  // Bytes that are not UTF-8 are read as Latin-1.
  const CatalogueLoadResult latin1 = parseCatalogue(catalogueText(recordText(named("Vid\xE9o"))));
  ASSERT_TRUE(latin1.ok) << latin1.error.toStdString();
  // The byte E9 opens a three-byte UTF-8 sequence that the letter o cannot continue, so the text
  // is not valid UTF-8. In Latin-1 the same byte is U+00E9, the letter expected here.
  EXPECT_EQ(latin1.profiles[0].Name, QString::fromUtf8("Vid\xC3\xA9o"));
}

TEST(Catalogue, MalformedInputFailsWithAClearError) {
  const QByteArray good = recordText(named("good"));
  // Edits a copy, so good stays valid for the other cases. The search text has to match the
  // fixture's output exactly: otherwise nothing is replaced, the catalogue loads and the case
  // fails.
  auto replaced = [&good](const char* from, const char* to) {
    QByteArray t = good;
    t.replace(from, to);
    return t;
  };
  const struct {
    const char* label;
    QByteArray text;
    const char* errorPart;
  } cases[] = {
      {"empty file", "", "empty"},
      {"only line one", "<Product>\n", "</Product>"},
      {"no profile", "<Product>\n</Product>\n", "no profile"},
      {"missing end line", "<Product>\n" + good, "</Product>"},
      {"truncated after the header", "<Product>\n" + good.left(good.indexOf('\n') + 1), "line 3:"},
      {"truncated mid-record", "<Product>\n" + good.left(good.indexOf("<Height>")), "ends inside the profile"},
      {"truncated before the closing lines", "<Product>\n" + good.left(good.indexOf("</Defaults>")),
       "line 30:"},
      {"non-numeric width", catalogueText(replaced("<Width>320<", "<Width>wide<")), "line 15: Width"},
      {"empty height", catalogueText(replaced("<Height>240<", "<Height><")), "Height"},
      {"number past 32 bits", catalogueText(replaced("<VideoBitrate>768000<", "<VideoBitrate>2147483648<")),
       "VideoBitrate"},
      {"decimal frame rate", catalogueText(replaced("<FrameRate>25000<", "<FrameRate>25.5<")), "FrameRate"},
      {"bad norm", catalogueText(replaced("<Norm>0<", "<Norm>PAL<")), "Norm"},
      {"bad category", catalogueText(replaced("category=\"1\"", "category=\"one\"")), "line 2: Category"},
      {"header with four values", catalogueText(replaced(" category=\"1\"", "")), "line 2: a profile header"},
      {"header with six values", catalogueText(replaced(" category=", " x=\"y\" category=")), "holds 6"},
      {"header with an open quote", catalogueText(replaced("category=\"1\">", "category=\"1\"> \"")),
       "quote open"},
      {"binary junk", QByteArray("\x00\xff\x01\n\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\xff\xfe", 22),
       "line 2: a profile header"},
  };
  for (const auto& c : cases) {
    const CatalogueLoadResult result = parseCatalogue(c.text);
    EXPECT_FALSE(result.ok) << c.label;
    // In the case without an end line a whole record has been read before the failure, and even
    // that one must not be returned.
    EXPECT_TRUE(result.profiles.empty()) << c.label;
    EXPECT_TRUE(result.error.contains(QLatin1String(c.errorPart))) << c.label << ": " << result.error.toStdString();
    EXPECT_FALSE(result.error.contains(QLatin1Char('\n'))) << c.label;
  }
}

TEST(Catalogue, LoadsFromDiskAndRefusesWhatCannotBeRead) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString good = dir.filePath("format.dat");
  ASSERT_TRUE(testmedia::writeFile(good, catalogueText(recordText(named("disk")))));
  const CatalogueLoadResult loaded = loadCatalogue(good);
  ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
  EXPECT_EQ(namesOf(loaded), QStringList{"disk"});

  const QString huge = dir.filePath("huge.dat");
  QByteArray hugeText = catalogueText(recordText(named("huge")));
  // The parser ignores what follows the closing line, so only the size limit can refuse this file.
  // The padding alone is as large as the limit, which puts the total above it.
  hugeText += QByteArray(int(kMaxCatalogueBytes), ' ');
  ASSERT_TRUE(testmedia::writeFile(huge, hugeText));

  const QString truncated = dir.filePath("truncated.dat");
  ASSERT_TRUE(testmedia::writeFile(truncated, "<Product>\n" + recordText(named("t")).left(100)));

  // A directory must fail like a missing file. /dev/zero never runs out of bytes, so loadCatalogue
  // has to stop at its limit and cannot read to the end before checking the size.
  const struct {
    QString path;
    const char* errorPart;
  } failures[] = {
      {dir.filePath("missing.dat"), "cannot be read"},
      {dir.path(), "cannot be read"},
      {huge, "larger than"},
      {truncated, "ends inside the profile"},
      {QStringLiteral("/dev/zero"), "larger than"},
  };
  for (const auto& f : failures) {
    const CatalogueLoadResult result = loadCatalogue(f.path);
    EXPECT_FALSE(result.ok) << f.path.toStdString();
    EXPECT_TRUE(result.error.startsWith(f.path)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QLatin1String(f.errorPart))) << result.error.toStdString();
  }
}

TEST(CatalogueJson, WritesEveryFieldInOrderAsJson) {
  // The quotes and the backslash need escaping in JSON, and the accented letter must survive as
  // UTF-8. Quotes delimit nothing in a Name line, so the parser keeps them as text.
  Record r = named("Quote \" back\\slash \xC3\xA9");
  r.frameRate = "29970";
  r.videoBitrate = "-1";
  Record second = named("second", "3");
  const CatalogueLoadResult result = parseCatalogue(catalogueText(recordText(r) + recordText(second)));
  ASSERT_TRUE(result.ok);
  const QByteArray json = catalogueToJson(result.profiles);
  // These two checks look at the raw bytes, because a parsed QJsonObject no longer shows the order
  // of the keys or how a number was written.
  EXPECT_TRUE(json.contains("\"FrameRate\": 29.97,")) << json.toStdString();
  EXPECT_TRUE(json.startsWith("[\n  {\"Extension\": \".mp4\", \"IconName\": \"phone_mp4\", \"Category\": 1,"))
      << json.toStdString();

  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonArray array = document.array();
  ASSERT_EQ(array.size(), 2);
  const QJsonObject first = array[0].toObject();
  // This equals the number of profile fields checked in ReadsEveryFieldOfAFullRecord; a field
  // added to the JSON needs the count raised.
  EXPECT_EQ(first.size(), 22);
  EXPECT_EQ(first["Name"].toString(), QString::fromUtf8("Quote \" back\\slash \xC3\xA9"));
  EXPECT_EQ(first["FrameRate"].toDouble(), 29.97);
  EXPECT_EQ(first["VideoBitrate"].toInteger(), -1);
  EXPECT_EQ(first["SizeList"].toString(), "\"320*240\",\"Smart Fit\"");
  // The file says 3, but renumbering makes it 2, the next number after the first record's 1.
  EXPECT_EQ(array[1].toObject()["Category"].toInt(), 2);
  EXPECT_EQ(catalogueToJson({}), "[]\n");
}

TEST(CatalogueVerb, PrintsTheCatalogueOrOneErrorLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("format.dat");
  // Category 2 is written first, so finding a before b below shows that the program prints the
  // sorted catalogue.
  ASSERT_TRUE(testmedia::writeFile(path, catalogueText(recordText(named("b", "2")) + recordText(named("a", "1")))));
  const QString cli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");
  // Without it Qt adds a warning line of its own to the program's stderr.
  QTemporaryDir runtimeDir;
  // Has to come before the first runProgram call. It matters most for the failures below, where
  // stderr must hold exactly one line.
  qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());

  QString out, err;
  ASSERT_EQ(testmedia::runProgram(cli, {"catalogue", path}, &out, &err), 0) << err.toStdString();
  const QJsonArray array = QJsonDocument::fromJson(out.toUtf8()).array();
  ASSERT_EQ(array.size(), 2);
  EXPECT_EQ(array[0].toObject()["Name"].toString(), "a");
  EXPECT_EQ(array[1].toObject()["Name"].toString(), "b");

  const QString broken = dir.filePath("broken.dat");
  ASSERT_TRUE(testmedia::writeFile(broken, "<Product>\n<Format \"1\" \".mp4\">\n</Product>\n"));
  for (const QString& bad : {dir.filePath("missing.dat"), broken}) {
    out.clear();
    err.clear();
    EXPECT_NE(testmedia::runProgram(cli, {"catalogue", bad}, &out, &err), 0);
    // A failure must leave stdout empty, so that a program reading the JSON never gets part of a
    // catalogue; the message goes to stderr and names the file.
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(bad)) << err.toStdString();
  }
}
