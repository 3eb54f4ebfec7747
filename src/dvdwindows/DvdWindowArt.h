#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace ferrowind {

// The background of the DVD load windows: the program's dark body with a
// heading and, for the progress window, the groove the bar runs in.
QPixmap dvdWindowBackground(const QSize& size, const QString& heading, bool withBarGroove);

}  // namespace ferrowind
