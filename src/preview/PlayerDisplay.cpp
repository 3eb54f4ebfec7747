#include "preview/PlayerDisplay.h"

#include "media/player/TFFPlayer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace ferrowind {
namespace {
void* procAddress(void*, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}
}  // namespace

PlayerDisplay::PlayerDisplay(TFFPlayer& player, QWidget* parent) : QOpenGLWidget(parent), m_player(&player) {
  setObjectName(QStringLiteral("Display"));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  connect(&player, &TFFPlayer::renderWanted, this, qOverload<>(&QWidget::update));
  // Repaint black once the source is gone.
  connect(&player, &TFFPlayer::OnState, this, [this](TPlayState state) {
    if (state == TPlayState::psStop) update();
  });
  connect(&player, &TFFPlayer::rendererReleaseWanted, this, &PlayerDisplay::releaseRenderer, Qt::DirectConnection);
  connect(this, &QOpenGLWidget::frameSwapped, this, &PlayerDisplay::swapped);
}

PlayerDisplay::~PlayerDisplay() { releaseRenderer(); }

void PlayerDisplay::releaseRenderer() {
  if (!m_player || !m_player->hasRenderer()) return;
  // The renderer's GL objects belong to this widget's context.
  makeCurrent();
  m_player->detachRenderer();
  doneCurrent();
}

void PlayerDisplay::initializeGL() {
  // The context is lost with a new top-level window: free the renderer while it is current.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &PlayerDisplay::releaseRenderer, Qt::UniqueConnection);
  if (m_player) m_player->attachRenderer(&procAddress, nullptr);
}

void PlayerDisplay::paintGL() {
  m_frameDrawn = false;
  if (m_player && m_player->hasRenderer() && m_player->isOpen()) {
    const qreal ratio = devicePixelRatioF();
    m_frameDrawn = m_player->render(int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio));
    return;
  }
  QOpenGLFunctions* gl = context()->functions();
  gl->glClearColor(0, 0, 0, 1);
  gl->glClear(GL_COLOR_BUFFER_BIT);
}

void PlayerDisplay::swapped() {
  if (m_player) m_player->reportSwap();
  if (!m_frameDrawn) return;
  m_frameDrawn = false;
  ++m_framesShown;
  emit frameShown();
}

}  // namespace ferrowind
