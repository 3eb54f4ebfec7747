#pragma once

#include "update/UpdateTargets.h"
#include "media/updatefetch/FileDownload.h"

#include <QDialog>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ferrowind {

// The update window: downloads the manifest's files one after another into
// the program folder, then writes Update.dat, starts the outside updater and
// ends the program. The download starts by itself half a second after the
// window shows; Cancel asks first once bytes have arrived.
class Tform_updata : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 436;
  static constexpr int kHeight = 131;
  static constexpr int kStartDelayMs = 500;

  explicit Tform_updata(QWidget* parent = nullptr);
  ~Tform_updata() override;

  QLabel* Label2 = nullptr;      // "Updating ..."
  QLabel* Label1 = nullptr;      // "[i/n]"
  QLabel* Label3 = nullptr;      // the percentage
  QLabel* Label_tip = nullptr;
  QProgressBar* Gauge1 = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* CANCEL_BUTTON = nullptr;
  QTimer Timer1;

  void setDownloads(std::vector<DownloadTarget> downloads);
  // Centres on the screen and runs modally.
  int showCentred();

  // Ends the program once the updater runs; tests record the call instead.
  std::function<void()> endProgram;

  bool cancelFlag() const { return m_cancel; }
  qint64 gaugePosition() const { return m_position; }

  void Timer1Timer();
  void Button_OKClick();
  void CANCEL_BUTTONClick();
  // Escape and the window's close button act as Cancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void startFile(int index);
  void blockWritten(qint64 blockBytes);
  void fileFinished(FileDownload::Result result);
  void allDownloaded();
  void closeWindow();
  void tell(const char* text);

  QNetworkAccessManager m_manager;
  std::vector<DownloadTarget> m_downloads;
  FileDownload* m_download = nullptr;
  QStringList m_done;
  int m_index = 0;
  bool m_cancel = false;
  qint64 m_position = 0;
  qint64 m_length = 0;
};

// The percentage shown under the gauge: round(position / length x 100) + " %".
QString percentText(qint64 position, qint64 length);

}  // namespace ferrowind
