#pragma once

#include "profiles/TFormat.h"
#include "sources/TDVDItem.h"

#include <QString>
#include <memory>

namespace ferrowind {

inline constexpr int kFileThumbnailWidth = 50;
inline constexpr int kFileThumbnailHeight = 38;

// Why a chosen file did not become an item.
// A file must hold a picture that decodes or sound with a length.
enum class FileSkip { None, Duplicate, CannotOpen, NoPicture, StillPicture, NoLength };
QString fileSkipText(FileSkip reason);

struct FileProbeResult {
  std::unique_ptr<TDVDItem> item;  // null when skipped
  FileSkip skipped = FileSkip::None;
  QString detail;                  // the prober's message, when it had one
};

// Probes one file and fills a new item from the probe and the profile, as the
// Add video button does: source facts, thumbnail, profile fields, starting
// values, estimated size and the output name numbered after `itemsBefore`.
// `profile` may be null when the catalogue is empty; the item then keeps zero
// output settings.
// Scripts never show thumbnails and skip making them.
enum class Thumbnail { Make, Skip };

FileProbeResult probeFileItem(const QString& path, const TFormat* profile, int profileIndex,
                              int itemsBefore, Thumbnail thumbnail = Thumbnail::Make);

}  // namespace ferrowind
