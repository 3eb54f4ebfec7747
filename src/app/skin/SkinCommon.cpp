/*
 * Supplies the shared text font, sized in pixels so that captions fit layouts given in fixed pixel
 * coordinates.
 */
#include "app/skin/Palette.h"
#include "app/skin/SkinArt.h"

namespace ferrowind::skin {

QFont skinFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QColor disabledCaptionColor() { return palette::kDisabled; }

}  // namespace ferrowind::skin
