#include "options/Tform_updata.h"

#include "common/ProgramFolder.h"
#include "common/Rounding.h"
#include "controls/SkinnedDialog.h"
#include "controls/WindowShape.h"
#include "options/DialogStyle.h"
#include "options/UpdateFlow.h"
#include "skin/SkinArt.h"
#include "update/UpdateHandOver.h"
#include "update/UpdateTexts.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace ferrowind {
namespace {

// The gauge counts bytes, or kilobytes for a file beyond its range.
int gaugeUnits(qint64 bytes, qint64 length) {
  // The unit depends on the length alone, so range and value always agree. A length of 3221225472
  // gives a maximum of 3145728, and half of it gives 1572864.
  return length > INT_MAX ? int(bytes / 1024) : int(bytes);
}

}  // namespace

QString percentText(qint64 position, qint64 length) {
  // Needs a length above zero. 50 of 200 bytes gives "25 %".
  return QString::number(roundToInt64(double(position) / double(length) * 100.0)) + QStringLiteral(" %");
}

Tform_updata::Tform_updata(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("form_updata"));
  setWindowTitle(QStringLiteral("Update"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  setStyleSheet(dialogStyleSheet());
  setFont(skin::skinFont(12, false));

  auto label = [this](const char* name, const QString& text, const QRect& geometry) {
    auto* made = new QLabel(text, this);
    made->setObjectName(QString::fromLatin1(name));
    made->setGeometry(geometry);
    return made;
  };
  Label2 = label("Label2", QStringLiteral("Updating ..."), QRect(16, 12, 100, 20));
  Label1 = label("Label1", QStringLiteral("[1/1]"), QRect(116, 12, 120, 20));
  Label3 = label("Label3", QStringLiteral("0%"), QRect(372, 38, 56, 20));
  Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label_tip = label("Label_tip",
                    QStringLiteral("Tip: After the downloading has been completed, it will restart automatically."),
                    QRect(16, 62, 412, 28));
  Label_tip->setWordWrap(true);
  Label_tip->setFont(skin::skinFont(10, false));
  Label_tip->setStyleSheet(QStringLiteral("color:#9AA7B8;"));
  Gauge1 = new QProgressBar(this);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setGeometry(16, 40, 350, 16);
  Gauge1->setTextVisible(false);
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  Button_OK = new QPushButton(QStringLiteral("Download Now"), this);
  Button_OK->setObjectName(QStringLiteral("Button_OK"));
  Button_OK->setGeometry(228, 94, 110, 28);
  CANCEL_BUTTON = new QPushButton(QStringLiteral("Cancel"), this);
  CANCEL_BUTTON->setObjectName(QStringLiteral("CANCEL_BUTTON"));
  CANCEL_BUTTON->setGeometry(346, 94, 80, 28);

  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(kStartDelayMs);
  connect(&Timer1, &QTimer::timeout, this, &Tform_updata::Timer1Timer);
  connect(Button_OK, &QPushButton::clicked, this, &Tform_updata::Button_OKClick);
  connect(CANCEL_BUTTON, &QPushButton::clicked, this, &Tform_updata::CANCEL_BUTTONClick);
  // Held in a replaceable function, so a caller can substitute another ending.
  endProgram = [] { QCoreApplication::quit(); };
}

// Ends a transfer still under way; after fileFinished the pointer is null and delete does nothing.
Tform_updata::~Tform_updata() { delete m_download; }

void Tform_updata::setDownloads(std::vector<DownloadTarget> downloads) { m_downloads = std::move(downloads); }

int Tform_updata::showCentred() {
  return showCentredModal(*this);
}

void Tform_updata::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_position = 0;
  m_length = 0;
  Gauge1->setValue(0);
  Label3->setText(QStringLiteral("0%"));
  Label1->setText(QStringLiteral("[1/%1]").arg(m_downloads.size()));
  // Started last, once the display has been reset for this showing.
  Timer1.start();
}

void Tform_updata::hideEvent(QHideEvent* event) {
  // Keeps a dialog closed during the delay from starting a download while hidden. The button is
  // enabled again for the next showing.
  Timer1.stop();
  Button_OK->setEnabled(true);
  QDialog::hideEvent(event);
}

void Tform_updata::Timer1Timer() {
  // The timer repeats by default, so it is stopped by hand.
  Timer1.stop();
  // click does nothing on a disabled button, so a user who was quicker than the timer does not get
  // a second download.
  Button_OK->click();
}

