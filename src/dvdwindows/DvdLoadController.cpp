/*
 * Puts a DVD source's titles into the item list, from choosing the source to the finished rows. A
 * click on the DVD button, or a source chosen in the menu, counts the titles behind a wait window,
 * settles the load mode, empties the list and hands the title descriptions to the loader with
 * hooks for progress, cancelling and pictures. The loader's items go into the list only after it
 * returns, and a closing signal tells whether any row arrived. Events are processed during the
 * load, so a flag turns away a second start.
 */
#include "dvdwindows/DvdLoadController.h"

#include "controls/BusyState.h"
#include "controls/TForm_wait.h"
#include "media/dvdload/VolumeLabel.h"
#include "dvdwindows/DvdSourceMenu.h"
#include "dvdwindows/TForm_loaddvd.h"
#include "dvdwindows/TForm_loaddvdprogress.h"
#include "dvdwindows/TitleThumbnail.h"
#include "media/dvd/DVDPlugIn.h"
#include "settings/AppSettings.h"
#include "sources/ItemList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>

namespace ferrowind {

namespace {

// The hourglass for a part of the load; given back however that part ends.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { release(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  // Qt stacks override cursors, so one set needs exactly one restore; the flag makes a second
  // call, such as the destructor's, do nothing.
  void release() {
    if (!m_active) return;
    m_active = false;
    QApplication::restoreOverrideCursor();
  }

 private:
  bool m_active = true;
};

// The window's controls stay disabled until the load ends, also on an error.
class DisabledControls {
 public:
  DisabledControls(QWidget& window, const QWidget& keepEnabled) { m_states.saveAndDisable(&window, {&keepEnabled}); }
  ~DisabledControls() { m_states.restore(); }
  DisabledControls(const DisabledControls&) = delete;
  DisabledControls& operator=(const DisabledControls&) = delete;

 private:
  EnabledStates m_states;
};

}  // namespace

// The parts are references, so the window's objects must outlive this controller, and a profile
// changed later is seen by the next load. The menu and both windows are children of the window,
// which deletes them.
DvdLoadController::DvdLoadController(const DvdLoadParts& parts) : QObject(&parts.window), m_parts(parts) {
  PopupMenu1 = new QMenu(&parts.window);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  m_sourceMenu = new DvdSourceMenu(&parts.window, this);
  m_loadModeWindow = new TForm_loaddvd(&parts.window);
  m_progressWindow = new TForm_loaddvdprogress(&parts.window);
  connect(&parts.dvdButton, &QAbstractButton::clicked, this, &DvdLoadController::DVD_ButtonClick);
  // Choosing a source is asking for its titles, as the DVD button does.
  connect(m_sourceMenu, &DvdSourceMenu::sourceChosen, this, [this](const QString& path) {
    // The path serves only the caption and the tip; the load itself asks the source menu again
    // through sourcePath().
    showSource(path, true);
    DVD_ButtonClick();
  });
  connect(&parts.selectButton, &QAbstractButton::clicked, this, &DvdLoadController::select_ButtonClick);
}

DvdLoadController::~DvdLoadController() = default;

void DvdLoadController::buildSourceMenu(const QStringList& drives) {
  // Emptied first, so a repeated call does not list the entries twice.
  PopupMenu1->clear();
  m_sourceMenu->build(PopupMenu1, drives);
  showSource(m_sourceMenu->sourcePath(), false);
}

QString DvdLoadController::sourceCaption(const QString& path) {
  // "/media/film/VIDEO_TS/" loses its last slash, then the 9 characters of "/VIDEO_TS", and gives
  // "film"; "/dev/sr0" gives "sr0". A lone "/" is kept as it is.
  QString trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  // A disc folder is known by the folder that holds VIDEO_TS.
  if (trimmed.endsWith(QLatin1String("/VIDEO_TS"), Qt::CaseInsensitive)) trimmed.chop(9);
  const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
  return slash < 0 || slash + 1 >= trimmed.size() ? trimmed : trimmed.mid(slash + 1);
}

void DvdLoadController::showSource(const QString& path, bool chosen) {
  m_parts.dvdButton.setToolTip(path.isEmpty()
                                   ? QStringLiteral("Load DVD: no drive found; choose a DVD folder or an ISO file "
                                                    "with the arrow beside")
                                   : QStringLiteral("Load DVD from %1").arg(path));
  emit sourceShown(chosen ? sourceCaption(path) : QString());
}

QString DvdLoadController::sourcePath() const { return m_sourceMenu->sourcePath(); }

