#include "editor/TForm_EDIT.h"

#include "clipedit/PlaybackTick.h"
#include "clipedit/ThumbnailStrip.h"
#include "clipedit/TimeField.h"
#include "common/TimeText.h"
#include "controls/BusyState.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "controls/TVelImage.h"
#include "controls/WindowDragger.h"
#include "controls/WindowShape.h"
#include "editor/CaptionLabel.h"
#include "editor/CropBandLayer.h"
#include "editor/EditorArt.h"
#include "editor/EffectPagePanel.h"
#include "editor/PicturePane.h"
#include "editor/ThumbnailStripView.h"
#include "media/probe/OldFilmClip.h"
#include "media/transcode/MediaLoader.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"
#include "sources/ItemList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace ferrowind {
namespace {

const QString kApplicationTitle = QStringLiteral("Quillbeck Ferrowind");

// Places of the time line's controls.
constexpr int kMarkerTop = 329;
constexpr int kSpanBarTop = 335;
constexpr int kProgressTop = 343;
constexpr QPoint kEffectPagePlace{111, 465};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new CaptionLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFont(skin::skinFont(12, false));
  QPalette look = label->palette();
  look.setColor(QPalette::WindowText, palette::kText);
  label->setPalette(look);
  return label;
}

TVelButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* button = new TVelButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setPicture(skin::pushButtonStrip(place.size(), caption));
  button->move(place.topLeft());
  return button;
}

// Typed times show in red while they do not read; in the field's own text
// colour otherwise.
void showTimeValid(QLineEdit* edit, bool valid) {
  QPalette look = edit->palette();
  look.setColor(QPalette::Text, valid ? QApplication::palette(edit).color(QPalette::Text) : QColor(Qt::red));
  edit->setPalette(look);
}

}  // namespace

TForm_EDIT::TForm_EDIT(ItemList& items, TForm_wait& waitWindow, QWidget* parent)
    : QDialog(parent), m_items(items), m_waitWindow(waitWindow) {
  setObjectName(QStringLiteral("Form_EDIT"));
  setWindowTitle(QStringLiteral("Edit"));
  setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
  setModal(true);
  setFixedSize(kWidth, kHeight);
  createControls();
  createTrimControls();
  createCropControls();
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(kTickMs);
  Timer1.setTimerType(Qt::PreciseTimer);
  m_clock.start();
  connect(&Timer1, &QTimer::timeout, this, &TForm_EDIT::Timer1Timer);
  Timer_SEEK.setObjectName(QStringLiteral("Timer_SEEK"));
  Timer_SEEK.setInterval(kSeekTickMs);
  connect(&Timer_SEEK, &QTimer::timeout, this, &TForm_EDIT::Timer_SEEKTimer);
}

TForm_EDIT::~TForm_EDIT() {
  Timer1.stop();
  Timer_SEEK.stop();
}

