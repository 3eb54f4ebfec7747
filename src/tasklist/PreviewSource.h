#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// What the preview takes from the current row: the source Play opens, the
// stored length and the total-time label, and the Play/Pause buttons' state.
struct PreviewSource {
  QString PendingSource;          // a file path or a title's "opendvd:" input
  int64_t storedLengthMicros = 0;
  QString totalTimeText = QStringLiteral("00:00:00");
  bool playEnabled = false;
  bool pauseVisible = false;
};

}  // namespace ferrowind
