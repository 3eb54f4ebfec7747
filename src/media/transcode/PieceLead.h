#pragma once

#include <QString>

#include <cstdint>

namespace ferrowind {

// Copies an encoded piece without the lead pictures its encoder saw first:
// every packet shown before `inpointMicros` goes, the rest keep their bytes
// and are shifted to start there. The piece's first own picture is a key
// picture that no later one looks past, so nothing left refers to a packet
// that went. False with an error text when the file does not read or write.
bool dropLeadPictures(const QString& from, const QString& to, int64_t inpointMicros, QString* errorText);

}  // namespace ferrowind
