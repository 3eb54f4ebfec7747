#pragma once

#include <QOpenGLWidget>
#include <QPointer>

namespace ferrowind {

class TFFPlayer;

// The black `Display` panel the player draws into through libmpv's render
// API. Without OpenGL it stays a black panel and the player plays without a
// picture.
class PlayerDisplay : public QOpenGLWidget {
  Q_OBJECT
 public:
  PlayerDisplay(TFFPlayer& player, QWidget* parent = nullptr);
  ~PlayerDisplay() override;

  // Video frames drawn and shown since the display was made.
  int framesShown() const { return m_framesShown; }

 signals:
  // A new video frame reached the screen.
  void frameShown();

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void releaseRenderer();
  void swapped();

  QPointer<TFFPlayer> m_player;
  bool m_frameDrawn = false;
  int m_framesShown = 0;
};

}  // namespace ferrowind
