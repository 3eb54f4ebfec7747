#include "conversion/FrameGeometry.h"

#include "common/DVDTitleInfo.h"
#include "common/NumberText.h"
#include "common/Rounding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ferrowind {
namespace {

int64_t half(int64_t x) { return x / 2; }
// Rounds toward zero to an even number: 121 gives 120. A negative input never turns positive, so
// letterbox can still recognise it as "no bars".
int64_t even(int64_t x) { return 2 * half(x); }

// |x| for a rounded value that may stand for an undefined result (INT64_MIN).
int64_t magnitude(int64_t x) { return x == INT64_MIN ? 0 : std::llabs(x); }

QString padFilter(int64_t width, int64_t height, int64_t left, int64_t top) {
  return QStringLiteral("pad=%1:%2:%3:%4:black").arg(width).arg(height).arg(left).arg(top);
}
QString sideBars(int64_t j, FrameSize picture) {
  return padFilter(picture.width + 2 * j, picture.height, j, 0);
}
QString topBottomBars(int64_t j, FrameSize picture) {
  return padFilter(picture.width, picture.height + 2 * j, 0, j);
}

// The ratio a DVD title's aspect name shows: "TV(4:3)" and "HDTV(16:9)".
QString titleAspectRatio(int aspectCode) {
  if (aspectCode == DVD_ASPECT_4_3) return QStringLiteral("4:3");
  if (aspectCode == DVD_ASPECT_16_9) return QStringLiteral("16:9");
  return QString();
}

struct Bars {
  QString filter;  // empty when no bar is needed
  QString aspect;
};

// `picture` is the source after the crop. Bars are added in source pixels; the
// padded picture is scaled to the target afterwards.
Bars letterbox(const FrameRequest& r, FrameSize picture) {
  const int sw = picture.width;
  const int sh = picture.height;
  const double tar = double(r.target.width) / double(r.target.height);
  const double dar = displayAspect(r.titleAspectCode, r.sourceAspectText, picture);
  int64_t j = 0;
  Bars bars;
  bars.aspect = numberToText(tar);
  if (r.fixedFrame && r.cropEnabled) {
    // Only the -target presets fix the frame, and their own aspect stands.
    bars.aspect.clear();
    if (sw < sh) {
      j = even(half(magnitude(roundToInt64(sh * dar / tar - sw))));
      bars.filter = sideBars(j, picture);
    } else {
      j = even(half(magnitude(roundToInt64(sw / dar * tar - sh))));
      bars.filter = topBottomBars(j, picture);
    }
  } else if (r.fixedFrame) {
    // Bars are sized as rows added to the norm frame. With norm and target 720x576 and a 16:9
    // source, wPrime is 1024, hPrime 576 and rows 819; half of the 243 extra rows is 121, made
    // even 120, so the pad is 720x816.
    const double nh = r.norm.height;
    const double wPrime = roundHalfEven(nh * dar);
    const double hPrime = roundHalfEven(nh / (wPrime / dar) * nh);
    const int64_t rows = roundToInt64(hPrime / (nh / (wPrime / tar)));
    j = even(half(rows - r.norm.height));
    // The pad works on the norm frame, so the picture is brought to it first;
    // a larger source would otherwise not fit inside the pad.
    if (j > 0) {
      bars.filter = QStringLiteral("scale=%1:%2,").arg(r.norm.width).arg(r.norm.height) +
                    topBottomBars(j, r.norm);
    }
  } else if (sw > sh) {
    // A picture that would be too tall at the target's full width needs side bars. 640x480 at 4:3
    // into 1280x720 gives 960 > 720, so j is half of 853 - 640, 106. 1920x1080 into 640x480 gives
    // 360 and takes the other branch with j = 180.
    if (roundToInt64(r.target.width / dar) > r.target.height) {
      j = even(half(roundToInt64(sw / dar * tar) - sw));
      bars.filter = sideBars(j, picture);
    } else {
      j = even(half(roundToInt64(sh * dar / tar) - sh));
      bars.filter = topBottomBars(j, picture);
    }
  } else {
    // With square pixels and no crop k is 1: 720x1280 into a 16:9 target gives j = 778 and a pad
    // 2276 wide.
    const double k = dar - double(r.source.width) / double(r.source.height) + 1;
    j = even(roundToInt64((tar * sh - k * sw) / k / 2));
    bars.filter = sideBars(j, picture);
  }
  // A zero or negative j means there is no room to fill. The aspect is kept, since the picture is
  // still scaled to the target.
  if (j <= 0) bars.filter.clear();
  return bars;
}

// The encoder reads a decimal display aspect as the nearest fraction of terms
// up to 255; a frame whose own shape needs larger terms (854 x 480 is 427:240)
// would get pixels a hair off square. Such a frame is marked square instead.
bool squarePixelsNeedMark(FrameSize frame) {
  int64_t a = frame.width, b = frame.height;
  while (b != 0) {
    const int64_t t = a % b;
    a = b;
    b = t;
  }
  return a > 0 && (frame.width / a > 255 || frame.height / a > 255);
}

// Halfway between 4:3 and 16:9, compared as the ratio of the two.
constexpr double kWideFrom = 1.54;

// A disc frame: the picture scaled into the norm frame, keeping its shape as
// shown at the disc's display aspect, and black bars for the rest.
FrameShape discFrame(const FrameRequest& r, FrameSize picture, QStringList filters) {
  FrameShape shape;
  // The cropped picture keeps the source's pixel shape.
  const double sourceAspect = displayAspect(r.titleAspectCode, r.sourceAspectText, r.source);
  const double pixelAspect = sourceAspect * double(r.source.height) / double(r.source.width);
  const double pictureAspect = pixelAspect * double(picture.width) / double(picture.height);
  shape.aspect = discDisplayAspect(r.discAspect, pictureAspect);
  const double shown = shape.aspect == QLatin1String("16:9") ? 16.0 / 9.0 : 4.0 / 3.0;
  const FrameSize frame = r.norm;
  FrameSize fitted = frame;
  if (!(std::abs(pictureAspect - shown) < 0.01 * shown) && std::isfinite(pictureAspect) && pictureAspect > 0) {
    if (pictureAspect > shown) {
      fitted.height = int(even(roundToInt64(frame.height * shown / pictureAspect)));
    } else {
      fitted.width = int(even(roundToInt64(frame.width * pictureAspect / shown)));
    }
  }
  filters << QStringLiteral("scale=%1:%2").arg(fitted.width).arg(fitted.height);
  if (fitted != frame) {
    filters << padFilter(frame.width, frame.height, even(half(frame.width - fitted.width)),
                         even(half(frame.height - fitted.height)));
  }
  shape.filters = filters;
  return shape;
}

}  // namespace

