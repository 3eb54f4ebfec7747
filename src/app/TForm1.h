#pragma once

#include "profiles/TFormat.h"
#include "sources/ItemList.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;

namespace ferrowind {

// Why start-up failed: the number shown in "Initialization failed, please
// reinstall! Code=...".
enum class StartupFailure { None, DvdPlugIn, FfmpegLibraries, PlayerEngine, Catalogue };
QString startupFailureCode(StartupFailure failure);   // "001", "002", "002-1", "003"
QString startupFailureMessage(StartupFailure failure);

// The main window. It owns the source items, the profile catalogue and the
// current profile; the Parts that act on them reach them through it.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 877;
  static constexpr int kCompactHeight = 516;
  static constexpr int kExpandedHeight = 680;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The creation steps that can fail: media engines, DVD plug-in, settings,
  // catalogue, default profile and output folder. Stops at the first failure.
  StartupFailure FormCreate();

  // A second start asked this instance to come forward.
  void activateFromSecondInstance(const QString& executablePath);

  ItemList& items() { return m_items; }
  const std::vector<TFormat>& catalogue() const { return m_catalogue; }
  int currentProfile() const { return m_currentProfile; }
  bool snapshotAsJpeg() const { return m_snapJpeg; }
  bool firstShowPending() const { return m_firstShow; }

  QLineEdit* EDIT1 = nullptr;
  QPushButton* minimize_button = nullptr;
  QPushButton* close_button = nullptr;

 signals:
  // The automatic update check is due (first show on a counted start day).
  void updateCheckDue();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void FormShow();
  void applyRoundedRegion();
  void centreOnScreen();

  ItemList m_items;
  std::vector<TFormat> m_catalogue;
  int m_currentProfile = 0;
  bool m_firstShow = true;
  bool m_snapJpeg = true;
  QString m_lastOutputFileName;
};

// Left/top that centre a window of `size` on a screen area (integer division).
QPoint centredPosition(const QRect& area, const QSize& size);

}  // namespace ferrowind
