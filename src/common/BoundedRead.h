#pragma once

#include <QByteArray>
#include <QIODevice>

namespace ferrowind {

// Up to `maxBytes` from the device's current position, read in modest chunks:
// QIODevice::read(maxBytes) would reserve the whole bound up front, which for
// a settings file read key by key costs more than the reading itself.
QByteArray readAtMost(QIODevice& device, qint64 maxBytes);

}  // namespace ferrowind
