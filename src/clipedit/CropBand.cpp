/*
 * Converts between a crop rectangle drawn over a scaled picture in a pane and the same crop in
 * source pixels, and applies that crop to items and frames. A frame is first fitted into the pane,
 * which yields the picture rectangle and from it the scales. Dragging goes from band to fields,
 * typing from fields back to band, both through the same rectangle and scales, so these must
 * belong to the same frame and pane. The result is stored in a TDVDItem, read back from it, or cut
 * out of a Frame24.
 */
#include "clipedit/CropBand.h"

#include "common/Rounding.h"
#include "sources/TDVDItem.h"

#include <algorithm>
#include <cstring>

namespace ferrowind {

// A 720 x 576 frame in a 400 x 300 pane gets scale 0.5208, the smaller ratio, and so a 375 x 300
// picture at left 12, leaving the odd spare pixel on the right. A size of zero or less gives an
// empty rectangle, which cropScales turns into zero scales.
PictureRect pictureRectInPane(int frameWidth, int frameHeight, int paneWidth, int paneHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || paneWidth <= 0 || paneHeight <= 0) return {};
  const double scale = std::min(double(paneWidth) / frameWidth, double(paneHeight) / frameHeight);
  // The lower limit keeps a very flat or narrow picture at least one pixel thick: 1000 x 1 in a
  // 100 x 100 pane would otherwise round to height 0.
  const int width = std::clamp(int(roundToInt64(frameWidth * scale)), 1, paneWidth);
  const int height = std::clamp(int(roundToInt64(frameHeight * scale)), 1, paneHeight);
  const int left = (paneWidth - width) / 2;
  const int top = (paneHeight - height) / 2;
  return PictureRect{left, top, left + width, top + height};
}

CropScales cropScales(int frameWidth, int frameHeight, const PictureRect& picture) {
  if (picture.width() <= 0 || picture.height() <= 0) return {};
  return CropScales{double(frameWidth) / picture.width(), double(frameHeight) / picture.height()};
}

BandRect bandOver(const PictureRect& picture) {
  return BandRect{double(picture.left), double(picture.top), double(picture.right), double(picture.bottom)};
}

// With the picture at left 12 and a scale of 1.92, band edges 112 and 262 become 100 and 250 in
// the picture, then 192 and 480 in the source, a width of 288.
CropFields cropOfBand(const BandRect& band, const PictureRect& picture, const CropScales& scales) {
  int64_t l = roundToInt64(band.left);
  int64_t t = roundToInt64(band.top);
  int64_t r = std::min<int64_t>(roundToInt64(band.right), picture.right);
  int64_t b = std::min<int64_t>(roundToInt64(band.bottom), picture.bottom);
  l = std::max<int64_t>(l - picture.left, 0);
  r -= picture.left;
  t = std::max<int64_t>(t - picture.top, 0);
  b -= picture.top;
  CropFields fields;
  fields.left = int(roundToInt64(double(l) * scales.x));
  fields.right = int(roundToInt64(double(r) * scales.x));
  fields.top = int(roundToInt64(double(t) * scales.y));
  fields.bottom = int(roundToInt64(double(b) * scales.y));
  // Taken from the rounded edges, not scaled separately, so the size always equals the distance
  // between the edges.
  fields.width = fields.right - fields.left;
  fields.height = fields.bottom - fields.top;
  return fields;
}

// The reverse of cropOfBand, left unrounded: source edge 192 at scale 1.92 and picture left 12
// gives 112. Zero scales, as an empty picture gives, would divide by zero, so the band then covers
// the picture.
BandRect bandOfFields(int left, int top, int right, int bottom, const PictureRect& picture, const CropScales& scales) {
  if (scales.x <= 0 || scales.y <= 0) return bandOver(picture);
  return BandRect{left / scales.x + picture.left, top / scales.y + picture.top, right / scales.x + picture.left,
                  bottom / scales.y + picture.top};
}

namespace {

void keepSpanInside(double& low, double& high, double lowLimit, double highLimit) {
  const double size = high - low;
  // A span too large to fit is cut, not moved, so an edge already inside stays put: 50 to 500
  // within 12 to 387 becomes 50 to 387.
  if (size >= highLimit - lowLimit) {
    low = std::max(low, lowLimit);
    high = std::min(high, highLimit);
    return;
  }
  // A span that fits is shifted whole: -5 to 95 within 12 to 387 becomes 12 to 112.
  if (low < lowLimit) {
    low = lowLimit;
    high = lowLimit + size;
  } else if (high > highLimit) {
    high = highLimit;
    low = highLimit - size;
  }
}

}  // namespace

BandRect keepBandInside(const BandRect& band, const PictureRect& picture) {
  BandRect kept = band;
  keepSpanInside(kept.left, kept.right, picture.left, picture.right);
  keepSpanInside(kept.top, kept.bottom, picture.top, picture.bottom);
  return kept;
}

