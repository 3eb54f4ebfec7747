#pragma once

#include "media/player/TFFPlayer.h"
#include "playback/PlayState.h"
#include "playback/PreviewRules.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace ferrowind {

class ItemList;
class PlayerDisplay;
class SkinGauge;
class SkinTrackBar;
class SnapshotControls;
class TForm_wait;
class TVelButton;
struct TDVDItem;

// What the preview works with: the main window it puts its controls on (and
// disables while a source opens), the wait window and the source items.
struct PreviewParts {
  QWidget& window;
  TForm_wait& waitWindow;
  ItemList& items;
  // Stays enabled while a stream choice change reopens the preview.
  const QWidget* profileMenu = nullptr;
};

// The DVD source a title opens from; empty when there is none.
using DvdTitleSource = std::function<QString(const TDVDItem& title)>;

// The main window's preview: the Display panel, Play, Pause and Stop, the
// position bar with its seek rules, the volume bar and mute, and the snapshot
// controls. It owns the player.
class PreviewPanel : public QObject {
  Q_OBJECT
 public:
  PreviewPanel(const PreviewParts& parts, DvdTitleSource dvdTitleSource);
  ~PreviewPanel() override;

  TFFPlayer& player() { return *m_player; }
  SnapshotControls& snapshots() { return *m_snapshots; }
  const SeekState& seekState() const { return m_seek; }
  SeekState& seekState() { return m_seek; }

  // The source the next Play opens, and its stored length.
  const QString& pendingSource() const { return m_pendingSource; }
  int64_t storedLengthMicros() const { return m_storedLengthMicros; }
  // A row became current: its source, length and total time; Play is shown
  // enabled and Pause hidden.
  void setSource(const QString& pendingSource, int64_t storedLengthMicros, const QString& totalTimeText);

  // A stream choice of the previewed title changed: when the player is not
  // stopped, the title opens again from the remembered position. False when
  // it was reopened with none of its chapters.
  bool reopenPreview();

  // Stops the player and lets it go, before the window and the items do.
  void shutdown();

  PlayerDisplay* Display = nullptr;
  TVelButton* Play_Button = nullptr;
  TVelButton* Pause_Button = nullptr;
  TVelButton* Stop_Button = nullptr;
  SkinTrackBar* bsSkinTrackBar1 = nullptr;  // position 0 ... 279
  SkinGauge* Gauge1 = nullptr;
  QLabel* Label8 = nullptr;  // elapsed
  QLabel* Label9 = nullptr;  // "/"
  QLabel* Label7 = nullptr;  // total
  SkinTrackBar* bsSkinTrackBar2 = nullptr;  // volume 0 ... 128
  SkinGauge* Gauge2 = nullptr;
  TVelButton* SOUND_button = nullptr;
  TVelButton* Mute_button = nullptr;
  QTimer seek_timer;

  // The row's burnt subtitle drawn over the playing picture, as the output will have it.
  void showBurntSubtitle(const TDVDItem& row);
  void Play_ButtonClick();
  void Pause_ButtonClick();
  void Stop_ButtonClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gauge1 under the position bar, as long as the played part.
  void showPlayedFill();
  void createControls();
  void FFPlayerFileOpen();
  void FFPlayerPosition(qint64 positionMicros);
  void FFPlayerState(TPlayState state);
  void bsSkinTrackBar1Change(int value);
  void bsSkinTrackBar1MouseUp();
  void seek_timerTimer();
  void bsSkinTrackBar2Change(int value);
  void SOUND_buttonClick();
  void Mute_buttonClick();
  void flickerPlayButton();
  bool openDvdTitle(const TDVDItem& title, std::optional<int64_t> startMicros);

  PreviewParts m_parts;
  DvdTitleSource m_dvdTitleSource;
  std::unique_ptr<TFFPlayer> m_player;
  SnapshotControls* m_snapshots = nullptr;
  SeekState m_seek;
  QString m_pendingSource;
  int64_t m_storedLengthMicros = 0;
};

}  // namespace ferrowind
