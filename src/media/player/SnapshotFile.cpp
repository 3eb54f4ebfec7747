/*
 * Turns a player frame into a 24-bit picture and encodes it to disk; the two steps are separate,
 * so the picture can be used in between.
 */
#include "media/player/SnapshotFile.h"

#include "playback/SnapshotRules.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace ferrowind {

Frame24 snapshotPicture(const PlayerFrame& frame, const QString& aspectText) {
  if (frame.isEmpty()) return Frame24();
  const Frame24 copy = Frame24::copyOf(reinterpret_cast<const uint8_t*>(frame.bits.constData()), frame.width,
                                       frame.height, frame.stride, frame.bytesPerPixel);
  return aspectCorrectedSnapshot(copy, aspectText);
}

bool saveSnapshotPicture(const Frame24& picture, const QString& fileName) {
  if (picture.isEmpty()) return false;
  // Frame24 rows are BGR; QImage's BGR888 takes them as they are.
  const QImage image(picture.bits(), picture.width(), picture.height(), picture.stride(), QImage::Format_BGR888);
  const bool bmp = savedTypeOfName(fileName) == SnapshotType::Bmp;
  // Output goes to a temporary file that replaces the target at commit, so a failed encode leaves
  // an existing picture untouched. The image merely borrows the picture's rows, which must outlive
  // the write.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, bmp ? "bmp" : "jpeg");
  if (!bmp) writer.setQuality(100);
  if (!writer.write(image)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace ferrowind
