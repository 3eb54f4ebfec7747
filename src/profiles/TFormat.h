#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// One output profile of the catalogue.
struct TFormat {
  QString Extension;          // with the dot, ".mp4"
  QString IconName;           // tile picture name
  int Category = 0;           // menu page 1..10 after renumbering
  QString Name;
  QString SizeList;           // delimited text: "320*240","Smart Fit"
  QString FrameRateList;
  QString VideoBitrateList;
  QString AudioBitrateList;
  QString SampleRateList;
  QString ChannelsList;
  QString AudioEncoderList;   // empty: the combo shows "Default"
  QString VideoEncoderList;
  int Width = 0;              // -1 keeps the source's size
  int Height = 0;
  int64_t VideoBitrate = 0;   // bits per second; -1 keeps the source's
  double FrameRate = 0;       // frames per second; -1 keeps the source's
  int64_t SampleRate = 0;     // Hz; -1 keeps the source's
  int64_t AudioBitrate = 0;   // bits per second; -1 keeps the source's
  int ChannelCount = 0;       // -1 keeps the source's
  QString AudioEncoder;
  QString VideoEncoder;
  int Norm = 0;               // 0 Auto, 1 PAL, 2 NTSC
};

}  // namespace ferrowind
