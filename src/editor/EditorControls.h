#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace ferrowind {

class TVelButton;

// The editor's captions and push buttons, in its skin.
QLabel* makeEditorLabel(QWidget* parent, const char* name, const QString& text, const QRect& place);
TVelButton* makeEditorButton(QWidget* parent, const char* name, const QString& caption, const QRect& place);

}  // namespace ferrowind
