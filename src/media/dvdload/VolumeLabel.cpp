/*
 * Finds a name for a DVD source: a folder gives its own name, a drive or image the volume
 * identifier that libdvdread reads from it. A source that cannot be opened gives an empty string.
 */
#include "media/dvdload/VolumeLabel.h"

#include "media/dvd/DvdReadLock.h"
#include "media/dvd/DvdTitleStream.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <dvdread/dvd_reader.h>

#include <sys/stat.h>

namespace ferrowind {
namespace {

void quietLogger(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuietLogger{&quietLogger};

// The field may fill its buffer without a closing zero, so the length is bounded by size.
QString trimmedText(const char* text, int size) {
  return QString::fromLatin1(text, int(qstrnlen(text, size_t(size)))).trimmed();
}

}  // namespace

QString discVolumeIdentifier(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // Held until after DVDClose, so a caller must not hold it already.
  const std::lock_guard<std::mutex> hold(dvdReadLock());
  dvd_reader_t* dvd = DVDOpen2(nullptr, &kQuietLogger, name.constData());
  if (!dvd) return {};
  QString label;
  char volume[33] = {};
  unsigned char set[128] = {};
  if (DVDUDFVolumeInfo(dvd, volume, sizeof volume, set, sizeof set) == 0) label = trimmedText(volume, sizeof volume);
  // A UDF identifier of blanks only counts as missing too.
  if (label.isEmpty()) {
    char isoVolume[33] = {};
    unsigned char isoSet[128] = {};
    if (DVDISOVolumeInfo(dvd, isoVolume, sizeof isoVolume, isoSet, sizeof isoSet) == 0) {
      label = trimmedText(isoVolume, sizeof isoVolume);
    }
  }
  DVDClose(dvd);
  return label;
}

QString dvdSourceVolumeLabel(const QString& source) {
  struct stat info {};
  const QString path = dvdReaderPath(source);
  const QByteArray name = QFile::encodeName(path);
  if (stat(name.constData(), &info) != 0) return {};
  // A folder's files carry no label; its name says which disc it holds.
  if (S_ISDIR(info.st_mode)) return QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).fileName();
  if (!S_ISBLK(info.st_mode) && !S_ISREG(info.st_mode)) return {};
  return discVolumeIdentifier(path);
}

}  // namespace ferrowind
