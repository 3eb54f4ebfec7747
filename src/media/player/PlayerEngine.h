#pragma once

#include <QString>

namespace ferrowind::media {

// The player's engine: a libmpv handle can be created and initialised.
// Loading again after success is a no-op that reports true.
bool loadPlayerEngine(QString* errorText = nullptr);
bool playerEngineLoaded();

}  // namespace ferrowind::media
