#include "app/TForm1.h"

#include "app/StartDayCounter.h"
#include "app/skin/Palette.h"
#include "common/ProgramFolder.h"
#include "media/DVDPlugIn.h"
#include "media/MediaLoader.h"
#include "profiles/FormatCatalogue.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace ferrowind {

QString startupFailureCode(StartupFailure failure) {
  switch (failure) {
    case StartupFailure::DvdPlugIn: return QStringLiteral("001");
    case StartupFailure::FfmpegLibraries: return QStringLiteral("002");
    case StartupFailure::PlayerEngine: return QStringLiteral("002-1");
    case StartupFailure::Catalogue: return QStringLiteral("003");
    case StartupFailure::None: break;
  }
  return QString();
}

QString startupFailureMessage(StartupFailure failure) {
  return QStringLiteral("Initialization failed, please reinstall! Code=") + startupFailureCode(failure);
}

QPoint centredPosition(const QRect& area, const QSize& size) {
  return QPoint(area.left() + area.width() / 2 - size.width() / 2,
                area.top() + area.height() / 2 - size.height() / 2);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Ferrowind"));
  setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
  setFixedSize(kWidth, kCompactHeight);

  EDIT1 = new QLineEdit(this);
  EDIT1->setObjectName(QStringLiteral("EDIT1"));
  EDIT1->setReadOnly(true);
  EDIT1->setGeometry(97, 440, 560, 22);

  minimize_button = new QPushButton(QStringLiteral("\u2013"), this);
  minimize_button->setObjectName(QStringLiteral("minimize_button"));
  minimize_button->setGeometry(780, 1, 32, 20);
  connect(minimize_button, &QPushButton::clicked, this, &QWidget::showMinimized);
  close_button = new QPushButton(QStringLiteral("\u00d7"), this);
  close_button->setObjectName(QStringLiteral("close_button"));
  close_button->setGeometry(816, 1, 49, 20);
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  for (QPushButton* button : {minimize_button, close_button}) {
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{color:#E8EEF5;border:none;font-size:15px;}"
                                         "QPushButton:hover{background:#2C3544;}"));
  }
  EDIT1->setStyleSheet(QStringLiteral("QLineEdit{background:#1F2631;color:#E8EEF5;border:1px solid #3A4658;"
                                      "border-radius:3px;padding:1px 4px;}"));
}

TForm1::~TForm1() { m_items.clear(); }

StartupFailure TForm1::FormCreate() {
  m_firstShow = true;
  m_lastOutputFileName.clear();
  m_items.clear();
  applyRoundedRegion();

  const QString dataFolder = programFolder() + QStringLiteral("Data");
  if (!media::loadFfmpeg(dataFolder)) return StartupFailure::FfmpegLibraries;
  if (!media::loadPlayerEngine()) return StartupFailure::PlayerEngine;
  if (!dvdPlugIn().load(dataFolder)) return StartupFailure::DvdPlugIn;

  m_items.setDvdMode(false);
  m_snapJpeg = settings::snapIsJpeg();

  CatalogueLoadResult catalogue = loadCatalogue(programFolder() + QStringLiteral("format.dat"));
  if (!catalogue.ok) return StartupFailure::Catalogue;
  m_catalogue = std::move(catalogue.profiles);

  m_currentProfile = settings::defaultProfile(int(m_catalogue.size()));
  EDIT1->setText(settings::outputDir());
  return StartupFailure::None;
}

void TForm1::activateFromSecondInstance(const QString& executablePath) {
  if (executablePath != QCoreApplication::applicationFilePath()) return;
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  FormShow();
}

void TForm1::FormShow() {
  centreOnScreen();
  if (!m_firstShow) return;
  m_firstShow = false;
  QApplication::processEvents();
  const bool due = countStartDay(QDate::currentDate(), updatePeriodDays(settings::updateFrequency()));
  if (due && settings::checkForUpdates()) emit updateCheckDue();
}

void TForm1::centreOnScreen() {
  const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!target) return;
  move(centredPosition(target->geometry(), size()));
}

void TForm1::applyRoundedRegion() {
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width(), height()), 4.5, 4.5);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyRoundedRegion();
}

void TForm1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient body(0, 0, 0, height());
  body.setColorAt(0, palette::kBodyTop);
  body.setColorAt(1, palette::kBodyBottom);
  p.fillRect(rect(), body);
  p.setPen(palette::kText);
  QFont title = font();
  title.setPixelSize(14);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(12, 2, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ferrowind"));
}

void TForm1::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton && windowHandle()) windowHandle()->startSystemMove();
  QWidget::mousePressEvent(event);
}

}  // namespace ferrowind
