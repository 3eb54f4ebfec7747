#pragma once

#include "profiles/TFormat.h"
#include "sources/ItemList.h"

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace ferrowind {

class ParameterPanel;
class ProfileBar;
class ProfileMenu;
class TForm_wait;

// What the profile controls work with: the window that holds the bar and the
// panel, the menu that drops over it, the items, the catalogue with the
// current profile (both belong to the window and outlive the controls), and
// the wait window, while which shows the bar ignores presses.
struct ProfileParts {
  QWidget& window;
  ProfileMenu& menu;
  ItemList& items;
  const std::vector<TFormat>& catalogue;
  int& currentProfile;
  const TForm_wait& waitWindow;
};

// The main window's profile controls together: the bar that opens the
// menu, the menu, and the parameter panel, with choosing a profile.
class ProfileUi : public QObject {
  Q_OBJECT
 public:
  inline static const QString kEmptyListMessage =
      QStringLiteral("Please click \"Load DVD or Load Video\" to start.");

  explicit ProfileUi(const ProfileParts& parts);

  // Pages and tiles from the loaded catalogue and the stored recent slots.
  void buildMenu();
  // The bar in its start look with the current profile.
  void showCurrentProfile();
  // Applies profile `profileIndex`, chosen on the menu's current page.
  void chooseProfile(int profileIndex);
  // Files were added: the panel shows the current profile's lists with the
  // first row's values, the rows from `firstNewRow` on take what it shows,
  // and it is enabled.
  void filesAdded(int firstNewRow = 0);
  // The list became empty: the panel's own choices go back to their start and
  // it is disabled.
  void listEmptied();
  // Rows Clear removed came back: the panel shows the first one's values
  // (they keep their own) and is enabled.
  void rowsRestored();

  ProfileBar* bar() const { return m_bar; }
  ProfileMenu* menu() const { return &m_parts.menu; }
  ParameterPanel* panel() const { return m_panel; }

 signals:
  // The items took a chosen profile or a change in the panel.
  void itemsChanged();

 private:
  void barPressed(Qt::MouseButton button);
  void barReleased(Qt::MouseButton button, bool overBar);
  bool busy() const;

  ProfileParts m_parts;
  ProfileBar* m_bar = nullptr;
  ParameterPanel* m_panel = nullptr;
};

}  // namespace ferrowind
