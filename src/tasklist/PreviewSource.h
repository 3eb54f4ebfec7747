#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// What the preview player is to open next, kept by the main window until the
// player itself exists to read it: the source Play opens, the stored length
// and the total-time label, and the Play/Pause buttons' state.
struct PreviewSource {
  QString PendingSource;          // a file path or a title's "opendvd:" input
  int64_t storedLengthMicros = 0;
  QString totalTimeText = QStringLiteral("00:00:00");
  bool playEnabled = false;
  bool pauseVisible = false;
};

}  // namespace ferrowind
