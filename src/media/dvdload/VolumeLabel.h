#pragma once

#include <QString>

namespace ferrowind {

// The volume identifier of a disc or disc image: its UDF volume identifier,
// else its ISO 9660 one; empty when it has neither.
QString discVolumeIdentifier(const QString& path);

// The name a DVD source gives its titles' outputs: a drive (a block device)
// or an ISO image its disc's volume identifier, a DVD folder the name of the
// folder that holds VIDEO_TS; empty when there is none.
QString dvdSourceVolumeLabel(const QString& source);

}  // namespace ferrowind
