#pragma once

#include "clipedit/CropBand.h"
#include "clipedit/EditSession.h"
#include "clipedit/PlaybackTick.h"
#include "clipedit/TimeLine.h"
#include "editmedia/EditorFrameSource.h"
#include "conversion/ItemEffects.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QToolButton;

namespace ferrowind {

class CropBandLayer;
class EffectPagePanel;
class ItemList;
class PicturePane;
class TForm_wait;
class TVelButton;
class TVelImage;
class ThumbnailStripView;
class WindowDragger;
struct TDVDItem;

// Why the editor could not be made: Code=004 (the media engine) or Code=005
// (the old-film clip).
enum class EditorFailure { None, MediaEngine, OldFilmClip };

// The clip editor: trim, crop and effects of the source list's items, one at
// a time, with a strip of the items across its top. It works on the list's
// current row and writes trim, crop and effect values into the items.
class TForm_EDIT : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 750;
  static constexpr int kHeight = 608;
  static constexpr int kTickMs = 33;
  static constexpr int kSeekTickMs = 500;

  TForm_EDIT(ItemList& items, TForm_wait& waitWindow, QWidget* parent = nullptr);
  ~TForm_EDIT() override;

  // The creation steps that can fail: the media engine in `dataFolder` and
  // the old-film clip.
  EditorFailure FormCreate(const QString& dataFolder, const QString& oldFilmPath);

  // Clears the closing flag and centres the editor on the screen, as before
  // every showing; runModal then shows it modally.
  void prepareShowing();
  void runModal();

  bool flipVertical() const;
  bool flipHorizontal() const;
  EffectRenderer& renderer() { return m_renderer.chain(); }
  const Frame24& editedFrame() const { return m_edited; }
  const Frame24& workingFrame() const { return m_source.workingFrame(); }
  EditorFrameSource& frameSource() { return m_source; }
  const WorkingTrim& workingTrim() const { return m_trim; }
  int64_t editorLength() const { return m_lengthMicros; }
  bool cropMode() const { return m_cropMode; }
  bool playing() const { return Timer1.isActive(); }
  // The opening work has run for this showing.
  bool activated() const { return m_activated; }
  const CropFields& shownCrop() const { return m_shownCrop; }
  // Since the last Play: the ticks that showed a picture, those that found a
  // render still running, and the pictures passed over because their time
  // had gone.
  int ticksShown() const { return m_ticksShown; }
  int ticksSkippedBusy() const { return m_ticksSkippedBusy; }
  int picturesDropped() const { return m_pacer.dropped(); }

  QLabel* MAIN_BACK = nullptr;
  TVelButton* sys_max = nullptr;
  ThumbnailStripView* bsSkinScrollBox2 = nullptr;
  PicturePane* Image32 = nullptr;
  PicturePane* Image = nullptr;
  CropBandLayer* cropBand = nullptr;
  TVelButton* Play_Button = nullptr;
  TVelButton* pause_button = nullptr;
  TVelButton* stop_button = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label7 = nullptr;
  TVelButton* VelButton3 = nullptr;  // Reset
  TVelButton* VelButton1 = nullptr;  // Close
  TVelImage* Crop_button = nullptr;
  TVelImage* Effect_button = nullptr;
  QLabel* Image1 = nullptr;  // Crop_button's three frames
  QLabel* Image2 = nullptr;  // Effect_button's three frames
  // Trim
  QLabel* Image_clip = nullptr;
  TVelButton* VelButton_start = nullptr;
  TVelButton* VelButoon_end = nullptr;
  QLabel* Image_play = nullptr;
  TVelButton* start_button = nullptr;
  TVelButton* end_button = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;
  // Crop
  QWidget* cropPanel = nullptr;
  QSpinBox* NEdit1 = nullptr;  // Left
  QSpinBox* NEdit2 = nullptr;  // Right
  QSpinBox* NEdit3 = nullptr;  // Top
  QSpinBox* NEdit4 = nullptr;  // Bottom
  QSpinBox* nedit_x = nullptr;  // Width
  QSpinBox* nedit_y = nullptr;  // Height
  QPushButton* bsSkinButton6 = nullptr;  // Restore
  // Effects
  EffectPagePanel* EFFECT_PAGE = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // FlipVertical
  QToolButton* SpeedButton2 = nullptr;  // FlipHorizontal

