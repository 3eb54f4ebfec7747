/*
 * Shows the pop-up profile menu: tabs for the pages, tiles that unfold on a timer, and the hovered
 * tile's caption. The model holds pages, tile places and hover state; paintMenu draws that state
 * into m_picture, and the inner surface only copies the picture to the screen and passes mouse
 * events back. While open, the menu filters the whole application's events, so Escape, a press
 * elsewhere or a lost focus closes it. openMenu and closeMenu keep timer, filter and visibility in
 * step, so use them rather than show and hide.
 */
#include "profilemenu/ProfileMenu.h"

#include "profilemenu/art/ProfileArt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ferrowind {

class ProfileMenuSurface : public QWidget {
 public:
  explicit ProfileMenuSurface(ProfileMenu* menu) : QWidget(menu), m_menu(menu) {
    setObjectName(QStringLiteral("PRO_MENU_SURFACE"));
    // Without tracking, Qt sends moves only while a button is held, and tiles and tabs would not
    // react to hovering.
    setMouseTracking(true);
    // Qt does not clear the background for an opaque widget, so m_picture has to cover the whole
    // surface; paintMenu keeps their sizes equal.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, m_menu->m_picture);
  }
  void mouseMoveEvent(QMouseEvent* event) override { m_menu->surfaceMoved(event->position().toPoint()); }
  void mousePressEvent(QMouseEvent* event) override { m_menu->surfacePressed(event->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent*) override { m_menu->surfaceReleased(); }

 private:
  ProfileMenu* m_menu;
};

namespace {

const QColor kFrameLine(173, 174, 179);
const QColor kTabSelected(237, 238, 242);
const QColor kTabHovered(222, 223, 230);
const QColor kTabNormal(204, 206, 216);

// A corner size of 5 in the old drawing calls is an ellipse 5 pixels across.
constexpr double kCornerRadius = 2.5;

}  // namespace

ProfileMenu::ProfileMenu(QWidget* parent)
    : QFrame(parent), m_model(profileart::tileSize()), m_picture(kSurfaceWidth, kSurfaceHeight) {
  setObjectName(QStringLiteral("PRO_MENU"));
  setGeometry(kLeft, kTop, kWidth, kHeight);
  setMouseTracking(true);
  m_surface = new ProfileMenuSurface(this);
  m_surface->setGeometry(kSurfaceLeft, kSurfaceTop, kSurfaceWidth, kSurfaceHeight);
  m_timer.setInterval(kTickMs);
  connect(&m_timer, &QTimer::timeout, this, &ProfileMenu::tick);
  // A new QPixmap has undefined contents, so it is filled before anything can paint it.
  m_picture.fill(kBackColor);
  // Hidden explicitly, so that showing the parent does not bring the menu up with it.
  hide();
}

QWidget* ProfileMenu::surface() const { return m_surface; }

void ProfileMenu::buildPages(const std::vector<TFormat>& catalogue, const RecentSlots& recent) {
  m_model.buildPages(catalogue, recent);
}

void ProfileMenu::rebuildRecentPage(const std::vector<TFormat>& catalogue, const RecentSlots& recent) {
  m_model.rebuildRecentPage(catalogue, recent);
}

void ProfileMenu::openMenu() {
  move(kLeft, kTop);
  show();
  raise();
  // Restarted before the first paint, so the menu does not flash the tile places left from its
  // last opening.
  m_model.restartUnfold();
  paintMenu();
  m_timer.start();
  // The flag pairs each install with one removal, also when openMenu is called on an open menu.
  if (!m_watching) {
    qApp->installEventFilter(this);
    m_watching = true;
  }
}

// Can be called on a closed menu, where the steps have no further effect. eventFilter calls it
// too; Qt allows a filter to be removed while it is running.
void ProfileMenu::closeMenu() {
  hide();
  m_timer.stop();
  m_model.clearPointerFlag();
  if (m_watching) {
    qApp->removeEventFilter(this);
    m_watching = false;
  }
}

// Returning true swallows the event, as for Escape and for presses outside. Returning false lets
// it go on to its target, which the deactivation events need because other objects may handle them
// as well.
bool ProfileMenu::eventFilter(QObject* watched, QEvent* event) {
  if (!isVisible()) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    closeMenu();
    return true;
  }
  // Another window taking the focus (a click outside ours) closes the menu.
  if ((event->type() == QEvent::WindowDeactivate && watched == window()) ||
      event->type() == QEvent::ApplicationDeactivate) {
    closeMenu();
    return false;
  }
  // An application-wide filter also sees events for objects that are not widgets, such as native
  // window objects. The type test makes the cast below valid.
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    const auto* target = static_cast<QWidget*>(watched);
    // isAncestorOf does not count the widget itself, hence the separate comparison. A press on the
    // opener goes through with the menu still open, so the opener handles it itself.
    const bool inside = target == this || isAncestorOf(target);
    const bool onOpener = m_opener && (target == m_opener || m_opener->isAncestorOf(target));
    if (!inside && !onOpener) {
      // The press only closes the menu, as with any pop-up: a press on
      // Convert, say, does not also start the batch.
      closeMenu();
      return true;
    }
  }
  return false;
}