int edgeAfterTyping(CropEdge edge, int typed, const CropFields& fields, int maximum) {
  int value = typed;
  switch (edge) {
    case CropEdge::Left:
      // A gap of exactly 10 is already too small: with right at 200, a left of 189 stays, but 190
      // goes back to 180.
      if (fields.right - 10 <= value) value = fields.right - 20;
      break;
    case CropEdge::Top:
      if (fields.bottom - 10 <= value) value = fields.bottom - 20;
      break;
    case CropEdge::Right:
      if (fields.left + 10 >= value) value = fields.left + 20;
      break;
    case CropEdge::Bottom:
      if (fields.top + 10 >= value) value = fields.top + 20;
      break;
  }
  // The range is applied last and wins over the 20-pixel gap. The inner max keeps the upper bound
  // from falling below 0, which std::clamp requires.
  return std::clamp(value, 0, std::max(maximum, 0));
}

CropFields cropAfterTyping(const CropFields& shown, CropField field, int typed, int frameWidth, int frameHeight) {
  CropFields f = shown;
  switch (field) {
    case CropField::Left:
      f.left = edgeAfterTyping(CropEdge::Left, typed, f, frameWidth);
      break;
    case CropField::Top:
      f.top = edgeAfterTyping(CropEdge::Top, typed, f, frameHeight);
      break;
    case CropField::Right:
      f.right = edgeAfterTyping(CropEdge::Right, typed, f, frameWidth);
      break;
    case CropField::Bottom:
      f.bottom = edgeAfterTyping(CropEdge::Bottom, typed, f, frameHeight);
      break;
    case CropField::Width:
      // A typed width is tried as a right edge, so the minimum applies to it too: left 100 and
      // width 5 try 105, which becomes 120, and the width reads 20.
      f.right = edgeAfterTyping(CropEdge::Right, f.left + typed, f, frameWidth);
      break;
    case CropField::Height:
      f.bottom = edgeAfterTyping(CropEdge::Bottom, f.top + typed, f, frameHeight);
      break;
  }
  f.width = f.right - f.left;
  f.height = f.bottom - f.top;
  return f;
}

CropFields wholeFrameCrop(int frameWidth, int frameHeight) {
  return CropFields{0, 0, frameWidth, frameHeight, frameWidth, frameHeight};
}

CropFields cropFieldsOfItem(const TDVDItem& item, int frameWidth, int frameHeight) {
  if (!hasStoredCrop(item)) return wholeFrameCrop(frameWidth, frameHeight);
  CropFields f;
  f.left = std::clamp(item.CropLeft, 0, frameWidth);
  // Limited from f.left upwards, so the left edge must be settled first; stored edges that cross
  // give width 0, not a negative one.
  f.right = std::clamp(item.CropRight, f.left, frameWidth);
  f.top = std::clamp(item.CropTop, 0, frameHeight);
  f.bottom = std::clamp(item.CropBottom, f.top, frameHeight);
  f.width = f.right - f.left;
  f.height = f.bottom - f.top;
  return f;
}

void storeCrop(TDVDItem& item, const CropFields& fields, int frameWidth, int frameHeight, const CropScales& scales,
               const BandRect& band) {
  item.CropEnabled = frameWidth != fields.width || frameHeight != fields.height;
  item.CropScaleX = scales.x;
  item.CropScaleY = scales.y;
  // The same edges go into two sets of fields and must stay equal: hasStoredCrop and renderPreview
  // read the saved set, cropFieldsOfItem takes its edges from the other.
  item.CropSavedLeft = fields.left;
  item.CropSavedRight = fields.right;
  item.CropSavedTop = fields.top;
  item.CropSavedBottom = fields.bottom;
  item.CropLeft = fields.left;
  item.CropRight = fields.right;
  item.CropTop = fields.top;
  item.CropBottom = fields.bottom;
  item.CropViewLeft = int(roundToInt64(band.left));
  item.CropViewTop = int(roundToInt64(band.top));
  item.CropViewRight = int(roundToInt64(band.right));
  item.CropViewBottom = int(roundToInt64(band.bottom));
}

bool hasStoredCrop(const TDVDItem& item) {
  return item.CropSavedLeft != item.CropSavedRight && item.CropSavedTop != item.CropSavedBottom;
}

Frame24 cropFrame(const Frame24& frame, const CropFields& fields) {
  const int left = std::clamp(fields.left, 0, frame.width());
  const int top = std::clamp(fields.top, 0, frame.height());
  const int right = std::clamp(fields.right, 0, frame.width());
  const int bottom = std::clamp(fields.bottom, 0, frame.height());
  if (right - left <= 0 || bottom - top <= 0) return Frame24(1, 1);
  Frame24 cropped(right - left, bottom - top);
  for (int y = top; y < bottom; ++y) {
    // Copied row by row, 3 bytes a pixel, because the source rows are wider than the cropped ones
    // whenever the crop is narrower than the frame.
    std::memcpy(cropped.row(y - top), frame.pixel(left, y), size_t(right - left) * 3);
  }
  return cropped;
}

}  // namespace ferrowind
