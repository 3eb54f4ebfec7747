#pragma once

#include "profiles/ProfileMenuModel.h"

#include <QFrame>
#include <QPixmap>
#include <QTimer>

namespace ferrowind {

class ProfileMenuSurface;

// PRO_MENU: the panel that drops over the main window with the paged tile
// menu. The drawing surface inside it paints the shared picture; pointer
// moves over the panel's border close it once the pointer has been inside.
// While open it also closes on Escape and on a press anywhere outside it
// except on its opener, which toggles it itself.
class ProfileMenu : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kLeft = 7;
  static constexpr int kTop = 94;
  static constexpr int kWidth = 863;
  static constexpr int kHeight = 306;
  static constexpr int kSurfaceLeft = 8;
  static constexpr int kSurfaceTop = 8;
  static constexpr int kSurfaceWidth = 847;
  static constexpr int kSurfaceHeight = 296;
  static constexpr int kTickMs = 1;
  static inline const QColor kBackColor{237, 238, 242};

  explicit ProfileMenu(QWidget* parent = nullptr);

  void buildPages(const std::vector<TFormat>& catalogue, const RecentSlots& recent);
  void rebuildRecentPage(const std::vector<TFormat>& catalogue, const RecentSlots& recent);

  void openMenu();
  void closeMenu();
  // The control that opens the menu; presses on it are left to it.
  void setOpener(const QWidget* opener) { m_opener = opener; }

  ProfileMenuModel& model() { return m_model; }
  const ProfileMenuModel& model() const { return m_model; }
  QWidget* surface() const;
  QTimer& animationTimer() { return m_timer; }
  // Redraws the shared picture and the surface.
  void paintMenu();

 signals:
  void tileChosen(int profileIndex, const QString& pageCaption);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ProfileMenuSurface;
  void surfaceMoved(QPoint pos);
  void surfacePressed(QPoint pos);
  void surfaceReleased();
  void tick();

  ProfileMenuModel m_model;
  ProfileMenuSurface* m_surface = nullptr;
  QPixmap m_picture;
  QTimer m_timer;
  const QWidget* m_opener = nullptr;
  bool m_watching = false;
};

}  // namespace ferrowind
