#pragma once

#include <QPixmap>
#include <QWidget>

namespace ferrowind {

// The bar that shows the current profile and opens the profile menu: one of
// four frames of its picture strip, the category icon and the name.
class ProfileBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLeft = 97;
  static constexpr int kTop = 404;
  static constexpr int kNormalFrame = 0;
  static constexpr int kHoverFrame = 1;
  static constexpr int kStartFrame = 3;

  explicit ProfileBar(QWidget* parent = nullptr);

  void drawProfile(int frame, int category, const QString& name);
  void drawFrame(int frame);
  int frame() const { return m_frame; }
  QString profileName() const { return m_name; }
  int category() const { return m_category; }

 signals:
  void pressed(Qt::MouseButton button);
  void released(Qt::MouseButton button, bool overBar);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap m_strip;
  int m_frame = kStartFrame;
  int m_category = 0;
  QString m_name;
};

}  // namespace ferrowind
