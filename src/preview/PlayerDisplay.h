#pragma once

#include <QPointer>
#include <QWidget>

namespace ferrowind {

class TFFPlayer;
class VideoSurface;

// The black `Display` panel. Where OpenGL is available, the player draws into
// it through libmpv's render API on a surface that fills the panel; without
// OpenGL (a display server without it, the offscreen platform) the panel
// stays black and the player plays without a picture.
class PlayerDisplay : public QWidget {
  Q_OBJECT
 public:
  PlayerDisplay(TFFPlayer& player, QWidget* parent = nullptr);
  ~PlayerDisplay() override;

  bool hasVideoSurface() const { return m_surface != nullptr; }
  // Video frames drawn and shown since the panel was made.
  int framesShown() const { return m_framesShown; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class VideoSurface;
  void countFrame();

  VideoSurface* m_surface = nullptr;
  int m_framesShown = 0;
};

// Whether this process can make an OpenGL context (asked once).
bool openGlAvailable();

}  // namespace ferrowind
