#pragma once

#include "effects/Frame24.h"

namespace ferrowind {

struct TDVDItem;

// Where a pane draws its picture: scaled to fit, centred (pane pixels;
// right and bottom are edges).
struct PictureRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

PictureRect pictureRectInPane(int frameWidth, int frameHeight, int paneWidth, int paneHeight);

// Source pixels per pane pixel.
struct CropScales {
  double x = 0;
  double y = 0;
};
CropScales cropScales(int frameWidth, int frameHeight, const PictureRect& picture);

// The rubber band over the source pane, in pane pixels.
struct BandRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  friend bool operator==(const BandRect&, const BandRect&) = default;
};

BandRect bandOver(const PictureRect& picture);

// The six crop fields in source pixels: edges and the size between them.
struct CropFields {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const CropFields&, const CropFields&) = default;
};

// The crop a band stands for: its edges rounded, right and bottom limited to
// the picture, left and top counted from the picture and at least 0, then
// scaled to source pixels.
CropFields cropOfBand(const BandRect& band, const PictureRect& picture, const CropScales& scales);

// The band for typed edges (source pixels).
BandRect bandOfFields(int left, int top, int right, int bottom, const PictureRect& picture, const CropScales& scales);

// The band after a drag step, kept inside the picture: a band that fits keeps
// its size and is moved back in; one larger than the picture is cut to it.
BandRect keepBandInside(const BandRect& band, const PictureRect& picture);

// The minimum-size rules of the edge fields: an edge typed within 10 pixels
// of its opposite (or past it) goes back to 20 pixels from it; the fields'
// range then limits it to 0 ... maximum.
enum class CropEdge { Left, Top, Right, Bottom };
int edgeAfterTyping(CropEdge edge, int typed, const CropFields& fields, int maximum);

// The six fields, each of which can be typed into.
enum class CropField { Left, Top, Right, Bottom, Width, Height };

// The fields after one of them was given `typed`: an edge goes where it was
// typed, kept by the minimum-size rule and the frame; a width or height moves
// the right or bottom edge; the size fields follow the edges. The fields are
// the crop in source pixels; the band is placed from them, never they from it
// while one is edited.
CropFields cropAfterTyping(const CropFields& shown, CropField field, int typed, int frameWidth, int frameHeight);

// The whole frame as fields: no crop.
CropFields wholeFrameCrop(int frameWidth, int frameHeight);

// The item's crop as typed or dragged last (its stored edges in source
// pixels, limited to the frame), or the whole frame without a stored crop.
CropFields cropFieldsOfItem(const TDVDItem& item, int frameWidth, int frameHeight);

// The item's crop fields after a store: CropEnabled when the crop's size
// differs from the frame's; the saved edges, the shown edge fields, the
// scales and the band's edges rounded to pane pixels.
void storeCrop(TDVDItem& item, const CropFields& fields, int frameWidth, int frameHeight, const CropScales& scales,
               const BandRect& band);

// Whether the item holds a stored crop (no crop was stored while its saved
// left equals its right or its top its bottom).
bool hasStoredCrop(const TDVDItem& item);

// The crop step of the preview: the rectangle (L, T) - (R, B) of the frame,
// limited to it; a size that is not positive gives a 1 x 1 picture.
Frame24 cropFrame(const Frame24& frame, const CropFields& fields);

}  // namespace ferrowind
