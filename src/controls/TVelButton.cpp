/*
 * Paints a button from a four-frame strip and fades between its normal and hover frames. Pointer
 * enter and leave set the direction and start a timer; each tick moves the fade level one step and
 * repaints, and the timer stops at either end. Painting reads that level, so the button's state
 * and the level alone decide the picture.
 */
#include "controls/TVelButton.h"

#include "skin/Palette.h"

#include "skin/SkinArt.h"

#include <QEnterEvent>
#include <QPainter>

namespace ferrowind {

// Clamps at both ends: rising from 0, the 25th step gives 250 and the 26th would give 260, so it
// becomes 255 and returns false. Falling from 255 also takes 26 steps.
bool FadeLevel::step(bool rising) {
  if (rising) {
    value += kStep;
    if (value >= kMax) {
      value = kMax;
      return false;
    }
  } else {
    value -= kStep;
    if (value <= 0) {
      value = 0;
      return false;
    }
  }
  return true;
}

TVelButton::TVelButton(QWidget* parent) : QAbstractButton(parent) {
  m_fadeTimer.setInterval(kFadeIntervalMs);
  connect(&m_fadeTimer, &QTimer::timeout, this, &TVelButton::fadeTick);
  // Reachable with Tab, not taken by clicks, so a click never moves the
  // keyboard away from the list.
  setFocusPolicy(Qt::TabFocus);
}

void TVelButton::setPicture(const QPixmap& strip) {
  m_strip = strip;
  if (!m_strip.isNull()) {
    const qreal ratio = m_strip.devicePixelRatio();
    // The size is in logical pixels: a strip 400 pixels wide at ratio 2 gives a button 50 wide.
    setFixedSize(int(m_strip.width() / ratio) / 4, int(m_strip.height() / ratio));
  }
  update();
}

QPixmap TVelButton::frame(int index) const {
  if (m_strip.isNull()) return QPixmap();
  // Counted in the strip's own pixels, without the device ratio, because copy works on those.
  const int frameWidth = m_strip.width() / 4;
  return m_strip.copy(frameWidth * index, 0, frameWidth, m_strip.height());
}

void TVelButton::setCaption(const QString& caption) {
  m_caption = caption;
  update();
}

void TVelButton::setCaptionColor(const QColor& color) {
  m_captionColor = color;
  update();
}

QSize TVelButton::sizeHint() const {
  if (m_strip.isNull()) return QSize(16, 16);
  const qreal ratio = m_strip.devicePixelRatio();
  return QSize(int(m_strip.width() / ratio) / 4, int(m_strip.height() / ratio));
}

void TVelButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!m_strip.isNull()) {
    const QRect target = rect();
    auto drawFrame = [&](int index) {
      const int frameWidth = m_strip.width() / 4;
      p.drawPixmap(target, m_strip, QRect(frameWidth * index, 0, frameWidth, m_strip.height()));
    };
    if (!isEnabled()) {
      drawFrame(kDisabled);
    } else if (isDown()) {
      drawFrame(kPressed);
    } else {
      drawFrame(kNormal);
      if (m_level.value > 0) {
        // The hover frame is laid over the normal one; level 51 gives an opacity of 0.2.
        p.setOpacity(m_level.value / qreal(FadeLevel::kMax));
        drawFrame(kHover);
        p.setOpacity(1.0);
      }
    }
  }
  if (!m_caption.isEmpty()) {
    // A bold sans of the skin stands in for the designer's bitmap font.
    QFont font = skin::skinFont(18, true);
    p.setFont(font);
    p.setPen(isEnabled() ? m_captionColor : skin::disabledCaptionColor());
    const int textWidth = p.fontMetrics().horizontalAdvance(m_caption);
    // Centred, then shifted 20 pixels left: a width of 200 and a text of 80 give x = 40.
    const int x = width() / 2 - textWidth / 2 - 20;
    // drawText takes the baseline, so adding the ascent puts the top of the text at y = 9.
    p.drawText(QPoint(x, 9 + p.fontMetrics().ascent()), m_caption);
  }
  if (hasFocus()) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::kAccent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
  }
}

// A change of direction keeps the level, so leaving at 120 fades back from 120 without a jump.
void TVelButton::startFade(bool rising) {
  m_rising = rising;
  if (!m_fadeTimer.isActive()) m_fadeTimer.start();
}

void TVelButton::fadeTick() {
  if (!m_level.step(m_rising)) m_fadeTimer.stop();
  update();
}

void TVelButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  if (isEnabled() && !m_strip.isNull()) startFade(true);
}

void TVelButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  if (isEnabled() && !m_strip.isNull()) startFade(false);
}

void TVelButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // A disabled button ignores the pointer leaving, so without this reset the hover level could
  // remain and show again once it is enabled.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) {
    m_fadeTimer.stop();
    m_level.value = 0;
  }
}

}  // namespace ferrowind
