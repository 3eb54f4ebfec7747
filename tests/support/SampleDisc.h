/*
 * Hands the DVD suites a lazily made disc and checks title descriptions against the recipes they
 * were authored from. A test starts with one of the REQUIRE macros, which calls the matching
 * function and ends the test with the tool's reason when there is no disc. The paths and the
 * reason are kept in function statics, so tests of one process share them. What was read from the
 * disc then goes to expectTitleMatches together with its TitleSpec.
 */
#pragma once

#include "support/DvdFixture.h"

#include "common/DVDTitleInfo.h"

#include <gtest/gtest.h>

// The sample disc of this suite, made at most once per build tree.
inline const dvdfixture::DvdPaths* sampleDisc(QString* errorText) {
  // The initialiser of `made` fills `paths` and `error`, so both must be declared before it. A
  // failure is kept as well: later calls return null with the same reason and do not try again.
  static dvdfixture::DvdPaths paths;
  static QString error;
  static bool made = dvdfixture::cachedSampleDvd(QStringLiteral(DVD_FIXTURE_CACHE), paths, &error);
  if (errorText) *errorText = error;
  return made ? &paths : nullptr;
}

// The complex disc, made at most once per build tree.
inline const dvdfixture::DvdPaths* complexDisc(QString* errorText) {
  static dvdfixture::DvdPaths paths;
  static QString error;
  static bool made = dvdfixture::cachedComplexDvd(QStringLiteral(DVD_FIXTURE_CACHE), paths, &error);
  if (errorText) *errorText = error;
  return made ? &paths : nullptr;
}

// ASSERT_NE returns from the enclosing function, so this fits only functions returning void, and
// the fixed name of the error variable allows one use per scope.
#define REQUIRE_COMPLEX_DISC(name)                               \
  QString complexError_;                                         \
  const dvdfixture::DvdPaths* name = complexDisc(&complexError_); \
  ASSERT_NE(name, nullptr) << complexError_.toStdString()

#define REQUIRE_SAMPLE_DISC(name)                              \
  QString sampleError_;                                        \
  const dvdfixture::DvdPaths* name = sampleDisc(&sampleError_); \
  ASSERT_NE(name, nullptr) << sampleError_.toStdString()

// The length stops at 64 bytes, so a field filled to its end without a terminator is not read
// past.
inline QString languageOf(const char (&field)[64]) {
  return QString::fromLatin1(field, int(qstrnlen(field, sizeof field)));
}

// Compares a title description with the recipe it was authored from.
inline void expectTitleMatches(const TDVDTitleInfo& info, const dvdfixture::TitleSpec& spec) {
  using dvdfixture::AudioCodec;
  using dvdfixture::TvSystem;
  EXPECT_DOUBLE_EQ(info.TitleSeconds, spec.seconds);
  EXPECT_EQ(info.VideoWidth, 720);
  EXPECT_EQ(info.VideoHeight, spec.system == TvSystem::Pal ? 576 : 480);
  EXPECT_EQ(info.AspectCode, spec.wide ? DVD_ASPECT_16_9 : DVD_ASPECT_4_3);
  // The chapter list is counted by its commas: "0" gives 1 chapter, "0,1,2,3" gives 4.
  EXPECT_EQ(info.ChapterCount, spec.chapters.split(',').size());
  // The counts must agree before the loop, which indexes the recipe by the disc's stream number.
  ASSERT_EQ(info.AudioStreamCount, int(spec.audio.size()));
  for (int i = 0; i < info.AudioStreamCount; ++i) {
    SCOPED_TRACE(testing::Message() << "audio stream " << i);
    const dvdfixture::AudioSpec& audio = spec.audio[std::size_t(i)];
    // The number added counts streams of both codecs together: an MP2 stream after one AC-3 stream
    // is expected as 0xC1, not 0xC0.
    EXPECT_EQ(info.AudioStreams[i].StreamId, (audio.codec == AudioCodec::Ac3 ? 0x80 : 0xC0) + i);
    EXPECT_EQ(info.AudioStreams[i].Channels, audio.channels);
    EXPECT_EQ(languageOf(info.AudioStreams[i].Language), audio.language.isEmpty() ? "???" : audio.language);
  }
  ASSERT_EQ(info.SubtitleStreamCount, spec.subtitleLanguages.size());
  for (int i = 0; i < info.SubtitleStreamCount; ++i) {
    SCOPED_TRACE(testing::Message() << "subtitle stream " << i);
    EXPECT_EQ(info.SubtitleStreams[i].StreamId, 0x20 + i);
    EXPECT_EQ(languageOf(info.SubtitleStreams[i].Language), spec.subtitleLanguages[i]);
  }
}
