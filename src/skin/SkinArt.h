#pragma once

#include "skin/MainLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// Artwork drawn in code at start-up, so that every picture is our own and
// crisp at its exact size.
class QPainter;
class QRectF;

namespace ferrowind::skin {

// The skin's typeface: a sans that every Linux desktop has.
QFont skinFont(int pixelSize, bool bold);
// The program's mark: a rounded teal tile with a play arrow, filling `area`.
void drawProgramMark(QPainter& p, const QRectF& area);
// The program's icon: the mark on a transparent square of `size` pixels, with
// the margin desktop icons keep.
QImage programIcon(int size);
QColor disabledCaptionColor();

QPixmap splashPicture(const QSize& size);

// Window backgrounds.
enum class MainLook { Compact, Expanded };
QSize mainBaseSize(MainLook look);       // 877 x 516 or 877 x 680
QPixmap mainBackground(MainLook look);  // at the base size
// Drawn for a grown window: the areas where the grown controls lie.
QPixmap mainBackground(MainLook look, const QSize& size);
QPixmap aboutBackground(const QSize& size);
QPixmap waitBackground(const QSize& size);
QPixmap emptyListPicture(const QSize& size);

// Four-frame strips for TVelButton: normal, hover, pressed, disabled.
QPixmap toolButtonStrip(layout::ToolIcon icon, const QString& caption, const QSize& frameSize);
QPixmap minimiseButtonStrip(const QSize& frameSize);
QPixmap closeButtonStrip(const QSize& frameSize);
// A square, or two overlapping squares while the window is maximised.
QPixmap maximiseButtonStrip(const QSize& frameSize, bool maximised);
enum class ExpandDirection { Down, Up };
QPixmap expandBarStrip(const QSize& frameSize, ExpandDirection direction);
// A plain push button with its caption drawn in, for dialogs.
QPixmap pushButtonStrip(const QSize& frameSize, const QString& caption);

// Task list pictures.
enum class RowLook { Normal, Current };
inline constexpr QSize kRowSize(549, 118);
inline constexpr QSize kCheckBoxSize(36, 36);
inline constexpr QSize kEditMarkSize(24, 29);
QPixmap rowBackground(RowLook look);
QPixmap checkBoxPicture(bool checked, RowLook look);
enum class EditMark { Effects, Crop };
QPixmap editMarkPicture(EditMark mark, RowLook look);
enum class ProgressLook { Running, Finished };
QPixmap progressPicture(ProgressLook look);  // drawn stretched to the bar

}  // namespace ferrowind::skin
