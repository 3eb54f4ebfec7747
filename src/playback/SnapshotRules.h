#pragma once

#include "effects/Frame24.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ferrowind {

enum class SnapshotType { Jpeg, Bmp };

// "TV(4:3)" for a DVD title with aspect code 0, "HDTV(16:9)" for 1, and
// "Unknown" otherwise (files are always "Unknown").
QString snapshotAspectText(bool dvdTitle, int aspectCode);
// a / b of the "a:b" between "(" and ")"; nothing for "Unknown" or a text
// that holds no positive ratio.
std::optional<double> aspectRatioOfText(const QString& aspectText);
// Round(height x ratio), rounded down to an even number.
int correctedSnapshotWidth(int height, double ratio);
// The frame resampled with the Hermite filter to the width the aspect text
// asks for at the frame's height; the frame itself when the text names no
// ratio or the size would not be positive.
Frame24 aspectCorrectedSnapshot(const Frame24& frame, const QString& aspectText);

// "(YYYY-MM-DD HH.MM.SS)" of a local time.
QString snapshotStamp(const QDateTime& localTime);
// "Title" + N + stamp: N is the title number of a DVD title, the row + 1 of a file.
QString defaultSnapshotName(int number, const QString& stamp);

// The save dialog's two types, JPEG first.
QString snapshotFileFilter();
QString snapshotFilterOf(SnapshotType type);
SnapshotType snapshotTypeOfFilter(const QString& filter);
// The name with its extension replaced by (or given) ".jpg" for JPEG and
// ".bmp" for BMP. An extension is a last dot in the file name part followed
// by letters and digits, at least one a letter: the default name's time
// stamp "(... 09.05.04)" keeps its seconds.
QString withSnapshotExtension(const QString& fileName, SnapshotType type);
// Saved as BMP when the extension is ".bmp" in any letter case, else as JPEG.
SnapshotType savedTypeOfName(const QString& fileName);

}  // namespace ferrowind
