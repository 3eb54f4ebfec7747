/*
 * Copies a profile's output settings into an item field by field; the index is stored as given, so
 * the caller must pass the one that belongs to this profile.
 */
#include "profiles/ProfileApply.h"

namespace ferrowind {

void applyProfileToNewItem(TDVDItem& item, const TFormat& profile, int profileIndex) {
  item.ProfileIndex = profileIndex;
  item.ProfileName = profile.Name;
  item.Extension = profile.Extension;
  item.OutputWidth = profile.Width;
  item.OutputHeight = profile.Height;
  item.VideoBitrate = profile.VideoBitrate;
  item.FrameRate = profile.FrameRate;
  item.SampleRate = profile.SampleRate;
  item.AudioBitrate = profile.AudioBitrate;
  item.ChannelCount = profile.ChannelCount;
  item.AudioEncoder = profile.AudioEncoder;
  item.VideoEncoder = profile.VideoEncoder;
}

}  // namespace ferrowind