void TForm_EDIT::createControls() {
  MAIN_BACK = new QLabel(this);
  MAIN_BACK->setObjectName(QStringLiteral("MAIN_BACK"));
  MAIN_BACK->setGeometry(0, 0, kWidth, kHeight);
  MAIN_BACK->setPixmap(editorart::background(size()));
  m_dragger = new WindowDragger(this);
  m_dragger->watch(MAIN_BACK);

  sys_max = new TVelButton(this);
  sys_max->setObjectName(QStringLiteral("sys_max"));
  sys_max->setPicture(skin::closeButtonStrip(QSize(26, 20)));
  sys_max->move(kWidth - 32, 5);
  connect(sys_max, &TVelButton::clicked, this, [this] {
    Timer1.stop();
    m_closing = true;
    close();
  });

  bsSkinScrollBox2 = new ThumbnailStripView(m_items, this);
  bsSkinScrollBox2->setGeometry(8, 30, 733, 53);
  connect(bsSkinScrollBox2, &ThumbnailStripView::pressedAt, this, &TForm_EDIT::stripPressedAt);

  Image32 = new PicturePane(this);
  Image32->setObjectName(QStringLiteral("Image32"));
  Image32->setGeometry(10, 91, 362, 227);
  Image = new PicturePane(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setGeometry(377, 91, 365, 227);
  cropBand = new CropBandLayer(Image32);
  cropBand->setObjectName(QStringLiteral("cropBand"));
  connect(cropBand, &CropBandLayer::bandDragged, this, &TForm_EDIT::bandDragged);

  Play_Button = makeButton(this, "Play_Button", QStringLiteral("Play"), QRect(300, 352, 60, 24));
  pause_button = makeButton(this, "pause_button", QStringLiteral("Pause"), QRect(300, 352, 60, 24));
  stop_button = makeButton(this, "stop_button", QStringLiteral("Stop"), QRect(366, 352, 60, 24));
  pause_button->hide();
  stop_button->setEnabled(false);
  connect(Play_Button, &TVelButton::clicked, this, &TForm_EDIT::Play_ButtonClick);
  connect(pause_button, &TVelButton::clicked, this, &TForm_EDIT::pause_buttonClick);
  connect(stop_button, &TVelButton::clicked, this, &TForm_EDIT::stop_buttonClick);
  Label8 = makeLabel(this, "Label8", QStringLiteral("00:00:00"), QRect(21, 354, 60, 20));
  Label9 = makeLabel(this, "Label9", QStringLiteral("/"), QRect(82, 354, 8, 20));
  Label7 = makeLabel(this, "Label7", QStringLiteral("00:00:00"), QRect(92, 354, 60, 20));

  VelButton3 = makeButton(this, "VelButton3", QStringLiteral("Reset"), QRect(540, 572, 115, 25));
  VelButton1 = makeButton(this, "VelButton1", QStringLiteral("Close"), QRect(665, 572, 75, 25));
  connect(VelButton3, &TVelButton::clicked, this, &TForm_EDIT::VelButton3Click);
  connect(VelButton1, &TVelButton::clicked, this, &QDialog::close);

  m_cropFrames = editorart::modeButtonFrames(QStringLiteral("Crop"));
  m_effectFrames = editorart::modeButtonFrames(QStringLiteral("Effect"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(m_cropFrames);
  Image1->setGeometry(0, 0, 297, 46);
  Image1->hide();
  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(m_effectFrames);
  Image2->setGeometry(0, 0, 297, 46);
  Image2->hide();
  Crop_button = new TVelImage(this);
  Crop_button->setObjectName(QStringLiteral("Crop_button"));
  Crop_button->setGeometry(8, 465, 99, 46);
  Effect_button = new TVelImage(this);
  Effect_button->setObjectName(QStringLiteral("Effect_button"));
  Effect_button->setGeometry(8, 512, 99, 46);
  Crop_button->installEventFilter(this);
  Effect_button->installEventFilter(this);
  connect(Crop_button, &TVelImage::mouseEnter, this, [this] {
    if (!m_cropMode) Crop_button->setPixmap(editorart::modeFrame(m_cropFrames, editorart::ModeFrame::Hover));
  });
  connect(Crop_button, &TVelImage::mouseLeave, this, [this] {
    if (!m_cropMode) Crop_button->setPixmap(editorart::modeFrame(m_cropFrames, editorart::ModeFrame::Normal));
  });
  connect(Effect_button, &TVelImage::mouseEnter, this, [this] {
    if (!m_effectsMode) Effect_button->setPixmap(editorart::modeFrame(m_effectFrames, editorart::ModeFrame::Hover));
  });
  connect(Effect_button, &TVelImage::mouseLeave, this, [this] {
    if (!m_effectsMode)
      Effect_button->setPixmap(editorart::modeFrame(m_effectFrames, editorart::ModeFrame::Normal));
  });
  setModeFrames();

  EFFECT_PAGE = new EffectPagePanel(this);
  EFFECT_PAGE->move(kEffectPagePlace);
  connect(EFFECT_PAGE, &EffectPagePanel::sliderChanged, this, &TForm_EDIT::effectSliderChanged);
}

void TForm_EDIT::createTrimControls() {
  Image_clip = new QLabel(this);
  Image_clip->setObjectName(QStringLiteral("Image_clip"));
  Image_clip->setGeometry(21, kSpanBarTop, TimeLine::kPixels, 5);
  Image_clip->setAutoFillBackground(true);
  QPalette spanLook = Image_clip->palette();
  spanLook.setColor(QPalette::Window, palette::kAccent);
  Image_clip->setPalette(spanLook);
  Image_play = new QLabel(this);
  Image_play->setObjectName(QStringLiteral("Image_play"));
  Image_play->setGeometry(21, kProgressTop, 0, 1);
  Image_play->setAutoFillBackground(true);
  QPalette playLook = Image_play->palette();
  playLook.setColor(QPalette::Window, palette::kAttention);
  Image_play->setPalette(playLook);

  VelButton_start = new TVelButton(this);
  VelButton_start->setObjectName(QStringLiteral("VelButton_start"));
  VelButton_start->setPicture(editorart::markerStrip(editorart::Marker::Start));
  VelButton_start->move(TimeLine::kStartOrigin, kMarkerTop);
  VelButoon_end = new TVelButton(this);
  VelButoon_end->setObjectName(QStringLiteral("VelButoon_end"));
  VelButoon_end->setPicture(editorart::markerStrip(editorart::Marker::End));
  VelButoon_end->move(TimeLine::kEndMarkerLimit - 1, kMarkerTop);
  VelButton_start->installEventFilter(this);
  VelButoon_end->installEventFilter(this);

  start_button = makeButton(this, "start_button", QStringLiteral("Set Start"), QRect(540, 352, 95, 24));
  end_button = makeButton(this, "end_button", QStringLiteral("Set End"), QRect(645, 352, 95, 24));
  start_button->setEnabled(false);
  end_button->setEnabled(false);
  connect(start_button, &TVelButton::clicked, this, &TForm_EDIT::start_buttonClick);
  connect(end_button, &TVelButton::clicked, this, &TForm_EDIT::end_buttonClick);

  Label1 = makeLabel(this, "Label1", QStringLiteral("Start time\uFF1A"), QRect(21, 392, 80, 20));
  Edit1 = new QLineEdit(QStringLiteral("00:00:00"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(101, 389, 95, 24);
  Label2 = makeLabel(this, "Label2", QStringLiteral("End time\uFF1A"), QRect(210, 392, 70, 20));
  Edit2 = new QLineEdit(QStringLiteral("00:00:00"), this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setGeometry(280, 389, 95, 24);
  Label4 = makeLabel(this, "Label4", QStringLiteral("Cutted time\uFF1A"), QRect(392, 392, 90, 20));
  Label3 = makeLabel(this, "Label3", QStringLiteral("00:00:00"), QRect(482, 392, 70, 20));
  connect(Edit1, &QLineEdit::textChanged, this, &TForm_EDIT::Edit1Change);
  connect(Edit2, &QLineEdit::textChanged, this, &TForm_EDIT::Edit2Change);

  auto makeFlip = [this](const char* name, bool vertical, int left) {
    auto* toggle = new QToolButton(this);
    toggle->setObjectName(QString::fromLatin1(name));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setIcon(QIcon(editorart::flipGlyph(vertical)));
    toggle->setToolTip(vertical ? QStringLiteral("Flip Vertical") : QStringLiteral("Flip Horizontal"));
    toggle->setGeometry(left, 387, 30, 28);
    return toggle;
  };
  SpeedButton1 = makeFlip("SpeedButton1", true, 640);
  SpeedButton2 = makeFlip("SpeedButton2", false, 676);
  connect(SpeedButton1, &QToolButton::toggled, this, [this](bool down) { flipToggled(SpeedButton1, down); });
  connect(SpeedButton2, &QToolButton::toggled, this, [this](bool down) { flipToggled(SpeedButton2, down); });
}

void TForm_EDIT::createCropControls() {
  cropPanel = new QWidget(this);
  cropPanel->setObjectName(QStringLiteral("cropPanel"));
  cropPanel->setGeometry(QRect(kEffectPagePlace, QSize(625, 85)));
  auto field = [this](const char* name, const char* caption, int left, int top) {
    makeLabel(cropPanel, "", QString::fromLatin1(caption), QRect(left, top + 3, 50, 20));
    auto* spin = new QSpinBox(cropPanel);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, 0);
    spin->setGeometry(left + 52, top, 80, 24);
    return spin;
  };
  NEdit1 = field("NEdit1", "Left:", 10, 10);
  NEdit3 = field("NEdit3", "Top:", 10, 46);
  NEdit2 = field("NEdit2", "Right:", 160, 10);
  NEdit4 = field("NEdit4", "Bottom:", 160, 46);
  nedit_x = field("nedit_x", "Width:", 310, 10);
  nedit_y = field("nedit_y", "Height:", 310, 46);
  nedit_x->setRange(0, 1 << 16);
  nedit_y->setRange(0, 1 << 16);
  bsSkinButton6 = new QPushButton(QStringLiteral("Restore"), cropPanel);
  bsSkinButton6->setObjectName(QStringLiteral("bsSkinButton6"));
  bsSkinButton6->setGeometry(480, 28, 90, 26);
  const std::pair<QSpinBox*, CropField> fields[] = {
      {NEdit1, CropField::Left},  {NEdit3, CropField::Top},    {NEdit2, CropField::Right},
      {NEdit4, CropField::Bottom}, {nedit_x, CropField::Width}, {nedit_y, CropField::Height},
  };
  for (const auto& [spin, which] : fields) {
    // A number counts once it is entered (Return, leaving the field, an
    // arrow): the digits typed on the way to it are no crop of their own.
    spin->setKeyboardTracking(false);
    connect(spin, &QSpinBox::valueChanged, this, [this, which](int v) { cropFieldTyped(which, v); });
  }
  connect(bsSkinButton6, &QPushButton::clicked, this, [this] {
    const Frame24& frame = m_source.workingFrame();
    applyCrop(wholeFrameCrop(frame.width(), frame.height()), bandOver(m_picture));
  });
  // The effect page lies over the crop fields while it shows.
  cropPanel->lower();
  MAIN_BACK->lower();
}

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

TDVDItem* TForm_EDIT::item() { return m_items.at(m_editedRow); }

void TForm_EDIT::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_waitWindow.setEditorWindow(this);
  // The opening work runs once the window shows, once per showing.
  QMetaObject::invokeMethod(this, &TForm_EDIT::FormActivate, Qt::QueuedConnection);
}

void TForm_EDIT::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  applyRoundedRegion(this);
}

void TForm_EDIT::closeEvent(QCloseEvent* event) {
  m_closing = true;
  m_activated = false;
  Timer1.stop();
  storeEffects();
  m_waitWindow.setEditorWindow(nullptr);
  QDialog::closeEvent(event);
}

bool TForm_EDIT::showMessageIfTooShort(int64_t lengthMicros) {
  if (lengthEditable(lengthMicros)) return false;
  QMessageBox::warning(this, kApplicationTitle, kTooShortText);
  return true;
}

void TForm_EDIT::FormActivate() {
  if (m_closing || m_activated || !isVisible()) return;
  m_activated = true;
  cropBand->setActive(false);
  EFFECT_PAGE->move(kEffectPagePlace);
  EFFECT_PAGE->show();
  EFFECT_PAGE->raise();
  m_effectsMode = true;
  m_cropMode = false;
  setModeFrames();
  m_editedRow = m_items.currentRow();
  TDVDItem* current = item();
  if (!current) return;
  m_lengthMicros = editorLengthOf(*current, m_items.dvdMode());
  EFFECT_PAGE->setValues(current->Effects);
  showFlips();
  loadTrim();
  bsSkinScrollBox2->refresh();
  setTrimButtonsEnabled(false);
  if (showMessageIfTooShort(m_lengthMicros) || !openWithBusyLook([this] { return openCurrentSource(); })) return;
  showFrameAtStart();
  m_renderer.rewindClip();
  placeCropBand(true);
  renderPreview();
}

bool TForm_EDIT::openWithBusyLook(const std::function<bool()>& open) {
  bool usable = false;
  {
    BusyState busy(this, &m_waitWindow);
    usable = open();
  }
  if (!usable) QMessageBox::warning(this, kApplicationTitle, kLoadFailedText);
  return usable;
}

bool TForm_EDIT::openCurrentSource() {
  const TDVDItem* current = item();
  return current && m_source.open(*current, m_items.dvdMode());
}

void TForm_EDIT::putWorkingFrame() {
  // Both panes show the item's pictures with its pixel shape.
  const Frame24& frame = m_source.workingFrame();
  const TDVDItem* current = item();
  const double pixelAspect = current ? pixelAspectOf(*current, m_items.dvdMode(), frame.width(), frame.height()) : 1.0;
  Image32->setPixelAspect(pixelAspect);
  Image->setPixelAspect(pixelAspect);
  Image32->setPicture(m_source.workingFrame());
  Image->setPicture(m_source.workingFrame());
}

void TForm_EDIT::showFrameAtStart() {
  if (m_source.showAt(shownStartMicros(m_trim.startMicros))) putWorkingFrame();
}

void TForm_EDIT::placeCropBand(bool fromItem) {
  const Frame24& frame = m_source.workingFrame();
  {
    const QSignalBlocker quietLeft(NEdit1), quietRight(NEdit2), quietTop(NEdit3), quietBottom(NEdit4);
    NEdit1->setMaximum(frame.width());
    NEdit2->setMaximum(frame.width());
    NEdit3->setMaximum(frame.height());
    NEdit4->setMaximum(frame.height());
  }
  m_picture = Image32->pictureRect();
  m_scales = cropScales(frame.width(), frame.height(), m_picture);
  cropBand->setPicture(m_picture);
  const TDVDItem* current = item();
  m_shownCrop = fromItem && current ? cropFieldsOfItem(*current, frame.width(), frame.height())
                                    : wholeFrameCrop(frame.width(), frame.height());
  writeCropFields(m_shownCrop);
  cropBand->setBand(bandOfCrop(m_shownCrop));
}

BandRect TForm_EDIT::bandOfCrop(const CropFields& fields) const {
  const Frame24& frame = m_source.workingFrame();
  if (fields == wholeFrameCrop(frame.width(), frame.height())) return bandOver(m_picture);
  return bandOfFields(fields.left, fields.top, fields.right, fields.bottom, m_picture, m_scales);
}

void TForm_EDIT::writeCropFields(const CropFields& fields) {
  m_suppressCrop = true;
  NEdit1->setValue(fields.left);
  NEdit2->setValue(fields.right);
  NEdit3->setValue(fields.top);
  NEdit4->setValue(fields.bottom);
  nedit_x->setValue(fields.width);
  nedit_y->setValue(fields.height);
  m_suppressCrop = false;
}

void TForm_EDIT::applyCrop(const CropFields& fields, const BandRect& band) {
  TDVDItem* current = item();
  const Frame24& frame = m_source.workingFrame();
  if (!current || frame.isEmpty()) return;
  cropBand->setBand(band);
  if (fields != m_shownCrop || !hasStoredCrop(*current)) {
    m_shownCrop = fields;
    storeCrop(*current, fields, frame.width(), frame.height(), m_scales, band);
  }
  writeCropFields(m_shownCrop);
  if (!playing()) renderPreview();
}

void TForm_EDIT::cropFieldTyped(CropField field, int value) {
  if (m_suppressCrop) return;
  const Frame24& frame = m_source.workingFrame();
  const CropFields fields = cropAfterTyping(m_shownCrop, field, value, frame.width(), frame.height());
  applyCrop(fields, bandOfCrop(fields));
}

void TForm_EDIT::bandDragged() {
  // The one way from the band to the fields: the user moved it.
  applyCrop(cropOfBand(cropBand->band(), m_picture, m_scales), cropBand->band());
}

void TForm_EDIT::renderPreview() {
  TDVDItem* current = item();
  const Frame24& frame = m_source.workingFrame();
  if (!current || frame.isEmpty() || m_renderBusy) return;
  m_renderBusy = true;
  // The sliders' values reach the item when the editor leaves it; the flips
  // are the item's already.
  EffectSettings settings = effectSettingsOf(*current);
  static_cast<EffectValues&>(settings) = EFFECT_PAGE->values();
  ferrowind::renderPreview(m_renderer, settings, frame, *current, m_edited);
  Image->setPicture(m_edited);
  m_renderBusy = false;
}

void TForm_EDIT::effectSliderChanged(int tab, int) {
  if (effectTabs()[size_t(tab)].rebuildsScratchLines) m_renderer.oldFilmValueChosen();
  renderPreview();
}

void TForm_EDIT::showFlips() {
  const TDVDItem* current = item();
  const QSignalBlocker quietVertical(SpeedButton1), quietHorizontal(SpeedButton2);
  SpeedButton1->setChecked(current && current->FlipVertical);
  SpeedButton2->setChecked(current && current->FlipHorizontal && !current->FlipVertical);
}

void TForm_EDIT::flipToggled(QToolButton* toggle, bool down) {
  // One group in which all may be up: pressing one lets the other up.
  QToolButton* other = toggle == SpeedButton1 ? SpeedButton2 : SpeedButton1;
  if (down && other->isChecked()) {
    const QSignalBlocker quiet(other);
    other->setChecked(false);
  }
  if (TDVDItem* current = item()) {
    current->FlipVertical = SpeedButton1->isChecked();
    current->FlipHorizontal = SpeedButton2->isChecked();
    current->HasEffects = current->hasAnyEffect();
  }
  renderPreview();
}

void TForm_EDIT::storeEffects() {
  if (TDVDItem* current = item()) {
    current->Effects = EFFECT_PAGE->values();
    current->HasEffects = current->hasAnyEffect();
  }
}

void TForm_EDIT::setModeFrames() {
  Crop_button->setPixmap(
      editorart::modeFrame(m_cropFrames, m_cropMode ? editorart::ModeFrame::Active : editorart::ModeFrame::Normal));
  Effect_button->setPixmap(editorart::modeFrame(
      m_effectFrames, m_effectsMode ? editorart::ModeFrame::Active : editorart::ModeFrame::Normal));
}

void TForm_EDIT::Crop_buttonMouseDown() {
  EFFECT_PAGE->hide();
  m_cropMode = true;
  m_effectsMode = false;
  setModeFrames();
  cropBand->setActive(true);
  if (m_source.workingFrame().isEmpty()) return;
  placeCropBand(true);
}

void TForm_EDIT::Effect_buttonMouseDown() {
  EFFECT_PAGE->move(kEffectPagePlace);
  EFFECT_PAGE->show();
  EFFECT_PAGE->raise();
  cropBand->setActive(false);
  m_cropMode = false;
  m_effectsMode = true;
  setModeFrames();
}

bool TForm_EDIT::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == Crop_button || watched == Effect_button) && type == QEvent::MouseButtonPress) {
    if (watched == Crop_button) Crop_buttonMouseDown();
    else Effect_buttonMouseDown();
    return true;
  }
  if (watched == VelButton_start || watched == VelButoon_end) {
    const bool startMarker = watched == VelButton_start;
    // Only a mouse event may be taken as one: the markers see paint and
    // other events too.
    const auto pointerX = [event] { return int(static_cast<QMouseEvent*>(event)->globalPosition().x()); };
    if (type == QEvent::MouseButtonPress) {
      m_dragging = true;
      m_lastPointerX = pointerX();
    } else if (type == QEvent::MouseMove && m_dragging) {
      markerDragged(startMarker, pointerX());
    } else if (type == QEvent::MouseButtonRelease && m_dragging) {
      m_dragging = false;
      markerReleased(startMarker);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Trim

void TForm_EDIT::loadTrim() {
  const TDVDItem* current = item();
  if (!current) return;
  m_trim = trimOf(*current);
  m_suppressTimes = true;
  Edit1->setText(formatTimeText(m_trim.startMicros));
  Edit2->setText(formatTimeText(m_trim.endMicros));
  showTimeValid(Edit1, true);
  showTimeValid(Edit2, true);
  m_suppressTimes = false;
  Label7->setText(formatTimeText(m_lengthMicros));
  showCut();
  placeMarkers();
  updateSpanBar();
  Image_play->setGeometry(Image_clip->x(), kProgressTop, 0, 1);
}

void TForm_EDIT::placeMarkers() {
  const TimeLine line(m_lengthMicros);
  VelButton_start->move(line.startMarkerLeft(m_trim.startMicros), kMarkerTop);
  VelButoon_end->move(line.endMarkerLeft(m_trim.endMicros), kMarkerTop);
}

void TForm_EDIT::updateSpanBar() {
  const SpanBar bar = spanBarBetween(VelButton_start->x(), VelButoon_end->x());
  Image_clip->setGeometry(bar.left, kSpanBarTop, std::max(bar.width, 0), 5);
}

void TForm_EDIT::showCut() { Label3->setText(formatTimeText(m_trim.cutMicros())); }

void TForm_EDIT::setTrimButtonsEnabled(bool enabled) {
  start_button->setEnabled(enabled);
  end_button->setEnabled(enabled);
}

void TForm_EDIT::markerDragged(bool startMarker, int globalX) {
  TDVDItem* current = item();
  if (!current) return;
  Image_play->hide();
  const int delta = globalX - m_lastPointerX;
  m_lastPointerX = globalX;
  const TimeLine line(m_lengthMicros);
  m_suppressTimes = true;
  if (startMarker) {
    VelButton_start->move(dragStartMarker(VelButton_start->x(), delta, VelButoon_end->x()), kMarkerTop);
    m_trim.startMicros = line.timeAtMarker(VelButton_start->x());
    current->TrimStart = m_trim.startMicros;
    Edit1->setText(formatTimeText(m_trim.startMicros));
  } else {
    VelButoon_end->move(dragEndMarker(VelButoon_end->x(), delta, VelButton_start->x()), kMarkerTop);
    m_trim.endMicros = line.timeAtMarker(VelButoon_end->x());
    current->TrimEnd = m_trim.endMicros;
    Edit2->setText(formatTimeText(m_trim.endMicros));
  }
  m_suppressTimes = false;
  updateSpanBar();
  showCut();
}

void TForm_EDIT::markerReleased(bool startMarker) {
  seekAndShow(startMarker ? m_trim.startMicros : m_trim.endMicros, startMarker);
}

void TForm_EDIT::seekAndShow(int64_t target, bool afterStartMarker) {
  if (m_source.workingFrame().isEmpty() && !m_source.usable()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Image32->showSeekingText();
  Image->showSeekingText();
  if (afterStartMarker) target = shownStartMicros(target);
  m_seekTarget = target;
  m_source.seek(target);
  m_seekDone = false;
  m_seekTicks = 0;
  Timer_SEEK.start();
  // The wait ends with the first tick in any case, so the tick runs at once
  // instead of after the timer's interval.
  Timer_SEEKTimer();
  Timer_SEEK.stop();
  if (m_seekDone && m_source.takePicture()) {
    Image32->setPicture(m_source.workingFrame());
    Label8->setText(formatTimeText(m_source.positionMicros()));
    renderPreview();
  } else {
    Image32->setPicture(m_source.workingFrame());
    Image->setPicture(m_edited);
  }
  QApplication::restoreOverrideCursor();
  const TimeLine line(m_lengthMicros);
  const int width = afterStartMarker ? 0 : line.progressWidth(m_source.positionMicros(), m_trim.startMicros);
  Image_play->setGeometry(progressBarLeft(VelButton_start->x()), kProgressTop, std::max(width, 0), 1);
}

void TForm_EDIT::Timer_SEEKTimer() {
  ++m_seekTicks;
  const TimeLine line(m_lengthMicros);
  const bool decoded = m_source.decodeNext();
  if (!decoded || !line.closeEnough(m_source.positionMicros(), m_seekTarget) || m_source.landedLate(m_seekTarget)) {
    m_source.decodeAt(m_seekTarget);
  }
  m_seekDone = true;
}

void TForm_EDIT::Edit1Change() { applyTypedTrimTime(TrimSide::Start); }

void TForm_EDIT::Edit2Change() { applyTypedTrimTime(TrimSide::End); }

void TForm_EDIT::applyTypedTrimTime(TrimSide side) {
  if (m_suppressTimes) return;
  TDVDItem* current = item();
  if (!current) return;
  const bool start = side == TrimSide::Start;
  QLineEdit* field = start ? Edit1 : Edit2;
  const int64_t value = parseTimeField(field->text());
  const bool accepted = start ? typedStartAccepted(value, m_trim.endMicros)
                              : typedEndAccepted(value, m_trim.startMicros, m_lengthMicros);
  showTimeValid(field, accepted);
  if (!accepted) return;
  const TimeLine line(m_lengthMicros);
  if (start) {
    m_trim.startMicros = current->TrimStart = value;
    VelButton_start->move(line.startMarkerLeft(value), kMarkerTop);
  } else {
    m_trim.endMicros = current->TrimEnd = value;
    VelButoon_end->move(line.endMarkerLeft(value), kMarkerTop);
  }
  updateSpanBar();
  showCut();
  seekAndShow(value, start);
}

void TForm_EDIT::start_buttonClick() {
  TDVDItem* current = item();
  // The picture on the screen, not the one decoded ahead of its time.
  const int64_t position = m_source.workingPositionMicros();
  if (!current || position >= m_trim.endMicros) return;
  Image_play->resize(0, 1);
  m_trim.startMicros = position;
  current->TrimStart = position;
  m_suppressTimes = true;
  Edit1->setText(formatTimeText(position));
  m_suppressTimes = false;
  VelButton_start->move(TimeLine(m_lengthMicros).startMarkerLeft(position), kMarkerTop);
  updateSpanBar();
  showCut();
  end_button->setEnabled(false);
}

void TForm_EDIT::end_buttonClick() {
  TDVDItem* current = item();
  const int64_t position = m_source.workingPositionMicros();
  if (!current || position <= m_trim.startMicros) return;
  const TimeLine line(m_lengthMicros);
  Image_play->resize(std::max(line.progressWidth(position, m_trim.startMicros), 0), 1);
  m_trim.endMicros = position;
  current->TrimEnd = position;
  m_suppressTimes = true;
  Edit2->setText(formatTimeText(position));
  m_suppressTimes = false;
  VelButoon_end->move(line.endMarkerLeft(position), kMarkerTop);
  updateSpanBar();
  showCut();
  start_button->setEnabled(false);
}

// Playback

void TForm_EDIT::Play_ButtonClick() {
  const int64_t textMicros = durationFromInfoText(m_source.decoder().infoText());
  const int64_t streamMicros = m_source.usable() ? m_source.decoder().facts().durationMicros : 0;
  if (lengthEditable(streamMicros) || textMicros / 1000000 > 0) {
    m_ticksShown = 0;
    m_ticksSkippedBusy = 0;
    // A picture decoded past the shown one (a pause between two ticks) waits
    // for its time.
    const bool held = m_source.positionMicros() != m_source.workingPositionMicros();
    m_pacer.start(m_source.workingPositionMicros(), m_clock.nsecsElapsed() / 1000, m_source.frameMicros(), held);
    Timer1.start();
    Play_Button->hide();
    pause_button->show();
    stop_button->setEnabled(true);
    return;
  }
  Play_Button->hide();
  QTimer::singleShot(200, Play_Button, [this] { Play_Button->show(); });
}

void TForm_EDIT::pause_buttonClick() {
  Timer1.stop();
  pause_button->hide();
  Play_Button->show();
}

void TForm_EDIT::stopPlayback() {
  Timer1.stop();
  Play_Button->show();
  pause_button->hide();
}

void TForm_EDIT::stop_buttonClick() {
  Timer1.stop();
  QApplication::processEvents();
  if (m_source.showAt(shownStartMicros(m_trim.startMicros))) {
    putWorkingFrame();
    renderPreview();
  }
  Label8->setText(formatTimeText(m_trim.startMicros));
  Play_Button->show();
  pause_button->hide();
  stop_button->setEnabled(false);
  setTrimButtonsEnabled(false);
  Image_play->hide();
  Image_play->resize(0, 1);
}

void TForm_EDIT::Timer1Timer() {
  if (m_renderBusy) {
    ++m_ticksSkippedBusy;
    return;
  }
  switch (m_pacer.tick(m_source, m_clock.nsecsElapsed() / 1000, m_trim.endMicros)) {
    case TickOutcome::Waiting:
      return;
    case TickOutcome::Stopped:
      stop_buttonClick();
      return;
    case TickOutcome::Shown:
      break;
  }
  ++m_ticksShown;
  const int64_t shown = m_source.workingPositionMicros();
  Image32->setPicture(m_source.workingFrame());
  Label8->setText(formatTimeText(shown));
  renderPreview();
  if (!m_dragging) {
    const TimeLine line(m_lengthMicros);
    Image_play->setGeometry(progressBarLeft(VelButton_start->x()), kProgressTop,
                            std::max(line.progressWidth(shown, m_trim.startMicros), 0), 1);
    Image_play->show();
  }
  setTrimButtonsEnabled(true);
}

// Reset and the strip

void TForm_EDIT::VelButton3Click() {
  TDVDItem* current = item();
  if (!current) return;
  EffectValues zero;
  EFFECT_PAGE->setValues(zero);
  current->Effects = zero;
  current->FlipVertical = current->FlipHorizontal = false;
  current->HasEffects = false;
  showFlips();
  resetTrim(*current, m_lengthMicros);
  loadTrim();
  setTrimButtonsEnabled(false);
  if (showMessageIfTooShort(m_lengthMicros) || !openWithBusyLook([this] { return openCurrentSource(); })) return;
  if (m_source.showAt(shownStartMicros(m_trim.startMicros))) putWorkingFrame();
  placeCropBand(false);
  renderPreview();
  m_renderer.rewindClip();
}

void TForm_EDIT::stripPressedAt(int x) {
  const int count = m_items.count();
  if (count == 0) return;
  const int row = strip::itemAt(x, count);
  const int previous = m_items.currentRow();
  if (row == previous) return;
  storeEffects();
  m_items.setCurrentRow(row);
  bsSkinScrollBox2->refresh();
  TDVDItem* next = m_items.at(row);
  const int64_t length = editorLengthOf(*next, m_items.dvdMode());
  emit currentRowSwitched(row);
  if (showMessageIfTooShort(length)) {
    m_items.setCurrentRow(previous);
    bsSkinScrollBox2->refresh();
    emit currentRowSwitched(previous);
    return;
  }
  m_editedRow = row;
  const bool usable = openWithBusyLook([&] {
    stopPlayback();
    return m_source.open(*next, m_items.dvdMode()) && m_source.decodeNext();
  });
  if (!usable) return;
  m_lengthMicros = length;
  EFFECT_PAGE->setValues(next->Effects);
  showFlips();
  loadTrim();
  showFrameAtStart();
  Label8->setText(formatTimeText(m_source.positionMicros()));
  setTrimButtonsEnabled(false);
  placeCropBand(true);
  renderPreview();
}

}  // namespace ferrowind
