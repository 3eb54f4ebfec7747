#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind {

// The volume combo speaks percent; an item keeps the volume word's scale, on
// which 256 is the sound as it is (so stored items and settings keep their
// meaning) and -1 keeps the original.
inline constexpr int kVolumeUnity = 256;

// "Keep original", then 200 % down to 0 %.
QStringList volumeChoiceEntries();
// "Keep original" for -1, else the percent the value stands for ("78 %" for 200).
QString volumeChoiceText(int volume);
// The item value of an entry: -1 for "Keep original" or anything that is no
// number; "150 %" gives 384; a bare number is a value of the old list and is
// kept as it is.
int volumeFromChoiceText(const QString& text);

}  // namespace ferrowind