  QTimer Timer1;
  QTimer Timer_SEEK;

  inline static const QString kTooShortText = QStringLiteral("The title less than 1 second, can not be edit and play.");
  inline static const QString kLoadFailedText = QStringLiteral("Title loading failed.");

  // Handlers, public so that the window's parts and tests reach the same code.
  void Play_ButtonClick();
  void pause_buttonClick();
  void stop_buttonClick();
  void VelButton3Click();
  void Crop_buttonMouseDown();
  void Effect_buttonMouseDown();
  void stripPressedAt(int x);
  // The render of the edited pane in preview mode.
  void renderPreview();

 signals:
  // The strip made another row current.
  void currentRowSwitched(int row);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void createTrimControls();
  void createCropControls();
  void FormActivate();
  TDVDItem* item();
  bool openCurrentSource();
  // Runs `open` with the busy look; says so and returns false when the
  // source cannot be opened.
  bool openWithBusyLook(const std::function<bool()>& open);
  void showFrameAtStart();
  void putWorkingFrame();
  void loadTrim();
  void placeMarkers();
  void updateSpanBar();
  void showCut();
  void setTrimButtonsEnabled(bool enabled);
  void placeCropBand(bool fromItem);
  void writeCropFields(const CropFields& fields);
  // Where the band lies for the fields (over the picture for the whole frame).
  BandRect bandOfCrop(const CropFields& fields) const;
  // The fields and band shown, stored in the item when the crop changed.
  void applyCrop(const CropFields& fields, const BandRect& band);
  void cropFieldTyped(CropField field, int value);
  void bandDragged();
  void Timer1Timer();
  void Timer_SEEKTimer();
  void seekAndShow(int64_t target, bool afterStartMarker);
  void Edit1Change();
  void Edit2Change();
  // A typed start or end time: taken when it reads and keeps the trim in
  // order, shown invalid otherwise.
  enum class TrimSide { Start, End };
  void applyTypedTrimTime(TrimSide side);
  void start_buttonClick();
  void end_buttonClick();
  void markerDragged(bool startMarker, int globalX);
  void markerReleased(bool startMarker);
  void effectSliderChanged(int tab, int value);
  void storeEffects();
  // The toggles show the item's flips; a click stores them at once.
  void showFlips();
  void flipToggled(QToolButton* toggle, bool down);
  void stopPlayback();
  void setModeFrames();
  bool showMessageIfTooShort(int64_t lengthMicros);

  ItemList& m_items;
  TForm_wait& m_waitWindow;
  EditorFrameSource m_source;
  ItemEffectRenderer m_renderer;
  Frame24 m_edited;
  WindowDragger* m_dragger = nullptr;
  QPixmap m_cropFrames;
  QPixmap m_effectFrames;

  int64_t m_lengthMicros = 0;
  WorkingTrim m_trim;
  int m_editedRow = -1;
  bool m_closing = false;
  bool m_activated = false;
  bool m_cropMode = false;
  bool m_effectsMode = true;
  bool m_renderBusy = false;
  bool m_suppressTimes = false;
  bool m_suppressCrop = false;
  // Marker drag
  bool m_dragging = false;
  int m_lastPointerX = 0;
  // Seek
  int64_t m_seekTarget = 0;
  bool m_seekDone = false;
  int m_seekTicks = 0;
  // Crop
  PictureRect m_picture;
  CropScales m_scales;
  CropFields m_shownCrop;
  // Playback keeps time by this clock.
  QElapsedTimer m_clock;
  PlaybackPacer m_pacer;
  int m_ticksShown = 0;
  int m_ticksSkippedBusy = 0;
};

}  // namespace ferrowind
