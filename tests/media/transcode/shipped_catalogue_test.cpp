// Checks the catalogue the program ships against the FFmpeg build it runs on.
#include "common/NumberText.h"
#include "conversion/EncoderNames.h"
#include "profiles/FormatCatalogue.h"
#include "profiles/ProfileLists.h"
#include "support/ContainerEncoders.h"
#include "support/TestMedia.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace ferrowind;

namespace {

// The path is built from the source folder given at compile time, so the tests read the same file
// whatever directory they are run from.
const QString kShippedPath = QStringLiteral(FERROWIND_SOURCE_DIR "/data/format.dat");

// The catalogue is loaded on the first call and kept for the whole run, so the tests share one
// result and must treat it as read-only. A failed load is kept as well and is not tried again.
const CatalogueLoadResult& shipped() {
  static const CatalogueLoadResult result = loadCatalogue(kShippedPath);
  return result;
}

// The encoder a list name ends up as, by the option builder's own map.
QString encoderFor(const QString& listName, AVMediaType type) {
  // The engine maps are asked in lower case, so a list entry such as "H264" is looked up as
  // "h264".
  const QString name = listName.toLower();
  return type == AVMEDIA_TYPE_VIDEO ? videoEngineOf(name) : audioEngineOf(name);
}

// Gives null when this FFmpeg build has no encoder of the mapped name. The temporary byte array
// lives until the end of the full expression, so the pointer stays valid during the call.
const AVCodec* findEncoder(const QString& listName, AVMediaType type) {
  return avcodec_find_encoder_by_name(encoderFor(listName, type).toUtf8().constData());
}

// The muxer a suffix's output is written with, by the builder's container rules.
const AVOutputFormat* muxerFor(const QString& extension) {
  // The container rules answer in one of two ways: with a muxer name, which is used directly, or
  // with an empty name and a file name from which FFmpeg guesses the muxer. Either way the result
  // is null when nothing matches.
  QString fileName;
  const QString muxer = containerencoders::muxerNameOf(extension, &fileName);
  if (!muxer.isEmpty()) return av_guess_format(muxer.toUtf8().constData(), nullptr, nullptr);
  return av_guess_format(nullptr, fileName.toUtf8().constData(), nullptr);
}

// Only 1, 2 and 6 channels have a worded form; another count gives the bare number, so 8 becomes
// "8" and must stand in the list exactly like that.
QString channelsText(int count) {
  if (count == 1) return QStringLiteral("1 Channel Mono");
  if (count == 2) return QStringLiteral("2 Channels Stereo");
  if (count == 6) return QStringLiteral("6 Channels");
  return QString::number(count);
}

// The texts the parameter panel seeks in each list for the profile's defaults;
// a -1 default finds nothing, so the panel shows the list's first entry.
struct SoughtText {
  const char* field;
  QString list;
  // True when the default is the "as the source" marker. The text is then not sought, because the
  // list's first entry is what counts.
  bool keepsSource;
  QString text;
};
// A 640 by 480 profile at 128000 bit/s audio seeks "640*480" and "128 kbps". The audio rate is
// divided as a double so that a fraction of a kbps reaches the text. Any negative frame rate means
// "keep", while the other numbers use exactly -1. The encoder names have no such marker and are
// sought as they stand.
std::vector<SoughtText> soughtTexts(const TFormat& f) {
  return {
      {"SizeList", f.SizeList, f.Width == -1, QStringLiteral("%1*%2").arg(f.Width).arg(f.Height)},
      {"VideoBitrateList", f.VideoBitrateList, f.VideoBitrate == -1,
       QStringLiteral("%1 kbps").arg(f.VideoBitrate / 1000)},
      {"FrameRateList", f.FrameRateList, f.FrameRate < 0, numberToText(f.FrameRate) + " fps"},
      {"AudioBitrateList", f.AudioBitrateList, f.AudioBitrate == -1,
       numberToText(double(f.AudioBitrate) / 1000) + " kbps"},
      {"SampleRateList", f.SampleRateList, f.SampleRate == -1, QStringLiteral("%1 Hz").arg(f.SampleRate)},
      {"ChannelsList", f.ChannelsList, f.ChannelCount == -1, channelsText(f.ChannelCount)},
      {"AudioEncoderList", f.AudioEncoderList, false, f.AudioEncoder},
      {"VideoEncoderList", f.VideoEncoderList, false, f.VideoEncoder},
  };
}

}  // namespace

TEST(ShippedCatalogue, LoadsWithAboutAHundredProfilesOnEveryPage) {
  const CatalogueLoadResult& result = shipped();
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_GE(result.profiles.size(), 90u);
  EXPECT_LE(result.profiles.size(), 120u);
  std::map<int, int> perPage;
  QSet<QString> names;
  static const QRegularExpression kIconName(QStringLiteral("^[a-z0-9_]+$"));
  for (const TFormat& f : result.profiles) {
    // The first use of a page creates its counter at zero, so the map ends up with one key for
    // each category found in the file.
    ++perPage[f.Category];
    EXPECT_FALSE(names.contains(f.Name)) << "duplicate name " << f.Name.toStdString();
    names.insert(f.Name);
    EXPECT_TRUE(kIconName.match(f.IconName).hasMatch()) << f.IconName.toStdString();
    // The name has to carry its file pattern at the end, as in "Some name (*.mp4)".
    EXPECT_TRUE(f.Name.endsWith(QLatin1Char(')')) && f.Name.contains(QLatin1String("(*."))) << f.Name.toStdString();
    EXPECT_TRUE(f.Extension.startsWith(QLatin1Char('.'))) << f.Name.toStdString();
    EXPECT_TRUE(f.Norm >= 0 && f.Norm <= 2) << f.Name.toStdString();
  }
  // Pages 1-10, each within the two rows of eight tiles that the menu shows.
  ASSERT_EQ(perPage.size(), 10u);
  // The map size is asserted before this loop because indexing adds a missing page with a count of
  // 0. Ten keys, with each of 1 to 10 counted at least once, also prove that no profile has a
  // category outside that range.
  for (int page = 1; page <= 10; ++page) {
    EXPECT_GE(perPage[page], 1) << page;
    EXPECT_LE(perPage[page], 16) << page;
  }
}

