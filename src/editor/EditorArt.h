#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace ferrowind::editorart {

// The editor's background, 750 x 608, with its caption.
QPixmap background(const QSize& size);
// A marker of the time line, 12 x 17 per frame, four frames.
enum class Marker { Start, End };
QPixmap markerStrip(Marker marker);
// The three 99-pixel frames (normal, hover, active) of a mode button, 297 x 46.
QPixmap modeButtonFrames(const QString& caption);
// One 99 x 46 frame of those.
enum class ModeFrame { Normal = 0, Hover = 1, Active = 2 };
QPixmap modeFrame(const QPixmap& frames, ModeFrame frame);
// A flip toggle's glyph.
QPixmap flipGlyph(bool vertical);

}  // namespace ferrowind::editorart
