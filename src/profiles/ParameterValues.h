#pragma once

#include "profiles/TFormat.h"
#include "sources/TDVDItem.h"

#include <QString>
#include <QStringList>

namespace ferrowind {

// The entries of one parameter combo and the entry to select (-1: none, only
// when there are no entries).
struct ComboFill {
  QStringList entries;
  int selected = -1;
};

// What the parameter combos show for a profile and an item.
struct ParameterFill {
  ComboFill size;          // Video_size1
  ComboFill videoBitrate;  // video_quality1
  ComboFill frameRate;     // Video_FrameRate
  ComboFill videoEncoder;  // Video_Encoder
  ComboFill audioBitrate;  // audio_quality1
  ComboFill sampleRate;    // Audio_SampleRate
  ComboFill channels;      // Channels
  ComboFill audioEncoder;  // Audio_Encoder
  int norm = 0;            // Norm position
};

inline constexpr const char* kDefaultEncoderEntry = "Default";
inline constexpr const char* kNoEncoder = "-1";
inline constexpr const char* kSmartFit = "Smart Fit";

// The texts each combo looks for, built from the item's values.
QString sizeChoiceText(const TDVDItem& item);          // "320*240"
QString videoBitrateChoiceText(const TDVDItem& item);  // "1500 kbps"
QString frameRateChoiceText(const TDVDItem& item);     // "29.97 fps"
QString audioBitrateChoiceText(const TDVDItem& item);  // "128 kbps"
QString sampleRateChoiceText(const TDVDItem& item);    // "44100 Hz"
QString channelsChoiceText(const TDVDItem& item);      // "2 Channels Stereo"

// An encoder list with no entries offers "Default".
QStringList encoderEntries(const QString& list);

// The entry equal to `sought`, else entry 0, else -1 for an empty list.
int choiceIndex(const QStringList& entries, const QString& sought);

// Fills from `profile`'s lists and `item`'s values. An item without encoder
// names gets "-1" for them, as the encoder combos then look for that.
ParameterFill parameterFill(const TFormat& profile, TDVDItem& item);

// The texts the panel's controls show when a change is written to the items.
struct PanelTexts {
  QString size;
  QString videoBitrate;
  QString frameRate;
  QString videoEncoder;
  QString audioEncoder;
  QString aspect;
  QString sampleRate;
  QString channels;
  QString volume;
  QString audioBitrate;
};

// Writes the panel's choices into one item: output size, bit rates, encoders,
// frame rate, aspect, sample rate, channels, volume, the size estimate and
// "Ready". A text that does not parse keeps the item's current value.
void applyPanelToItem(TDVDItem& item, const PanelTexts& texts, SourceKind kind);

}  // namespace ferrowind
