#pragma once

#include "conversion/ItemEffects.h"
#include "media/editmedia/EditorFrameSource.h"
#include "editor/CropControls.h"
#include "editor/EditedItem.h"
#include "editor/PlaybackControls.h"
#include "editor/TrimControls.h"

#include "controls/SkinnedDialog.h"

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace ferrowind {

class EffectPagePanel;
class ItemList;
class PicturePane;
class TForm_wait;
class TVelButton;
class TVelImage;
class ThumbnailStripView;
struct TDVDItem;

// Why the editor could not be made: Code=004 (the media engine) or Code=005
// (the old-film clip).
enum class EditorFailure { None, MediaEngine, OldFilmClip };

// The clip editor: trim, crop and effects of the source list's items, one at
// a time, with a strip of the items across its top. It works on the list's
// current row; its parts (trim, crop, playback) write into the item, and the
// window composes them with the strip, the panes and the effect page.
class TForm_EDIT : public SkinnedDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 750;
  static constexpr int kHeight = 608;
  static constexpr int kTickMs = PlaybackControls::kTickMs;

  TForm_EDIT(ItemList& items, TForm_wait& waitWindow, QWidget* parent = nullptr);
  ~TForm_EDIT() override;

  // The creation steps that can fail: the media engine in `dataFolder` and
  // the old-film clip.
  EditorFailure FormCreate(const QString& dataFolder, const QString& oldFilmPath);

  // Clears the closing flag and centres the editor on the screen, as before
  // every showing; runModal then shows it modally.
  void prepareShowing();
  void runModal();

  TrimControls& trim() { return *m_trim; }
  CropControls& crop() { return *m_crop; }
  PlaybackControls& playback() { return *m_playback; }

  bool flipVertical() const;
  bool flipHorizontal() const;
  EffectRenderer& renderer() { return m_renderer.chain(); }
  const Frame24& editedFrame() const { return m_editedFrame; }
  const Frame24& workingFrame() const { return m_source.workingFrame(); }
  EditorFrameSource& frameSource() { return m_source; }
  const WorkingTrim& workingTrim() const { return m_trim->working(); }
  int64_t editorLength() const { return m_edited.lengthMicros; }
  bool cropMode() const { return m_cropMode; }
  bool playing() const { return m_playback->playing(); }
  // The opening work has run for this showing.
  bool activated() const { return m_activated; }
  const CropFields& shownCrop() const { return m_crop->shown(); }
  int ticksShown() const { return m_playback->ticksShown(); }
  int ticksSkippedBusy() const { return m_playback->ticksSkippedBusy(); }
  int picturesDropped() const { return m_playback->picturesDropped(); }

  TVelButton* sys_max = nullptr;
  ThumbnailStripView* bsSkinScrollBox2 = nullptr;
  PicturePane* Image32 = nullptr;
  PicturePane* Image = nullptr;
  TVelButton* VelButton3 = nullptr;  // Reset
  TVelButton* VelButton1 = nullptr;  // Close
  TVelImage* Crop_button = nullptr;
  TVelImage* Effect_button = nullptr;
  QLabel* Image1 = nullptr;  // Crop_button's three frames
  QLabel* Image2 = nullptr;  // Effect_button's three frames
  EffectPagePanel* EFFECT_PAGE = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // FlipVertical
  QToolButton* SpeedButton2 = nullptr;  // FlipHorizontal

  inline static const QString kTooShortText = QStringLiteral("The title less than 1 second, can not be edit and play.");
  inline static const QString kLoadFailedText = QStringLiteral("Title loading failed.");

  // Handlers, public so that the window's parts, tests and benchmarks reach
  // the same code.
  void Play_ButtonClick() { m_playback->Play_ButtonClick(); }
  void pause_buttonClick() { m_playback->pause_buttonClick(); }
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
  // Stops the playback clock before the window closes.
  void closeButtonClicked() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void createModeButtons();
  void createFlipToggles();
  void connectParts();
  void FormActivate();
  // Opening an item, as activation, the strip and Reset do it: its values
  // into the controls, its source opened with the busy look (saying so when
  // it is too short or cannot be opened), its frame at the working start,
  // the crop placed and the edited pane rendered.
  void loadItemValues();
  bool openItemSource();
  void showOpenedItem(bool cropFromItem);
  void showFrameAtStart();
  void putWorkingFrame();
  void effectSliderChanged(int tab, int value);
  void storeEffects();
  // The toggles show the item's flips; a click stores them at once.
  void showFlips();
  void flipToggled(QToolButton* toggle, bool down);
  void setModeFrames();
  bool showMessageIfTooShort(int64_t lengthMicros);

  ItemList& m_items;
  TForm_wait& m_waitWindow;
  EditorFrameSource m_source;
  ItemEffectRenderer m_renderer;
  Frame24 m_editedFrame;
  EditedItem m_edited;
  TrimControls* m_trim = nullptr;
  CropControls* m_crop = nullptr;
  PlaybackControls* m_playback = nullptr;
  QPixmap m_cropFrames;
  QPixmap m_effectFrames;

  bool m_closing = false;
  bool m_activated = false;
  bool m_cropMode = false;
  bool m_effectsMode = true;
};

}  // namespace ferrowind
