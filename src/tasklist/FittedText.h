#pragma once

#include <QFont>
#include <QString>

namespace ferrowind {

// A text made to fit a width: the font shrunk in half points down to a floor
// that still reads, and the text cut with an ellipsis when even that is too
// wide.
struct FittedText {
  QFont font;
  QString text;
};

inline constexpr double kSmallestFittedPointSize = 6.5;

FittedText fitText(const QFont& font, const QString& text, int room);

}  // namespace ferrowind
