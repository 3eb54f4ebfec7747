#pragma once

#include <QString>

namespace ferrowind {

struct TDVDItem;

// The three-letter ISO 639-2 code (terminology form, as MP4 and Matroska
// store it) of a two-letter ISO 639-1 code as DVDs give languages; empty for
// an unknown code.
QString iso639Alpha3(const QString& alpha2);

// The language of a title item's chosen audio stream as a three-letter code;
// empty when no stream is chosen or its language is unknown.
QString chosenAudioLanguage(const TDVDItem& item);

}  // namespace ferrowind
