#pragma once

#include "effects/Frame24.h"

#include <QString>

namespace ferrowind {

// Still pictures for scripts, read and written through FFmpeg's own image
// codecs so that the command line needs no GUI library.

// The first picture of a BMP, PNG (or any other picture FFmpeg reads), any
// depth, as 24-bit BGR. False with the reason when there is none.
bool readPictureFile(const QString& path, Frame24* picture, QString* errorText);

// Writes a 24-bit BMP or PNG, chosen by the name's suffix (any case). The file
// appears only complete: a failure leaves an existing file as it was.
bool writePictureFile(const QString& path, const Frame24& picture, QString* errorText);

// Whether writePictureFile can write a file of this name.
bool isWritablePictureName(const QString& path);

}  // namespace ferrowind
