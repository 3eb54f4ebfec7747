#pragma once

#include "clipedit/CropBand.h"

#include <QObject>

class QPushButton;
class QSpinBox;
class QWidget;

namespace ferrowind {

class CropBandLayer;
struct EditedItem;

// The editor's crop: the band over the source pane and the six fields under
// the time line. The fields are the crop in source pixels and the item stores
// what they show; the band is placed from them, and only a drag of the band
// writes them.
class CropControls : public QObject {
  Q_OBJECT
 public:
  CropControls(EditedItem& edited, QWidget* window, QWidget* sourcePane, const QRect& panelPlace);

  CropBandLayer* cropBand = nullptr;
  QWidget* cropPanel = nullptr;
  QSpinBox* NEdit1 = nullptr;   // Left
  QSpinBox* NEdit2 = nullptr;   // Right
  QSpinBox* NEdit3 = nullptr;   // Top
  QSpinBox* NEdit4 = nullptr;   // Bottom
  QSpinBox* nedit_x = nullptr;  // Width
  QSpinBox* nedit_y = nullptr;  // Height
  QPushButton* bsSkinButton6 = nullptr;  // Restore

  // For the working frame in the source pane: the fields' maxima, the
  // picture rectangle and the scales; the item's crop (or the whole frame)
  // into the fields and the band.
  void place(bool fromItem);
  // Crop mode: the band shows and takes the mouse.
  void setActive(bool active);
  const CropFields& shown() const { return m_shown; }

 signals:
  // The crop changed: the edited pane shows it.
  void cropChanged();

 private:
  BandRect bandOf(const CropFields& fields) const;
  void write(const CropFields& fields);
  // The fields and band shown, stored in the item when the crop changed.
  void apply(const CropFields& fields, const BandRect& band);
  void typed(CropField field, int value);

  EditedItem& m_edited;
  PictureRect m_picture;
  CropScales m_scales;
  CropFields m_shown;
  bool m_suppress = false;
};

}  // namespace ferrowind
