/*
 * Runs the editor window and joins trim, playback, crop, flips and effects around the one item in
 * m_edited. Showing the window queues FormActivate(), which loads the item's values, opens its
 * source and shows the picture at the working start; pressing another thumbnail does the same for
 * its row. Edits are drawn by renderPreview(), which makes the edited pane's picture from the
 * working frame. Flips are stored in the item as they change, slider values only when the item is
 * left or the window closes. FormCreate() has to come before the first showing, since it loads
 * FFmpeg and the old film clip.
 */
#include "editor/TForm_EDIT.h"

#include "common/TimeText.h"

#include "clipedit/ThumbnailStrip.h"
#include "clipedit/TimeLine.h"
#include "controls/BusyState.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "controls/TVelImage.h"
#include "controls/WindowShape.h"
#include "editor/EditorArt.h"
#include "editor/EditorControls.h"
#include "editor/EffectPagePanel.h"
#include "editor/PicturePane.h"
#include "editor/ThumbnailStripView.h"
#include "media/probe/OldFilmClip.h"
#include "media/transcode/MediaLoader.h"
#include "sources/ItemList.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

namespace ferrowind {
namespace {

const QString kApplicationTitle = QStringLiteral("Quillbeck Ferrowind");

// Where the effect page and the crop fields lie, one over the other.
constexpr QPoint kEffectPagePlace{111, 465};
constexpr QSize kEffectPageSize{625, 85};

}  // namespace

// m_edited binds references to the two panes, so Image32 and Image must be declared before it in
// the class: members are initialised in the order of declaration, not in the order written here.
TForm_EDIT::TForm_EDIT(ItemList& items, TForm_wait& waitWindow, QWidget* parent)
    : SkinnedDialog(QSize(kWidth, kHeight), editorart::background(QSize(kWidth, kHeight)), {}, parent),
      Image32(new PicturePane(this)),
      Image(new PicturePane(this)),
      m_items(items),
      m_waitWindow(waitWindow),
      m_edited{items, m_source, *Image32, *Image} {
  setObjectName(QStringLiteral("Form_EDIT"));
  setWindowTitle(QStringLiteral("Edit"));
  setModal(true);
  createControls();
  // The trim comes before playback, which keeps a reference to its working values. connectParts()
  // needs all three parts to exist.
  m_trim = new TrimControls(m_edited, this);
  m_playback = new PlaybackControls(m_edited, m_trim->working(), this);
  m_crop = new CropControls(m_edited, this, Image32, QRect(kEffectPagePlace, kEffectPageSize));
  createFlipToggles();
  createModeButtons();
  connectParts();
  // The effect page lies over the crop fields while it shows; the
  // background lies under everything.
  m_crop->cropPanel->lower();
  // Each lower() puts its widget at the very bottom, so the background has to be the last one
  // lowered.
  MAIN_BACK->lower();
}

TForm_EDIT::~TForm_EDIT() = default;

void TForm_EDIT::closeButtonClicked() {
  m_playback->Timer1.stop();
  m_closing = true;
  close();
}

void TForm_EDIT::createControls() {
  sys_max = addCloseButton(QRect(kWidth - 32, 5, 26, 20));
  sys_max->setObjectName(QStringLiteral("sys_max"));
  sys_max->setToolTip(QString());

  bsSkinScrollBox2 = new ThumbnailStripView(m_items, this);
  bsSkinScrollBox2->setGeometry(8, 30, 733, 53);
  connect(bsSkinScrollBox2, &ThumbnailStripView::pressedAt, this, &TForm_EDIT::stripPressedAt);

  Image32->setObjectName(QStringLiteral("Image32"));
  Image32->setGeometry(10, 91, 362, 227);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setGeometry(377, 91, 365, 227);

  VelButton3 = makeEditorButton(this, "VelButton3", QStringLiteral("Reset"), QRect(540, 572, 115, 25));
  VelButton1 = makeEditorButton(this, "VelButton1", QStringLiteral("Close"), QRect(665, 572, 75, 25));
  connect(VelButton3, &TVelButton::clicked, this, &TForm_EDIT::VelButton3Click);
  connect(VelButton1, &TVelButton::clicked, this, &QDialog::close);

  EFFECT_PAGE = new EffectPagePanel(this);
  EFFECT_PAGE->move(kEffectPagePlace);
  connect(EFFECT_PAGE, &EffectPagePanel::sliderChanged, this, &TForm_EDIT::effectSliderChanged);
}

void TForm_EDIT::createModeButtons() {
  m_cropFrames = editorart::modeButtonFrames(QStringLiteral("Crop"));
  m_effectFrames = editorart::modeButtonFrames(QStringLiteral("Effect"));
  auto frames = [this](const char* name, const QPixmap& strip) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(strip);
    label->setGeometry(0, 0, 297, 46);
    label->hide();
    return label;
  };
  Image1 = frames("Image1", m_cropFrames);
  Image2 = frames("Image2", m_effectFrames);
  // The hover handlers keep strip and active by reference and so see the mode as it is when the
  // mouse comes. The arguments must therefore be members of the window; a local or temporary would
  // be gone by then.
  auto modeButton = [this](const char* name, int top, const QPixmap& strip, const bool& active) {
    auto* button = new TVelImage(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(8, top, 99, 46);
    button->installEventFilter(this);
    // Hovering shows the hover frame, except on the active mode's button.
    connect(button, &TVelImage::mouseEnter, this, [button, &strip, &active] {
      if (!active) button->setPixmap(editorart::modeFrame(strip, editorart::ModeFrame::Hover));
    });
    connect(button, &TVelImage::mouseLeave, this, [button, &strip, &active] {
      if (!active) button->setPixmap(editorart::modeFrame(strip, editorart::ModeFrame::Normal));
    });
    return button;
  };
  Crop_button = modeButton("Crop_button", 465, m_cropFrames, m_cropMode);
  Effect_button = modeButton("Effect_button", 512, m_effectFrames, m_effectsMode);
  setModeFrames();
}

void TForm_EDIT::createFlipToggles() {
  auto makeFlip = [this](const char* name, bool vertical, int left) {
    auto* toggle = new QToolButton(this);
    toggle->setObjectName(QString::fromLatin1(name));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setIcon(QIcon(editorart::flipGlyph(vertical)));
    toggle->setToolTip(vertical ? QStringLiteral("Flip Vertical") : QStringLiteral("Flip Horizontal"));
    toggle->setGeometry(left, 387, 30, 28);
    connect(toggle, &QToolButton::toggled, this, [this, toggle](bool down) { flipToggled(toggle, down); });
    return toggle;
  };
  SpeedButton1 = makeFlip("SpeedButton1", true, 640);
  SpeedButton2 = makeFlip("SpeedButton2", false, 676);
}

void TForm_EDIT::connectParts() {
  connect(m_trim, &TrimControls::pictureSought, m_playback, &PlaybackControls::showPosition);
  connect(m_trim, &TrimControls::renderWanted, this, &TForm_EDIT::renderPreview);
  // During playback the next tick shows the crop.
  connect(m_crop, &CropControls::cropChanged, this, [this] {
    if (!playing()) renderPreview();
  });
  connect(m_playback, &PlaybackControls::pictureShown, this, [this](int64_t position) {
    // The source pane alone takes the plain frame here, as renderPreview() fills the other one.
    // Both panes keep the pixel aspect last set by putWorkingFrame().
    Image32->setPicture(m_source.workingFrame());
    renderPreview();
    m_trim->showPlayingAt(position);
    m_trim->setSetButtonsEnabled(true);
  });
  // Runs inside stop_buttonClick(), before that sets the position text. If the seek fails the
  // panes keep their last picture, but the trim controls still leave the playing state.
  connect(m_playback, &PlaybackControls::stopped, this, [this] {
    if (m_source.showAt(shownStartMicros(m_trim->working().startMicros))) {
      putWorkingFrame();
      renderPreview();
    }
    m_trim->setSetButtonsEnabled(false);
    m_trim->hidePlayProgress();
  });
}

// The first part that cannot be loaded ends the set-up, and the result names it. The renderer gets
// the clip only once it is open.
EditorFailure TForm_EDIT::FormCreate(const QString& dataFolder, const QString& oldFilmPath) {
  applyRoundedRegion(this);
  if (!media::loadFfmpeg(dataFolder)) return EditorFailure::MediaEngine;
  auto clip = std::make_unique<OldFilmClip>();
  if (!clip->open(oldFilmPath)) return EditorFailure::OldFilmClip;
  m_renderer.setOldFilmClip(std::move(clip));
  m_cropMode = false;
  m_effectsMode = true;
  setModeFrames();
  return EditorFailure::None;
}

void TForm_EDIT::prepareShowing() {
  // closeEvent() leaves this set, and FormActivate() returns while it is, so each new showing has
  // to pass through here to load its item.
  m_closing = false;
  const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
  if (target) move(centredPosition(target->geometry(), size()));
}

void TForm_EDIT::runModal() {
  prepareShowing();
  exec();
}

bool TForm_EDIT::flipVertical() const { return SpeedButton1->isChecked(); }

bool TForm_EDIT::flipHorizontal() const { return SpeedButton2->isChecked(); }

void TForm_EDIT::showEvent(QShowEvent* event) {
  SkinnedDialog::showEvent(event);
  m_waitWindow.setEditorWindow(this);
  // The opening work runs once the window shows, once per showing.
  QMetaObject::invokeMethod(this, &TForm_EDIT::FormActivate, Qt::QueuedConnection);
}

void TForm_EDIT::resizeEvent(QResizeEvent* event) {
  SkinnedDialog::resizeEvent(event);
  applyRoundedRegion(this);
}

void TForm_EDIT::closeEvent(QCloseEvent* event) {
  // A FormActivate() still in the event queue sees this and returns without opening a source.
  // Clearing m_activated lets the next showing do its opening work.
  m_closing = true;
  m_activated = false;
  m_playback->Timer1.stop();
  // The last chance to keep the slider values, which until now live in the effect page alone.
  storeEffects();
  m_waitWindow.setEditorWindow(nullptr);
  SkinnedDialog::closeEvent(event);
}

// True means the user has been told and the caller must not go on to open the item.
bool TForm_EDIT::showMessageIfTooShort(int64_t lengthMicros) {
  if (lastsASecond(lengthMicros)) return false;
  QMessageBox::warning(this, kApplicationTitle, kTooShortText);
  return true;
}

// Opening an item

void TForm_EDIT::loadItemValues() {
  const TDVDItem* current = m_edited.item();
  if (!current) return;
  // Sliders and flips are set without signals, so loading an item neither renders nor writes back
  // to it. m_edited's row and length have to be right before this point.
  EFFECT_PAGE->setValues(current->Effects);
  showFlips();
  m_trim->load();
  m_playback->showLength(m_edited.lengthMicros);
  m_trim->setSetButtonsEnabled(false);
}

bool TForm_EDIT::openItemSource() {
  bool usable = false;
  {
    // The inner block ends the busy state before the warning below waits for the user.
    BusyState busy(this, &m_waitWindow);
    // Ends the ticks first, because open() closes the decoder they read from.
    m_playback->halt();
    const TDVDItem* current = m_edited.item();
    usable = current && m_source.open(*current, m_items.dvdMode());
  }
  if (!usable) QMessageBox::warning(this, kApplicationTitle, kLoadFailedText);
  return usable;
}

void TForm_EDIT::showOpenedItem(bool cropFromItem) {
  // The order counts: place() reads the size of the new working frame and the source pane's
  // picture rectangle, so the frame has to be shown before it.
  showFrameAtStart();
  m_playback->showPosition(m_source.workingPositionMicros());
  m_renderer.rewindClip();
  m_crop->place(cropFromItem);
  renderPreview();
}

void TForm_EDIT::FormActivate() {
  // The queued call can arrive after the window was closed or hidden, and several show events can
  // queue several calls. m_activated lets one through until the window closes.
  if (m_closing || m_activated || !isVisible()) return;
  m_activated = true;
  m_crop->setActive(false);
  EFFECT_PAGE->move(kEffectPagePlace);
  EFFECT_PAGE->show();
  EFFECT_PAGE->raise();
  m_effectsMode = true;
  m_cropMode = false;
  setModeFrames();
  m_edited.row = m_items.currentRow();
  const TDVDItem* current = m_edited.item();
  if (!current) return;
  m_edited.lengthMicros = editorLengthOf(*current, m_items.dvdMode());
  loadItemValues();
  bsSkinScrollBox2->refresh();
  // The item's settings are on show by now, so a clip that is too short or cannot be opened leaves
  // the window up with them.
  if (showMessageIfTooShort(m_edited.lengthMicros) || !openItemSource()) return;
  showOpenedItem(true);
}

void TForm_EDIT::stripPressedAt(int x) {
  const int count = m_items.count();
  if (count == 0) return;
  const int row = strip::itemAt(x, count);
  const int previous = m_items.currentRow();
  if (row == previous) return;
  // Has to precede the change of m_edited.row below, or the old item's slider values would be
  // written to the new item.
  storeEffects();
  m_items.setCurrentRow(row);
  bsSkinScrollBox2->refresh();
  const int64_t length = editorLengthOf(*m_items.at(row), m_items.dvdMode());
  emit currentRowSwitched(row);
  // The row has already been switched and announced, so a refusal takes both back. Pressing a too
  // short row 5 while on row 2 emits currentRowSwitched() with 5, then with 2. m_edited.row is
  // still 2, so the editor's own item never changed.
  if (showMessageIfTooShort(length)) {
    m_items.setCurrentRow(previous);
    bsSkinScrollBox2->refresh();
    emit currentRowSwitched(previous);
    return;
  }
  // openItemSource() opens whatever item this row names, so it is set first.
  m_edited.row = row;
  if (!openItemSource()) return;
  m_edited.lengthMicros = length;
  loadItemValues();
  showOpenedItem(true);
}

void TForm_EDIT::VelButton3Click() {
  TDVDItem* current = m_edited.item();
  if (!current) return;
  // The item is reset first and loadItemValues() then reads it back into the controls, so the two
  // agree.
  current->Effects = EffectValues{};
  current->FlipVertical = current->FlipHorizontal = false;
  current->HasEffects = false;
  resetTrim(*current, m_edited.lengthMicros);
  loadItemValues();
  if (showMessageIfTooShort(m_edited.lengthMicros) || !openItemSource()) return;
  showOpenedItem(false);
}

void TForm_EDIT::putWorkingFrame() {
  // Both panes show the item's pictures with its pixel shape.
  const Frame24& frame = m_source.workingFrame();
  const TDVDItem* current = m_edited.item();
  const double pixelAspect = current ? pixelAspectOf(*current, m_items.dvdMode(), frame.width(), frame.height()) : 1.0;
  // Set before setPicture(), which uses the aspect while scaling. The edited pane gets the plain
  // frame too, until the next renderPreview() replaces it.
  Image32->setPixelAspect(pixelAspect);
  Image->setPixelAspect(pixelAspect);
  Image32->setPicture(frame);
  Image->setPicture(frame);
}

void TForm_EDIT::showFrameAtStart() {
  // If nothing can be decoded there, both panes keep what they show.
  if (m_source.showAt(shownStartMicros(m_trim->working().startMicros))) putWorkingFrame();
}

// Effects

void TForm_EDIT::renderPreview() {
  TDVDItem* current = m_edited.item();
  const Frame24& frame = m_source.workingFrame();
  // The busy flag keeps a second render from starting while one is writing m_editedFrame.
  // PlaybackControls reads the same flag and skips its ticks.
  if (!current || frame.isEmpty() || m_edited.renderBusy) return;
  m_edited.renderBusy = true;
  // The sliders' values reach the item when the editor leaves it; the flips
  // are the item's already.
  EffectSettings settings = effectSettingsOf(*current);
  // Replaces only the EffectValues part of the settings; the rest, taken from the item, stays.
  static_cast<EffectValues&>(settings) = EFFECT_PAGE->values();
  // The output draws a text subtitle onto the cropped picture.
  SubtitleAfterCrop subtitle;
  if (m_source.subtitleFollowsCrop()) {
    // The plain frame is passed by address and the callback uses m_source, so both must stay
    // unchanged until the render below returns.
    subtitle = SubtitleAfterCrop{&m_source.plainFrame(), [this](Frame24& cropped) { m_source.drawSubtitleOnto(cropped); }};
  }
  // The namespace is needed: the bare name would mean this member function.
  ferrowind::renderPreview(m_renderer, settings, frame, *current, m_editedFrame, subtitle);
  Image->setPicture(m_editedFrame);
  m_edited.renderBusy = false;
}

void TForm_EDIT::effectSliderChanged(int tab, int) {
  // The renderer is told before the render, so that the picture drawn next already takes the
  // change into account.
  if (effectTabs()[size_t(tab)].rebuildsScratchLines) m_renderer.oldFilmValueChosen();
  renderPreview();
}

void TForm_EDIT::showFlips() {
  const TDVDItem* current = m_edited.item();
  // Unblocked, the first setChecked() would run flipToggled(), which would store the other
  // button's old state in the item.
  const QSignalBlocker quietVertical(SpeedButton1), quietHorizontal(SpeedButton2);
  SpeedButton1->setChecked(current && current->FlipVertical);
  // The buttons allow one flip at a time, so for an item with both flags set Vertical is shown
  // down and Horizontal up. The item itself is not altered here.
  SpeedButton2->setChecked(current && current->FlipHorizontal && !current->FlipVertical);
}

void TForm_EDIT::flipToggled(QToolButton* toggle, bool down) {
  // One group in which all may be up: pressing one lets the other up.
  QToolButton* other = toggle == SpeedButton1 ? SpeedButton2 : SpeedButton1;
  if (down && other->isChecked()) {
    // Without this, letting the other button up would run flipToggled() again and render the
    // picture twice.
    const QSignalBlocker quiet(other);
    other->setChecked(false);
  }
  if (TDVDItem* current = m_edited.item()) {
    current->FlipVertical = SpeedButton1->isChecked();
    current->FlipHorizontal = SpeedButton2->isChecked();
    // Worked out again from the item, since letting a flip up may have removed its last effect.
    current->HasEffects = current->hasAnyEffect();
  }
  renderPreview();
}

void TForm_EDIT::storeEffects() {
  if (TDVDItem* current = m_edited.item()) {
    current->Effects = EFFECT_PAGE->values();
    current->HasEffects = current->hasAnyEffect();
  }
}

// Modes

void TForm_EDIT::setModeFrames() {
  // Also replaces a hover frame, so a button pressed under the mouse changes to its active look at
  // once.
  Crop_button->setPixmap(
      editorart::modeFrame(m_cropFrames, m_cropMode ? editorart::ModeFrame::Active : editorart::ModeFrame::Normal));
  Effect_button->setPixmap(editorart::modeFrame(
      m_effectFrames, m_effectsMode ? editorart::ModeFrame::Active : editorart::ModeFrame::Normal));
}

void TForm_EDIT::Crop_buttonMouseDown() {
  // Hiding the page uncovers the crop fields, which lie in the same place beneath it.
  EFFECT_PAGE->hide();
  m_cropMode = true;
  m_effectsMode = false;
  setModeFrames();
  m_crop->setActive(true);
  // Without a picture there is no size to set the fields by. The mode has switched all the same,
  // and showOpenedItem() places the crop once an item opens.
  if (m_source.workingFrame().isEmpty()) return;
  m_crop->place(true);
}

void TForm_EDIT::Effect_buttonMouseDown() {
  EFFECT_PAGE->move(kEffectPagePlace);
  EFFECT_PAGE->show();
  // Raised again so that the page covers the crop fields, which stay visible beneath it.
  EFFECT_PAGE->raise();
  m_crop->setActive(false);
  m_cropMode = false;
  m_effectsMode = true;
  setModeFrames();
}

bool TForm_EDIT::eventFilter(QObject* watched, QEvent* event) {
  // The mode changes on the press, not the release, and with whichever mouse button. Returning
  // true keeps the press from the button itself; other events, such as those behind hovering, go
  // on to it.
  if ((watched == Crop_button || watched == Effect_button) && event->type() == QEvent::MouseButtonPress) {
    if (watched == Crop_button) Crop_buttonMouseDown();
    else Effect_buttonMouseDown();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ferrowind