QString discDisplayAspect(DiscAspect allowed, double pictureAspect) {
  if (allowed == DiscAspect::StandardOrWide && pictureAspect >= kWideFrom) return QStringLiteral("16:9");
  return QStringLiteral("4:3");
}

bool cropCutsPicture(bool cropEnabled, const CropEdges& crop, FrameSize source) {
  return cropEnabled &&
         (crop.top > 0 || crop.bottom < source.height || crop.left > 0 || crop.right < source.width);
}

double displayAspect(int titleAspectCode, const QString& sourceAspectText, FrameSize picture) {
  if (titleAspectCode == DVD_ASPECT_4_3) return 4.0 / 3.0;
  if (titleAspectCode == DVD_ASPECT_16_9) return 16.0 / 9.0;
  double value = 0;
  if (parseLeadingNumber(sourceAspectText, &value) && value != 0) return value;
  // The division is done in doubles, so a zero height gives infinity or NaN, which
  // squarePixelFrame rejects.
  return double(picture.width) / double(picture.height);
}

FrameSize squarePixelFrame(FrameSize picture, double displayAspect) {
  // The negated comparison also catches NaN, which a plain "<= 0" would let through.
  if (!picture.isSet() || !(displayAspect > 0) || !std::isfinite(displayAspect)) return picture;
  const double width = picture.height * displayAspect;
  // Tested before the width is made even, so 853x480 at 16:9 (853.33) keeps its odd width, while
  // 720x576 at 16:9 becomes 1024x576.
  if (std::abs(width - picture.width) < 1) return picture;
  return {int(even(roundToInt64(width))), picture.height};
}

FrameShape shapeFrame(const FrameRequest& r) {
  FrameShape shape;
  shape.aspect = r.aspectText;
  FrameSize picture = r.source;
  FrameSize scale = r.scale;
  bool forceScale = r.forceScale;

  if (cropCutsPicture(r.cropEnabled, r.crop, r.source)) {
    picture = {r.crop.right - r.crop.left, r.crop.bottom - r.crop.top};
    shape.filters << QStringLiteral("crop=%1:%2:%3:%4")
                         .arg(picture.width)
                         .arg(picture.height)
                         .arg(r.crop.left)
                         .arg(r.crop.top);
    forceScale = true;
  }

  if (r.hasVideo && r.discAspect != DiscAspect::None && r.norm.isSet()) {
    return discFrame(r, picture, shape.filters);
  }
  if (r.hasVideo && r.fixedFrame && r.norm.width == 0) {
    scale = {};
  } else if (r.hasVideo && (picture != r.target || forceScale || r.alwaysLetterbox)) {
    const Bars bars = letterbox(r, picture);
    if (!bars.filter.isEmpty()) shape.filters << bars.filter;
    shape.aspect = bars.aspect;
    if (r.target.isSet()) scale = r.target;
  }

  const QString titleRatio = titleAspectRatio(r.titleAspectCode);
  if (!titleRatio.isEmpty() && !r.cropEnabled && r.output == r.source) shape.aspect = titleRatio;

  if (scale.isSet()) shape.filters << QStringLiteral("scale=%1:%2").arg(scale.width).arg(scale.height);
  if (scale.isSet() && squarePixelsNeedMark(scale) &&
      shape.aspect == numberToText(double(scale.width) / double(scale.height))) {
    shape.aspect.clear();
    shape.filters << QStringLiteral("setsar=1");
  }
  return shape;
}

}  // namespace ferrowind
