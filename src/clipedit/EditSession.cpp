/*
 * Supplies the clip editor with an item's trim, length and pixel shape, and renders its preview
 * picture. The item itself holds the state: trim and crop are read from it on each call, and only
 * resetTrim writes to it. DVD titles take length and aspect from TitleInfo, files use their own
 * duration and square pixels.
 */
#include "clipedit/EditSession.h"

#include "common/Rounding.h"
#include "conversion/FrameGeometry.h"
#include "sources/TDVDItem.h"

namespace ferrowind {

WorkingTrim trimOf(const TDVDItem& item) { return WorkingTrim{item.TrimStart, item.TrimEnd}; }

int64_t editorLengthOf(const TDVDItem& item, bool dvdMode) {
  if (dvdMode) return roundToInt64(item.TitleInfo.TitleSeconds * 1000000.0);
  return item.DurationMicros;
}

double pixelAspectOf(const TDVDItem& item, bool dvdMode, int frameWidth, int frameHeight) {
  if (!dvdMode || frameWidth <= 0 || frameHeight <= 0) return 1.0;
  const FrameSize stored{frameWidth, frameHeight};
  const FrameSize shown = squarePixelFrame(stored, displayAspect(item.TitleInfo.AspectCode, QString(), stored));
  return double(shown.width) / frameWidth;
}

void resetTrim(TDVDItem& item, int64_t lengthMicros) {
  item.TrimStart = 0;
  item.TrimEnd = lengthMicros;
}

void renderPreview(ItemEffectRenderer& renderer, const EffectSettings& settings, const Frame24& workingFrame,
                   const TDVDItem& item, Frame24& edited, const SubtitleAfterCrop& subtitle) {
  if (item.CropEnabled) {
    CropFields fields;
    fields.left = item.CropSavedLeft;
    fields.top = item.CropSavedTop;
    fields.right = item.CropSavedRight;
    fields.bottom = item.CropSavedBottom;
    // The crop starts from the picture without the subtitle, which is then drawn on the result, so
    // cropping cannot cut it off. Without a crop, the working frame is rendered as it stands and
    // `subtitle` is not used.
    Frame24 cropped = cropFrame(subtitle ? *subtitle.plain : workingFrame, fields);
    if (subtitle) subtitle.draw(cropped);
    renderer.renderInto(settings, cropped.view(), edited);
    return;
  }
  // The chain reads its frame and writes only `edited`.
  const BitmapView frame{const_cast<uint8_t*>(workingFrame.bits()), workingFrame.width(), workingFrame.height(),
                         workingFrame.stride(), 3};
  renderer.renderInto(settings, frame, edited);
}

}  // namespace ferrowind
