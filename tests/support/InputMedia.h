#pragma once

#include <QByteArray>
#include <QString>

// Sources of the kinds users bring, made once per build tree with the ffmpeg
// tool. Each name is one recipe:
//   "offset-h264.ts"   6 s, 320 x 240, 25 fps, H.264 whose only key picture is
//                      the first, AAC stereo; its timestamps start near 1.4 s.
//                      Each picture is the test pattern 9 levels brighter
//                      than the one before (wrapping).
//   "offset-mpeg2.ts"  the same picture as MPEG-2 with a key picture every
//                      12, MP2 sound
//   "stored.mp4"       1 s, 320 x 240, 25 fps H.264 test pattern, no sound
//   "turned-90.mp4", "turned-180.mp4", "turned-270.mp4"
//                      "stored.mp4" with a display matrix that shows it
//                      turned that many degrees clockwise
//   "faststart-6s.mp4"    6 s, 320 x 240, 25 fps, a key picture every second, no
//                      sound, its index at the front
//   "cut-30.mp4"       the first 30 % of "faststart-6s.mp4": a whole index, the
//                      data of its first seconds
//   "cut-before-picture.mp4"  "faststart-6s.mp4" cut 16 bytes into its data
//   "hevc10.mp4"       1 s, 320 x 240, 25 fps HEVC Main 10, no sound
//   "hevc10-pq.mp4"    the same, flagged BT.2020 with the PQ transfer
// Returns the path; an empty text when the clip could not be made.
namespace inputmedia {

QString clip(const QString& name);

// The clockwise turn that shows "turned-N.mp4" upright; 0 for other names.
int turnOf(const QString& name);

// A picture as the ffmpeg tool decodes it from the input's start (upright,
// as the tool turns pictures), the first at or after `seconds`, passed
// through `filters` when given: packed BGR rows of width x height; empty when
// the tool gives no picture of that size.
QByteArray toolPicture(const QString& file, double seconds, int width, int height, const QString& filters = {});

// The mean absolute difference of two packed BGR pictures of one size; -1
// when their sizes differ or they are empty.
double meanDifference(const QByteArray& a, const QByteArray& b);

// The mean of every byte of a packed picture; -1 when it is empty.
double meanLevel(const QByteArray& picture);

}  // namespace inputmedia
