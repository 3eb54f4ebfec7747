/*
 * Converts between an item's output values and the texts of the parameter combos. For display,
 * each value is spelled as a text and looked up among the entries of the profile's list; for a
 * change, the panel's texts are parsed back into the item. In that direction Smart Fit becomes the
 * source size for the size and -1 for rates and channels, while a number that cannot be read falls
 * back to one drawn from the item's present value.
 */
#include "profiles/ParameterValues.h"

#include "profiles/VolumeChoice.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "profiles/ProfileLists.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ferrowind {

namespace {

// The whole trimmed text has to be a number that fits: " 320 " gives 320, while "320 px", an empty
// text or 99999999999 gives nothing.
std::optional<int> wholeInt(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int64_t> wholeInt64(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  return ok ? std::optional<int64_t>(value) : std::nullopt;
}

std::optional<double> wholeNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString upToFirstSpace(const QString& text) {
  const int space = text.indexOf(QLatin1Char(' '));
  return space < 0 ? text : text.left(space);
}

// "29.97 fps" -> "29.97": a leading run of digits and points that stops
// before the text ends is all that counts.
QString leadingNumberRun(const QString& text) {
  int run = 0;
  while (run < text.size() && (text[run].isDigit() || text[run] == QLatin1Char('.'))) ++run;
  // "30" and "fps" both come back whole; the caller's parse then accepts the first and rejects the
  // second.
  return run > 0 && run < text.size() ? text.left(run) : text;
}

// A rate in thousands scaled back; a value too large for 64 bits counts as
// not a number rather than wrapping.
std::optional<int64_t> thousandsToUnits(int64_t thousands) {
  // The largest count that can still be multiplied by 1000; the quotient is truncated, so its
  // negative stays within range too.
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 1000;
  if (thousands > kLimit || thousands < -kLimit) return std::nullopt;
  return thousands * 1000;
}

ComboFill fillCombo(const QStringList& entries, const QString& sought) {
  return ComboFill{entries, choiceIndex(entries, sought)};
}

}  // namespace

QString sizeChoiceText(const TDVDItem& item) {
  return QString::number(item.OutputWidth) + QLatin1Char('*') + QString::number(item.OutputHeight);
}

QString videoBitrateChoiceText(const TDVDItem& item) {
  return QString::number(divTruncate(item.VideoBitrate, 1000)) + QStringLiteral(" kbps");
}

QString frameRateChoiceText(const TDVDItem& item) {
  return numberToText(item.FrameRate) + QStringLiteral(" fps");
}

QString audioBitrateChoiceText(const TDVDItem& item) {
  return numberToText(double(item.AudioBitrate) / 1000.0) + QStringLiteral(" kbps");
}

QString sampleRateChoiceText(const TDVDItem& item) {
  return QString::number(item.SampleRate) + QStringLiteral(" Hz");
}

QString channelsChoiceText(const TDVDItem& item) {
  switch (item.ChannelCount) {
    case 1: return QStringLiteral("1 Channel Mono");
    case 2: return QStringLiteral("2 Channels Stereo");
    case 6: return QStringLiteral("6 Channels");
    default: return QString::number(item.ChannelCount);
  }
}

QStringList encoderEntries(const QString& list) {
  const QStringList entries = splitProfileList(list.isEmpty() ? QLatin1String(kDefaultEncoderEntry) : list);
  return entries;
}

int choiceIndex(const QStringList& entries, const QString& sought) {
  // The match is exact, case and spaces included, and the first of equal entries wins.
  const int found = int(entries.indexOf(sought));
  if (found >= 0) return found;
  return entries.isEmpty() ? -1 : 0;
}

ParameterFill parameterFill(const TFormat& profile, TDVDItem& item) {
  // Changes the caller's item, not a copy, and has to come before the encoder lookups below, which
  // search for these names.
  if (item.VideoEncoder.isEmpty()) item.VideoEncoder = QLatin1String(kNoEncoder);
  if (item.AudioEncoder.isEmpty()) item.AudioEncoder = QLatin1String(kNoEncoder);
  ParameterFill fill;
  fill.size = fillCombo(splitProfileList(profile.SizeList), sizeChoiceText(item));
  fill.videoBitrate = fillCombo(splitProfileList(profile.VideoBitrateList), videoBitrateChoiceText(item));
  fill.frameRate = fillCombo(splitProfileList(profile.FrameRateList), frameRateChoiceText(item));
  fill.videoEncoder = fillCombo(encoderEntries(profile.VideoEncoderList), item.VideoEncoder);
  fill.audioBitrate = fillCombo(splitProfileList(profile.AudioBitrateList), audioBitrateChoiceText(item));
  fill.sampleRate = fillCombo(splitProfileList(profile.SampleRateList), sampleRateChoiceText(item));
  fill.channels = fillCombo(splitProfileList(profile.ChannelsList), channelsChoiceText(item));
  fill.audioEncoder = fillCombo(encoderEntries(profile.AudioEncoderList), item.AudioEncoder);
  fill.norm = profile.Norm;
  return fill;
}

void applyPanelToItem(TDVDItem& item, const PanelTexts& texts, SourceKind kind) {
  const QLatin1String smartFit(kSmartFit);

  // The size accepts the phrase anywhere in its text; the rates and channels below need an exact
  // match.
  if (texts.size.contains(smartFit)) {
    item.OutputWidth = item.SourceWidth;
    item.OutputHeight = item.SourceHeight;
  } else if (const int star = int(texts.size.indexOf(QLatin1Char('*'))); star >= 0) {
    // Each side falls back alone: "320*x" sets the width to 320 and keeps the height. A text with
    // no star changes neither.
    item.OutputWidth = wholeInt(texts.size.left(star)).value_or(item.OutputWidth);
    item.OutputHeight = wholeInt(texts.size.mid(star + 1)).value_or(item.OutputHeight);
  }

  if (texts.videoBitrate == smartFit) {
    item.VideoBitrate = -1;
  } else {
    const std::optional<int64_t> kbps = wholeInt64(upToFirstSpace(texts.videoBitrate));
    // "1500 kbps" has become 1500 and now turns into 1500000.
    const std::optional<int64_t> bps = kbps ? thousandsToUnits(*kbps) : std::nullopt;
    item.VideoBitrate = bps.value_or(divTruncate(item.VideoBitrate, 1000) * 1000);
  }

  if (texts.audioBitrate == smartFit) {
    item.AudioBitrate = -1;
  } else {
    const double kbps =
        wholeNumber(upToFirstSpace(texts.audioBitrate)).value_or(double(item.AudioBitrate) / 1000.0);
    const int64_t bps = roundToInt64(kbps * 1000.0);
    // The smallest 64-bit value counts as a failed conversion, so the current rate stays.
    if (bps != std::numeric_limits<int64_t>::min()) item.AudioBitrate = bps;
  }

  item.VideoEncoder = texts.videoEncoder;
  item.AudioEncoder = texts.audioEncoder;

  if (texts.frameRate == smartFit) {
    item.FrameRate = -1.0;
  } else {
    item.FrameRate = wholeNumber(leadingNumberRun(texts.frameRate)).value_or(item.FrameRate);
  }

  item.AspectText = texts.aspect;

  if (texts.sampleRate == smartFit) {
    item.SampleRate = -1;
  } else {
    // "44100 Hz" gives 44100; "44.1 kHz" is cut to "44.1", which is no whole number, so the
    // current rate stays.
    item.SampleRate = wholeInt64(leadingNumberRun(texts.sampleRate)).value_or(item.SampleRate);
  }

  if (texts.channels == smartFit) {
    item.ChannelCount = -1;
  } else if (!texts.channels.isEmpty() && texts.channels[0].isDigit() && texts.channels[0].unicode() < 128) {
    // Only the first character counts. isDigit accepts digits of other scripts too, so the ASCII
    // test is what keeps this subtraction within 0 to 9. "2 Channels Stereo" gives 2; "5.1" gives
    // 5 and so 6.
    const int channels = texts.channels[0].unicode() - '0';
    item.ChannelCount = channels > 4 ? 6 : channels;
  }

  item.Volume = volumeFromChoiceText(texts.volume);

  // Comes after the values above because the estimate is worked out from the item.
  item.EstimatedSizeText = estimatedSizeText(item, kind);
  item.StatusText = QStringLiteral("Ready");
}

}  // namespace ferrowind
