#pragma once

#include <QString>

// Sources with several sound and subtitle tracks and chapters, made once per
// build tree with the ffmpeg tool. Each name is one recipe:
//   "three-languages.mkv"  6 s, 320 x 240, 25 fps H.264 test pattern; sound
//                          tracks 1 "eng" 440 Hz stereo titled "English",
//                          2 "fra" 660 Hz stereo titled "French", 3 "deu"
//                          880 Hz mono; subtitle tracks 1 SRT "eng" (forced),
//                          2 ASS "fra"; chapters "One" 0-2 s, "Two" 2-4 s,
//                          "Three" 4-6 s
//   "three-languages.mp4"  the same picture and sound with the English
//                          subtitles as mov_text and the chapters
//   "captions.srt"         the English subtitles: "HELLO WORLD" from 0.5 to
//                          2.5 s, "SECOND LINE" from 3 to 5.5 s
//   "styled-ass.mkv"       2 s, 320 x 240 H.264 test pattern with one ASS track:
//                          "STYLED" in yellow 36-point bold at the top from
//                          0.5 to 1.5 s, by a style of its own
//   "vobsub.mkv"           3 s, 720 x 480 MPEG-2 test pattern with one VobSub
//                          track made by spumux: a white 160 x 32 box at
//                          (100, 400) from 0.5 to 1.5 s, and one marked
//                          forced at (400, 400) from 2 to 2.6 s
// Returns the path; an empty text when it could not be made.
namespace trackmedia {

QString clip(const QString& name);

}  // namespace trackmedia
