#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind {

// The optical drives as device paths ("/dev/sr0"), in the order the kernel
// lists them on the "drive name:" line of its CD-ROM information text.
QStringList parseOpticalDrives(const QString& cdromInfoText);

// The drives of this machine, read from /proc/sys/dev/cdrom/info; empty when
// that file is missing (no drive driver loaded).
QStringList opticalDrives(const QString& infoPath = QStringLiteral("/proc/sys/dev/cdrom/info"));

}  // namespace ferrowind
