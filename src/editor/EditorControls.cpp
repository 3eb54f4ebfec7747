/*
 * Builds the editor's text labels and push buttons in one common look, each as a child of the
 * given parent, which therefore deletes it.
 */
#include "editor/EditorControls.h"

#include "controls/TVelButton.h"
#include "editor/CaptionLabel.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

namespace ferrowind {

QLabel* makeEditorLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new CaptionLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFont(skin::skinFont(12, false));
  QPalette look = label->palette();
  look.setColor(QPalette::WindowText, palette::kText);
  label->setPalette(look);
  return label;
}

TVelButton* makeEditorButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* button = new TVelButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  // The size in place goes into the drawn strip; move() below sets the position alone.
  button->setPicture(skin::pushButtonStrip(place.size(), caption));
  button->move(place.topLeft());
  return button;
}

}  // namespace ferrowind
