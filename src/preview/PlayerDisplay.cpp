#include "preview/PlayerDisplay.h"

#include "media/player/TFFPlayer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace ferrowind {
namespace {
void* procAddress(void*, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}
}  // namespace

bool openGlAvailable() {
  static const bool available = [] {
    QOpenGLContext probe;
    return probe.create();
  }();
  return available;
}

// The OpenGL surface libmpv draws into.
class VideoSurface : public QOpenGLWidget {
 public:
  VideoSurface(TFFPlayer& player, PlayerDisplay& panel) : QOpenGLWidget(&panel), m_player(&player), m_panel(panel) {
    connect(&player, &TFFPlayer::renderWanted, this, qOverload<>(&QWidget::update));
    // Repaint black once the source is gone.
    connect(&player, &TFFPlayer::OnState, this, [this](TPlayState state) {
      if (state == TPlayState::psStop) update();
    });
    connect(&player, &TFFPlayer::rendererReleaseWanted, this, &VideoSurface::releaseRenderer, Qt::DirectConnection);
    connect(this, &QOpenGLWidget::frameSwapped, this, &VideoSurface::swapped);
  }
  ~VideoSurface() override {
    releaseRenderer();
    // The base class destroys the context after this object has stopped being
    // a VideoSurface: the context's last signal must not reach our slot.
    if (QOpenGLContext* gl = context()) disconnect(gl, nullptr, this, nullptr);
  }

  void releaseRenderer() {
    if (!m_player || !m_player->hasRenderer()) return;
    // The renderer's GL objects belong to this widget's context.
    makeCurrent();
    m_player->detachRenderer();
    doneCurrent();
  }

 protected:
  void initializeGL() override {
    if (!context()) return;
    // The context is lost with a new top-level window: free the renderer while it is current.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &VideoSurface::releaseRenderer,
            Qt::UniqueConnection);
    if (m_player) m_player->attachRenderer(&procAddress, nullptr);
  }

  void paintGL() override {
    m_frameDrawn = false;
    if (!context()) return;
    if (m_player && m_player->hasRenderer() && m_player->isOpen()) {
      const qreal ratio = devicePixelRatioF();
      m_frameDrawn = m_player->render(int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio));
      return;
    }
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
  }

 private:
  void swapped() {
    if (m_player) m_player->reportSwap();
    if (!m_frameDrawn) return;
    m_frameDrawn = false;
    m_panel.countFrame();
  }

  QPointer<TFFPlayer> m_player;
  PlayerDisplay& m_panel;
  bool m_frameDrawn = false;
};

PlayerDisplay::PlayerDisplay(TFFPlayer& player, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Display"));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  if (openGlAvailable()) m_surface = new VideoSurface(player, *this);
}

PlayerDisplay::~PlayerDisplay() {
  delete m_surface;
  m_surface = nullptr;
}

void PlayerDisplay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_surface) m_surface->setGeometry(rect());
}

void PlayerDisplay::countFrame() {
  ++m_framesShown;
}

}  // namespace ferrowind
