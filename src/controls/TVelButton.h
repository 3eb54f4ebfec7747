#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QTimer>

namespace ferrowind {

// Where the fade between the normal and the hover frame stands: 0 is the
// pure normal frame, 255 the pure hover frame.
struct FadeLevel {
  static constexpr int kStep = 10;
  static constexpr int kMax = 255;
  int value = 0;

  // One timer tick towards the hover frame (rising) or back; true while the
  // fade has further to go.
  bool step(bool rising);
};

// The image button: a picture of four frames side by side (normal, under the
// pointer, pressed, disabled); the button takes one frame's size.
class TVelButton : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kFadeIntervalMs = 10;
  enum Frame { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

  explicit TVelButton(QWidget* parent = nullptr);

  void setPicture(const QPixmap& strip);
  const QPixmap& picture() const { return m_strip; }
  QPixmap frame(int index) const;
  int fadeLevel() const { return m_level.value; }

  // The caption drawn over the picture, empty for none.
  void setCaption(const QString& caption);
  QString caption() const { return m_caption; }
  void setCaptionColor(const QColor& color);
  QColor captionColor() const { return m_captionColor; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fadeTick();
  void startFade(bool rising);

  QPixmap m_strip;
  QString m_caption;
  QColor m_captionColor{Qt::white};
  FadeLevel m_level;
  bool m_rising = false;
  QTimer m_fadeTimer;
};

}  // namespace ferrowind
