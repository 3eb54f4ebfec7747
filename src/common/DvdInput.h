#pragma once

#include <QString>

namespace ferrowind {

// One DVD title with its chapter range and stream choices, as the input text
// "opendvd:SOURCE|Title=..,FromChapter=..,ToChapter=..,AudioID=..,SubtitleID=..,
// AudioChannels=..,Deinterlace=.." names it.
struct DvdInput {
  QString source;         // drive device, DVD folder (trailing "/") or ISO image
  int title = 0;          // from 1
  int fromChapter = 0;    // from 1
  int toChapter = 0;
  int audioId = 0;        // stream ID of the audio table; 0 = no sound
  int subtitleId = 0;     // stream ID of the subtitle table; 0 = none
  int audioChannels = 0;  // channels the sound is delivered with
  bool deinterlace = false;
  int angle = 1;          // from 1; written as ",Angle=N" only past the first
  bool operator==(const DvdInput&) const = default;
};

}  // namespace ferrowind
