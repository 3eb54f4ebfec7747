#pragma once

#include <QString>

namespace ferrowind {

// The volume identifier of a disc or disc image: its UDF volume identifier,
// else its ISO 9660 one; empty when it has neither.
QString discVolumeIdentifier(const QString& path);

// The volume label of a DVD source as loading names titles after it: a drive
// (a block device) gives its disc's identifier; a DVD folder or an ISO file
// gives an empty label.
QString dvdSourceVolumeLabel(const QString& source);

}  // namespace ferrowind
