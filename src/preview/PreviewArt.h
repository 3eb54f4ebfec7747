#pragma once

#include <QPixmap>
#include <QSize>

namespace ferrowind::skin {

enum class PreviewIcon { Play, Pause, Stop, Snapshot, MenuArrow, Sound, Muted };

// A four-frame image button strip (normal, hover, pressed, disabled) with the
// icon drawn on a round-cornered face.
QPixmap previewButtonStrip(PreviewIcon icon, const QSize& frameSize);

}  // namespace ferrowind::skin
