#pragma once

#include <QString>

// Clips the player suites share, made once per build tree with the ffmpeg
// tool. Each name is one recipe:
//   "clip4s.mp4"     4 s, 320 x 240, 25 fps, 1-second key frames, stereo tone
//   "clip100s.mp4"   100 s, 160 x 120, 5 fps, with sound
//   "pal720.mp4"     2 s, 720 x 576 square pixels, 25 fps, no sound
//   "silent2s.mp4"   2 s, 320 x 240, 25 fps, no sound
//   "garbage.mp4"    bytes that are no media at all
// Returns the path; an empty text when the clip could not be made.
namespace playermedia {
QString clip(const QString& name);
}