TEST(ShippedCatalogue, ScreenClassProfilesAreNamedBySizeAndAudioProfilesHaveNoPicture) {
  for (const TFormat& f : shipped().profiles) {
    if (f.Category <= 6) {
      // The space after the height is part of the check: "640x480 " does not accept a name that
      // begins with "640x4800".
      EXPECT_TRUE(f.Name.startsWith(QStringLiteral("%1x%2 ").arg(f.Width).arg(f.Height))) << f.Name.toStdString();
    }
    if (f.Category == 8) {
      // Category 8 stores zeros and not the -1 marker; two -1 values would add up to -2 and fail
      // here.
      EXPECT_EQ(f.Width + f.Height, 0) << f.Name.toStdString();
      EXPECT_TRUE(f.SizeList.isEmpty() && f.FrameRateList.isEmpty() && f.VideoBitrateList.isEmpty())
          << f.Name.toStdString();
      EXPECT_TRUE(f.VideoEncoder.isEmpty() && f.VideoEncoderList.isEmpty()) << f.Name.toStdString();
    } else {
      // Width and height are either both real or both taken from the source. A half-known size
      // such as 640 by -1 fails.
      EXPECT_TRUE((f.Width > 0 && f.Height > 0) || (f.Width == -1 && f.Height == -1)) << f.Name.toStdString();
      // A video profile without encoder lists would put "Default" in the
      // encoder combo, which is no encoder name.
      EXPECT_FALSE(f.VideoEncoderList.isEmpty()) << f.Name.toStdString();
    }
    EXPECT_FALSE(f.AudioEncoderList.isEmpty()) << f.Name.toStdString();
  }
}

TEST(ShippedCatalogue, EveryDefaultIsAnEntryOfItsList) {
  for (const TFormat& f : shipped().profiles) {
    for (const SoughtText& s : soughtTexts(f)) {
      const QStringList entries = splitProfileList(s.list);
      SCOPED_TRACE(f.Name.toStdString() + " " + s.field);
      // Qt treats a null and an empty string as equal, so this finds an empty entry of either
      // kind.
      EXPECT_FALSE(entries.contains(QString())) << s.list.toStdString();
      // An empty list is accepted only with an empty or zero default. The sample rate and channel
      // texts are never among the accepted ones, so those two lists must have entries in each
      // profile. This branch comes before the marker test, so a -1 default with an empty list
      // fails too.
      if (entries.isEmpty()) {
        EXPECT_TRUE(s.text.isEmpty() || s.text == "0*0" || s.text == "0 kbps" || s.text == "0 fps")
            << s.text.toStdString();
      } else if (s.keepsSource) {
        // Seeking a -1 default finds nothing and the panel falls back to the first entry, so that
        // entry has to be the one that keeps the source's value.
        EXPECT_EQ(entries.front(), "Smart Fit");
      } else {
        EXPECT_TRUE(entries.contains(s.text)) << s.text.toStdString() << " in " << s.list.toStdString();
      }
    }
  }
}

TEST(ShippedCatalogue, EveryEncoderNameExistsAndSuitsItsContainer) {
  for (const TFormat& f : shipped().profiles) {
    SCOPED_TRACE(f.Name.toStdString());
    const AVOutputFormat* muxer = muxerFor(f.Extension);
    ASSERT_NE(muxer, nullptr) << f.Extension.toStdString();
    const struct {
      QString list;
      AVMediaType type;
      // The encoders the container rules allow for this suffix. An empty list means they set no
      // limit, and only the muxer's own answer below decides.
      QStringList carried;
    } kinds[] = {
        {f.VideoEncoderList, AVMEDIA_TYPE_VIDEO, containerencoders::videoEnginesOf(f.Extension)},
        {f.AudioEncoderList, AVMEDIA_TYPE_AUDIO, containerencoders::audioEnginesOf(f.Extension)},
    };
    for (const auto& kind : kinds) {
      for (const QString& name : splitProfileList(kind.list)) {
        const AVCodec* encoder = findEncoder(name, kind.type);
        ASSERT_NE(encoder, nullptr) << name.toStdString() << " -> " << encoderFor(name, kind.type).toStdString();
        // Catches an encoder that exists but stands in the wrong list, such as an audio encoder
        // offered for video.
        EXPECT_EQ(encoder->type, kind.type) << name.toStdString();
        // A list must not offer what the container rules replace anyway.
        if (!kind.carried.isEmpty()) {
          // The comparison uses the name of the encoder found, not the list's wording, because
          // several list names may lead to one encoder.
          EXPECT_TRUE(kind.carried.contains(QString::fromLatin1(encoder->name)))
              << name.toStdString() << " -> " << encoder->name;
        }
        // FFmpeg answers 0 only for a codec the muxer cannot store. A negative answer means that
        // the muxer gives no information, and it passes.
        EXPECT_NE(avformat_query_codec(muxer, encoder->id, FF_COMPLIANCE_NORMAL), 0)
            << muxer->name << " refuses " << encoder->name;
      }
    }
  }
}