void DvdLoadController::select_ButtonClick() {
  const QAbstractButton& button = m_parts.selectButton;
  PopupMenu1->popup(button.mapToGlobal(QPoint(0, button.height())));
}

bool DvdLoadController::askRemoveFiles() {
  // A function put here replaces the message box altogether.
  if (confirmRemoveFiles) return confirmRemoveFiles();
  return QMessageBox::question(&m_parts.window, QStringLiteral("Tip"), kRemoveFilesQuestion,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

DvdLoadMode DvdLoadController::chosenMode() {
  // The settings are read after the window call because its OK button writes them. Episodes is
  // tested first and wins if both flags are set.
  if (!settings::loadDvdTipDone()) m_loadModeWindow->showCentred();
  if (settings::loadDvdEpisodes()) return DvdLoadMode::Episodes;
  return settings::loadDvdAllMovies() ? DvdLoadMode::AllMovies : DvdLoadMode::MainMovie;
}

void DvdLoadController::DVD_ButtonClick() {
  // A click delivered by processEvents() during a load ends here.
  if (m_loading) return;
  ItemList& items = m_parts.items;
  // Only a filled list of video files needs consent; titles from an earlier load are replaced
  // without asking.
  if (!items.dvdMode() && !items.isEmpty() && !askRemoveFiles()) return;
  m_loading = true;
  const QString source = sourcePath();
  DvdLoadResult loaded;
  {
    DisabledControls disabled(m_parts.window, m_parts.profileMenu);
    int titleCount = 0;
    {
      // This scope gives the normal cursor back before a message or the load-mode window appears.
      WaitCursor hourglass;
      m_parts.waitWindow.show();
      // Lets the wait window paint before enumTitles() holds up the event loop.
      QApplication::processEvents();
      DVDPlugIn& plugIn = dvdPlugIn();
      // Without a loaded plug-in or a source the count is 0, which leads to the same message as a
      // disc without titles.
      titleCount = plugIn.isLoaded() && !source.isEmpty() ? plugIn.enumTitles(source) : 0;
      m_parts.waitWindow.close();
    }
    if (titleCount < 1) {
      QMessageBox::information(&m_parts.window, QStringLiteral("Message"), kNoTitlesMessage);
      m_loading = false;
      return;
    }
    const DvdLoadMode mode = chosenMode();

    // Sent while the rows still exist, so that listeners can let go of them before clear().
    emit listReplacing();
    items.setDvdMode(true);
    items.clear();

    DvdLoadSetup setup;
    setup.source = source;
    setup.mode = mode;
    setup.volumeLabel = dvdSourceVolumeLabel(source);
    setup.minimumSeconds = settings::loadDvdMinLength();
    const int profile = m_parts.currentProfile;
    // An index outside the catalogue, such as -1, leaves the setup's profile fields at their
    // defaults.
    if (profile >= 0 && profile < int(m_parts.catalogue.size())) {
      setup.profile = &m_parts.catalogue[size_t(profile)];
      setup.profileIndex = profile;
    }
    const std::vector<TitleDescription> titles = describeTitles(dvdPlugIn(), titleCount);

    TForm_loaddvdprogress& progress = *m_progressWindow;
    progress.showCentred();
    DvdLoadHooks hooks;
    hooks.cancelled = [&progress] { return progress.cancelled(); };
    hooks.progress = [&progress](int position, int maximum, const QString& text) {
      progress.setProgress(position, maximum, text);
      // This also delivers clicks on the progress window, without which the cancel flag could not
      // change during the load.
      QApplication::processEvents();
    };
    hooks.thumbnail = [](const TDVDItem& item, int titleIndex) {
      // The index counts from 0 and the picture from 1: index 0 is painted as title 1.
      return paintTitleThumbnail(titleIndex + 1, item.DurationText);
    };
    hooks.itemAdded = [] { QApplication::processEvents(); };
    loaded = loadDvdTitles(titles, setup, hooks);
    m_lastTimings = loaded.timings;
    for (auto& item : loaded.items) items.add(std::move(item));
  }
  // The controls are enabled again by now, but m_loading is still set, so a DVD button click
  // waiting in the queue starts no second load.
  QApplication::processEvents();
  m_progressWindow->close();
  m_loading = false;
  if (items.isEmpty()) {
    emit loadedNothing();
    return;
  }
  // The current row is set before the signal, so listeners already find it.
  items.setCurrentRow(0);
  emit titlesLoaded();
}

}  // namespace ferrowind
