/*
 * Keeps one crop in step in three places: the band over the source picture, the six number fields
 * and the edited item. A band drag, an entered number and Restore all end in apply(), which stores
 * a changed crop, rewrites the fields and emits cropChanged(). place() goes the other way and
 * fills fields and band from the item or the whole frame, without storing or signalling. It has to
 * run again for a new working frame, because the other paths use the maxima, m_picture and
 * m_scales it sets.
 */
#include "editor/CropControls.h"

#include "media/editmedia/EditorFrameSource.h"
#include "editor/CropBandLayer.h"
#include "editor/EditedItem.h"
#include "editor/EditorControls.h"
#include "editor/PicturePane.h"
#include "sources/TDVDItem.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <utility>

namespace ferrowind {

CropControls::CropControls(EditedItem& edited, QWidget* window, QWidget* sourcePane, const QRect& panelPlace)
    : QObject(window), m_edited(edited) {
  cropBand = new CropBandLayer(sourcePane);
  cropBand->setObjectName(QStringLiteral("cropBand"));
  // The one way from the band to the fields: the user moved it.
  connect(cropBand, &CropBandLayer::bandDragged, this,
          [this] { apply(cropOfBand(cropBand->band(), m_picture, m_scales), cropBand->band()); });

  cropPanel = new QWidget(window);
  cropPanel->setObjectName(QStringLiteral("cropPanel"));
  cropPanel->setGeometry(panelPlace);
  auto field = [this](const char* name, const char* caption, int left, int top) {
    makeEditorLabel(cropPanel, "", QString::fromLatin1(caption), QRect(left, top + 3, 50, 20));
    auto* spin = new QSpinBox(cropPanel);
    spin->setObjectName(QString::fromLatin1(name));
    // Until place() knows the frame's size, 0 is the one value a field accepts.
    spin->setRange(0, 0);
    spin->setGeometry(left + 52, top, 80, 24);
    return spin;
  };
  NEdit1 = field("NEdit1", "Left:", 10, 10);
  NEdit3 = field("NEdit3", "Top:", 10, 46);
  NEdit2 = field("NEdit2", "Right:", 160, 10);
  NEdit4 = field("NEdit4", "Bottom:", 160, 46);
  nedit_x = field("nedit_x", "Width:", 310, 10);
  nedit_y = field("nedit_y", "Height:", 310, 46);
  bsSkinButton6 = new QPushButton(QStringLiteral("Restore"), cropPanel);
  bsSkinButton6->setObjectName(QStringLiteral("bsSkinButton6"));
  bsSkinButton6->setGeometry(480, 28, 90, 26);
  const std::pair<QSpinBox*, CropField> fields[] = {
      {NEdit1, CropField::Left},   {NEdit3, CropField::Top},    {NEdit2, CropField::Right},
      {NEdit4, CropField::Bottom}, {nedit_x, CropField::Width}, {nedit_y, CropField::Height},
  };
  for (const auto& [spin, which] : fields) {
    // A number counts once it is entered (Return, leaving the field, an
    // arrow): the digits typed on the way to it are no crop of their own.
    spin->setKeyboardTracking(false);
    connect(spin, &QSpinBox::valueChanged, this, [this, which](int v) { typed(which, v); });
  }
  connect(bsSkinButton6, &QPushButton::clicked, this, [this] {
    const Frame24& frame = m_edited.source.workingFrame();
    apply(wholeFrameCrop(frame.width(), frame.height()), bandOver(m_picture));
  });
}

void CropControls::setActive(bool active) { cropBand->setActive(active); }

void CropControls::place(bool fromItem) {
  const Frame24& frame = m_edited.source.workingFrame();
  {
    // Lowering a maximum clamps the field's value: going from a 1920 to a 720 pixel wide frame
    // turns a Right of 1920 into 720. Unblocked, that change would reach typed() and be stored as
    // the user's crop.
    const QSignalBlocker quietLeft(NEdit1), quietRight(NEdit2), quietTop(NEdit3), quietBottom(NEdit4);
    const QSignalBlocker quietWidth(nedit_x), quietHeight(nedit_y);
    for (QSpinBox* across : {NEdit1, NEdit2, nedit_x}) across->setMaximum(frame.width());
    for (QSpinBox* down : {NEdit3, NEdit4, nedit_y}) down->setMaximum(frame.height());
  }
  // The rectangle comes first, then the scales made from it; bandOf() below needs both.
  m_picture = m_edited.sourcePane.pictureRect();
  m_scales = cropScales(frame.width(), frame.height(), m_picture);
  cropBand->setPicture(m_picture);
  const TDVDItem* current = m_edited.item();
  m_shown = fromItem && current ? cropFieldsOfItem(*current, frame.width(), frame.height())
                                : wholeFrameCrop(frame.width(), frame.height());
  write(m_shown);
  cropBand->setBand(bandOf(m_shown));
}

// The whole frame maps straight to the picture rectangle. Other crops are converted from their
// four edges, so width and height play no part.
BandRect CropControls::bandOf(const CropFields& fields) const {
  const Frame24& frame = m_edited.source.workingFrame();
  if (fields == wholeFrameCrop(frame.width(), frame.height())) return bandOver(m_picture);
  return bandOfFields(fields.left, fields.top, fields.right, fields.bottom, m_picture, m_scales);
}

void CropControls::write(const CropFields& fields) {
  // Each setValue() that changes a field calls typed(). The flag makes it return; otherwise the
  // first field written would count as an entry while the others still hold old numbers.
  m_suppress = true;
  NEdit1->setValue(fields.left);
  NEdit2->setValue(fields.right);
  NEdit3->setValue(fields.top);
  NEdit4->setValue(fields.bottom);
  nedit_x->setValue(fields.width);
  nedit_y->setValue(fields.height);
  m_suppress = false;
}

void CropControls::apply(const CropFields& fields, const BandRect& band) {
  TDVDItem* current = m_edited.item();
  const Frame24& frame = m_edited.source.workingFrame();
  if (!current || frame.isEmpty()) return;
  cropBand->setBand(band);
  // A drag can move the band without changing the fields, and then the stored crop is kept. An
  // item with no stored crop gets one even for equal fields, for example on Restore when the whole
  // frame is already shown.
  if (fields != m_shown || !hasStoredCrop(*current)) {
    m_shown = fields;
    storeCrop(*current, fields, frame.width(), frame.height(), m_scales, band);
  }
  // Also needed when the crop stayed the same: a typed number that was corrected back to it is
  // still in its field.
  write(m_shown);
  emit cropChanged();
}

void CropControls::typed(CropField field, int value) {
  if (m_suppress) return;
  const Frame24& frame = m_edited.source.workingFrame();
  // The entry is applied to m_shown, the crop before it, and not to what the other fields hold.
  const CropFields fields = cropAfterTyping(m_shown, field, value, frame.width(), frame.height());
  apply(fields, bandOf(fields));
}

}  // namespace ferrowind