void ProfileMenu::paintMenu() {
  if (m_picture.size() != m_surface->size()) m_picture = QPixmap(m_surface->size());
  QPainter p(&m_picture);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(9);
  p.setFont(font);
  p.fillRect(m_picture.rect(), kBackColor);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(kFrameLine);
  p.setBrush(kBackColor);
  // The half-pixel offsets put the centre of the 1-pixel line on pixel centres: at 0.5 it covers 0
  // to 1 exactly, where at 0 antialiasing would blur it over two pixels.
  p.drawRoundedRect(QRectF(0.5, 0.5, m_picture.width() - 1, m_picture.height() - 20 - 1), kCornerRadius,
                    kCornerRadius);

  for (int n = 0; n < ProfileMenuModel::kPageCount; ++n) {
    const TMYPages& page = m_model.page(n);
    p.setPen(kFrameLine);
    // Selection wins over hovering, so the current tab does not change colour under the pointer.
    p.setBrush(page.Selected ? kTabSelected : page.Hovered ? kTabHovered : kTabNormal);
    p.drawRoundedRect(QRectF(page.tabRect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    p.setPen(Qt::black);
    // The caption starts 8 pixels below the tab's top, and the height shrinks by the same 8 so the
    // bottom stays put: top 10 and height 30 give 18 to 40.
    p.drawText(QRect(page.Left, page.Top + 8, page.Width, page.Height - 8), Qt::AlignHCenter | Qt::AlignTop,
               page.Caption);
  }

  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const MenuTile& tile : m_model.currentTiles()) {
    // A tile with no width or height yet has nothing to draw, so its picture is not fetched
    // either.
    if (tile.drawn.width() <= 0 || tile.drawn.height() <= 0) continue;
    const QPixmap picture = profileart::tilePicture(tile.iconName);
    // The hovered tile is resampled into its grown place; the others are
    // copied, squeezed while they unfold.
    p.setRenderHint(QPainter::SmoothPixmapTransform, tile.hovered);
    p.drawPixmap(tile.drawn, picture);
  }
  if (const MenuTile* hovered = m_model.hoveredTile()) {
    p.setPen(Qt::black);
    p.drawText(QRect(5, 280, m_picture.width() - 10, m_picture.height() - 280), Qt::AlignLeft | Qt::AlignTop,
               hovered->caption);
  }
  // Painting on the pixmap ends before the surface uses it as a source. update only schedules the
  // repaint.
  p.end();
  m_surface->update();
}

void ProfileMenu::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.fillRect(rect(), kBackColor);
  const QColor light(255, 255, 255);
  const QColor shadow(160, 161, 168);
  // Lowered outer bevel, raised inner bevel.
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  // drawLine includes both end points, so a shared corner takes the colour drawn last: the outer
  // top right and bottom left end up light, the inner ones in shadow.
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  p.setPen(shadow);
  p.drawLine(outer.topLeft(), outer.topRight());
  p.drawLine(outer.topLeft(), outer.bottomLeft());
  p.setPen(light);
  p.drawLine(outer.bottomLeft(), outer.bottomRight());
  p.drawLine(outer.topRight(), outer.bottomRight());
  p.setPen(light);
  p.drawLine(inner.topLeft(), inner.topRight());
  p.drawLine(inner.topLeft(), inner.bottomLeft());
  p.setPen(shadow);
  p.drawLine(inner.bottomLeft(), inner.bottomRight());
  p.drawLine(inner.topRight(), inner.bottomRight());
}

// The pointer flag lets the pointer cross the border on its way in without closing the menu; once
// it has been over the menu, touching the border counts as leaving.
void ProfileMenu::mouseMoveEvent(QMouseEvent* event) {
  // Only the border reaches here: the surface takes the moves over itself.
  if (m_model.pointerHasBeenOver()) closeMenu();
  QFrame::mouseMoveEvent(event);
}

void ProfileMenu::surfaceMoved(QPoint pos) {
  m_model.pointerMoved(pos);
  paintMenu();
}

void ProfileMenu::surfacePressed(QPoint pos) {
  const MenuPress press = m_model.press(pos);
  if (press.kind == MenuPress::Kind::Tile) {
    // The menu does not close itself here; that is up to the receiver, which gets the profile
    // index and the caption of the page it was picked from.
    emit tileChosen(press.profileIndex, m_model.page(m_model.currentPage()).Caption);
    return;
  }
  paintMenu();
}

void ProfileMenu::surfaceReleased() {
  // While the menu is open the flag must survive a release, or mouseMoveEvent could no longer tell
  // that the pointer is leaving.
  if (!isVisible()) m_model.clearPointerFlag();
}

// Runs until closeMenu stops the timer, with a full repaint at each step.
void ProfileMenu::tick() {
  m_model.tick();
  paintMenu();
}

}  // namespace ferrowind
