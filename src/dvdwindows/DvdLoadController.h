#pragma once

#include "media/dvdload/DvdTitleLoader.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractButton;
class QMenu;
class QWidget;

namespace ferrowind {

class DvdSourceMenu;
class ItemList;
class TForm_loaddvd;
class TForm_loaddvdprogress;
class TForm_wait;
struct TFormat;

// What loading a DVD works with in its window: the window (its controls are
// disabled while loading), the items, the catalogue with the current
// profile, the wait window, the profile menu (stays enabled), the DVD button
// and the source button under which the source menu opens.
struct DvdLoadParts {
  QWidget& window;
  ItemList& items;
  const std::vector<TFormat>& catalogue;
  const int& currentProfile;
  TForm_wait& waitWindow;
  const QWidget& profileMenu;
  QAbstractButton& dvdButton;
  QAbstractButton& selectButton;
};

// The DVD source menu, the DVD button and the load of a DVD's titles into the
// list, with the load-mode and progress windows.
class DvdLoadController : public QObject {
  Q_OBJECT
 public:
  explicit DvdLoadController(const DvdLoadParts& parts);
  ~DvdLoadController() override;

  inline static const QString kNoTitlesMessage = QStringLiteral("No DVD title(s) found. Maybe not a valid DVD.");
  inline static const QString kRemoveFilesQuestion =
      QStringLiteral("If you want load DVD, you must remove current video.\nAre you sure remove current video?");

  // Fills the source menu from the optical drives, taken this once; the
  // source path becomes the first drive's.
  void buildSourceMenu(const QStringList& drives);
  // The source the next load reads.
  QString sourcePath() const;
  // The short name a source is shown by: a drive's device name, an ISO
  // file's name, a disc folder's name (the one holding VIDEO_TS).
  static QString sourceCaption(const QString& path);

  QMenu* PopupMenu1 = nullptr;
  DvdSourceMenu& sourceMenu() const { return *m_sourceMenu; }
  TForm_loaddvd& loadModeWindow() const { return *m_loadModeWindow; }
  TForm_loaddvdprogress& progressWindow() const { return *m_progressWindow; }
  const DvdLoadTimings& lastTimings() const { return m_lastTimings; }

  // "remove the current video files?"; true for Yes. Tests put their own here.
  std::function<bool()> confirmRemoveFiles;

  void select_ButtonClick();
  void DVD_ButtonClick();

 signals:
  // The list is about to be emptied for the titles: whatever plays or shows
  // its rows lets them go.
  void listReplacing();
  // Titles were loaded: row 0 is current and the list holds titles only.
  void titlesLoaded();
  // The list was emptied for titles but none was loaded (all failed or the
  // load was cancelled before the first).
  void loadedNothing();
  // The DVD button is to show this source caption; empty for its own caption
  // (no source chosen in the menu yet). Its tip names the whole path.
  void sourceShown(const QString& caption);

 private:
  bool askRemoveFiles();
  void showSource(const QString& path, bool chosen);
  DvdLoadMode chosenMode();

  DvdLoadParts m_parts;
  DvdSourceMenu* m_sourceMenu = nullptr;
  TForm_loaddvd* m_loadModeWindow = nullptr;
  TForm_loaddvdprogress* m_progressWindow = nullptr;
  DvdLoadTimings m_lastTimings;
  bool m_loading = false;
};

}  // namespace ferrowind
