#pragma once

#include "conversion/ContainerRules.h"
#include "conversion/FrameSize.h"

#include <QString>
#include <QStringList>

namespace ferrowind {

// Crop edges in source pixels: right and bottom are edges, not margins.
struct CropEdges {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// An enabled crop changes the picture only when it cuts something off.
bool cropCutsPicture(bool cropEnabled, const CropEdges& crop, FrameSize source);

// The source's display aspect: a DVD title's 4:3 or 16:9, else the aspect text
// read as a number, else the picture's own width / height.
double displayAspect(int titleAspectCode, const QString& sourceAspectText, FrameSize picture);

// The frame a picture fills when shown with square pixels: its own height and
// the even width its display aspect gives; the picture itself when its pixels
// are square already.
FrameSize squarePixelFrame(FrameSize picture, double displayAspect);

// Everything the crop, the bars, the scale and the aspect word depend on.
struct FrameRequest {
  FrameSize source;
  bool cropEnabled = false;
  CropEdges crop;
  int titleAspectCode = 0;   // DVD_ASPECT_* of a title; file items carry "unknown"
  QString sourceAspectText;
  QString aspectText;        // the chosen aspect, or the source's
  FrameSize output;          // the item's output size
  FrameSize scale;           // the size asked so far (output size or container frame)
  FrameSize target;          // the frame the bars are worked out for
  FrameSize norm;            // a -target preset's norm frame
  bool fixedFrame = false;   // a -target preset decides the frame
  bool forceScale = false;
  bool alwaysLetterbox = false;
  bool hasVideo = true;
  // A disc standard's frame is shown at one of its own display aspects.
  DiscAspect discAspect = DiscAspect::None;
};

struct FrameShape {
  QStringList filters;  // crop, bars and scale, in chain order
  QString aspect;       // the -aspect value; empty for none
};

// The display aspect ("4:3" or "16:9") a disc standard shows a picture of
// this display aspect at: 16:9 for pictures nearer to it than to 4:3, where
// the standard allows it.
QString discDisplayAspect(DiscAspect allowed, double pictureAspect);

// Crops, letterboxes (black bars that keep the picture's shape inside the
// target frame) and scales. A -target preset without a norm frame keeps the
// preset's own size: no bars and no scale.
FrameShape shapeFrame(const FrameRequest& request);

}  // namespace ferrowind