void Tform_updata::Button_OKClick() {
  Button_OK->setEnabled(false);
  m_cancel = false;
  m_done.clear();
  // With nothing to fetch, the hand-over still runs, with an empty file list.
  if (m_downloads.empty()) {
    allDownloaded();
    return;
  }
  startFile(0);
}

void Tform_updata::startFile(int index) {
  m_index = index;
  m_position = 0;
  m_length = 0;
  Gauge1->setValue(0);
  // The index counts from 0 and the label from 1: index 0 of 2 files reads [1/2].
  Label1->setText(QStringLiteral("[%1/%2]").arg(index + 1).arg(m_downloads.size()));
  m_download = new FileDownload(m_manager);
  connect(m_download, &FileDownload::lengthKnown, this, [this](qint64 length) {
    m_length = length;
    m_position = 0;
    // The maximum is kept at 1 or more because a range of 0 to 0 turns a QProgressBar into a busy
    // indicator.
    Gauge1->setRange(0, std::max(1, gaugeUnits(length, length)));
    Gauge1->setValue(0);
  });
  connect(m_download, &FileDownload::blockWritten, this, &Tform_updata::blockWritten);
  connect(m_download, &FileDownload::finished, this, &Tform_updata::fileFinished);
  // Started after the connections, so an early signal is not missed.
  m_download->start(m_downloads[size_t(index)]);
}

void Tform_updata::blockWritten(qint64 blockBytes) {
  m_position += blockBytes;
  Gauge1->setValue(gaugeUnits(m_position, m_length));
  Label3->setText(percentText(m_position, m_length));
}

void Tform_updata::fileFinished(FileDownload::Result result) {
  if (m_download) {
    // This runs inside the download's own signal, so the object must outlive the call; deleteLater
    // frees it from the event loop. The pointer is cleared before a message box can let Cancel in.
    m_download->deleteLater();
    m_download = nullptr;
  }
  switch (result) {
    case FileDownload::Result::NetworkFailure:
      tell(updatetext::kNetworkFailure);
      closeWindow();
      return;
    case FileDownload::Result::BadLength:
    case FileDownload::Result::WriteFailure:
      tell(updatetext::kDownloadError);
      closeWindow();
      return;
    case FileDownload::Result::Done:
    case FileDownload::Result::Cancelled:
      break;
  }
  // A cancelled file's path is added too, but the m_cancel test below leaves before the list is
  // used. That test also covers a file that completed just as the user cancelled.
  m_done << m_downloads[size_t(m_index)].path;
  if (m_cancel) {
    closeWindow();
    return;
  }
  if (m_index + 1 < int(m_downloads.size())) {
    startFile(m_index + 1);
    return;
  }
  allDownloaded();
}

void Tform_updata::allDownloaded() {
  Label3->setText(QStringLiteral("100 %"));
  tell(updatetext::kDownloadFinished);
  const QString folder = programFolder();
  const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  // The list must be on disk before the updater starts. If writing fails, the update day is not
  // recorded either.
  if (!writeUpdateList(folder, executable, m_done)) {
    tell(updatetext::kDownloadError);
    closeWindow();
    return;
  }
  recordUpdateDay(QDate::currentDate());
  if (!startUpdater(folder)) {
    tell(updatetext::kUpdaterMissing);
    closeWindow();
    return;
  }
  closeWindow();
  if (endProgram) endProgram();
}

void Tform_updata::CANCEL_BUTTONClick() {
  if (m_position > 0 && m_download) {
    // The transfer keeps running while the question is open and may finish meanwhile, which is why
    // m_download is tested again afterwards. Cancel is the default answer, so Enter continues the
    // download.
    const auto answer = QMessageBox::question(this, QString::fromLatin1(updatetext::kCaption),
                                              QString::fromLatin1(updatetext::kCancelQuestion),
                                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) return;
  }
  // Set before cancel is called, so fileFinished sees it even if the signal comes at once.
  m_cancel = true;
  if (m_download) {
    m_download->cancel();
    return;
  }
  closeWindow();
}

// Escape and the title bar's close button thus ask the same question, and a running transfer can
// wind down first.
void Tform_updata::reject() { CANCEL_BUTTONClick(); }

void Tform_updata::closeWindow() {
  // done closes without passing through reject, which would lead back to CANCEL_BUTTONClick. The
  // visibility test makes a second call harmless.
  if (isVisible()) done(QDialog::Rejected);
}

void Tform_updata::tell(const char* text) {
  // Waits until the user dismisses the box, so callers close the window after the message has been
  // read.
  QMessageBox::information(this, QString::fromLatin1(updatetext::kCaption), updateBoxText(QString::fromLatin1(text)));
}

}  // namespace ferrowind
