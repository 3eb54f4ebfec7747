#pragma once

#include <cstdint>

namespace ferrowind {

// The editor's 703-pixel time line: where the start and end markers, the
// kept-span bar and the play-progress bar lie for a source of a given length,
// and the times the markers' places stand for. Places are the controls' left
// edges in window pixels.
class TimeLine {
 public:
  static constexpr int kPixels = 703;
  static constexpr int kStartOrigin = 11;   // start marker's left at time 0
  static constexpr int kEndOrigin = 22;     // end marker's left at time 0
  static constexpr int kEndMarkerLimit = 723;  // the end marker stays left of this
  static constexpr int kMarkerGap = 10;

  explicit TimeLine(int64_t lengthMicros) : m_lengthMicros(lengthMicros) {}

  int64_t lengthMicros() const { return m_lengthMicros; }
  double microsPerPixel() const { return double(m_lengthMicros) / kPixels; }

  // Pixels from the line's origin for a time (Round(t / p)); 0 for an empty line.
  int64_t pixelsOf(int64_t micros) const;

  int startMarkerLeft(int64_t startMicros) const;
  int endMarkerLeft(int64_t endMicros) const;
  // A marker's left as a time: Round((x - 11) x p) for both markers, so a
  // dragged end marker stands 11 pixels' worth later than its placement.
  int64_t timeAtMarker(int markerLeft) const;

  // The play-progress bar's width for a playing position.
  int progressWidth(int64_t positionMicros, int64_t workingStartMicros) const;

  // The seek-done rule: the picture the prober landed on lies within five
  // pixels of the target.
  bool closeEnough(int64_t positionMicros, int64_t targetMicros) const;

 private:
  int64_t m_lengthMicros;
};

struct SpanBar {
  int left = 0;
  int width = 0;
};
// The kept-span bar between the two markers.
SpanBar spanBarBetween(int startMarkerLeft, int endMarkerLeft);
// The play-progress bar's left: just right of the start marker.
int progressBarLeft(int startMarkerLeft);

// One drag step of a marker by `deltaX` pixels, given the other marker's
// left. The start marker moves only while the new left is right of 10 and it
// is more than 10 pixels left of the end marker, and never ends closer than
// 11 pixels to it; the end marker moves only while the new left is left of
// 723 and it is more than 10 pixels right of the start marker, and never ends
// closer than 11 pixels to it.
int dragStartMarker(int startLeft, int deltaX, int endLeft);
int dragEndMarker(int endLeft, int deltaX, int startLeft);

// Where a shown source's frame is taken when the working start is 0: 0.2 s in,
// while the item keeps 0.
inline constexpr int64_t kFirstShownMicros = 200000;
inline int64_t shownStartMicros(int64_t workingStartMicros) {
  return workingStartMicros == 0 ? kFirstShownMicros : workingStartMicros;
}

}  // namespace ferrowind
