#pragma once

#include "profiles/TFormat.h"
#include "sources/ItemList.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace ferrowind {

class ParameterPanel;
class ProfileBar;
class ProfileMenu;

// The main window's profile controls together: the bar that opens the
// menu, the menu, and the parameter panel, with choosing a profile.
class ProfileUi : public QObject {
  Q_OBJECT
 public:
  inline static const QString kEmptyListMessage =
      QStringLiteral("Please click \"Load DVD or Load Video\" to start.");

  // `catalogue` and `currentProfile` belong to the main window and outlive this.
  ProfileUi(QWidget* form, ItemList& items, const std::vector<TFormat>& catalogue, int& currentProfile);

  // Pages and tiles from the loaded catalogue and the stored recent slots.
  void buildMenu();
  // The bar in its start look with the current profile.
  void showCurrentProfile();
  // Applies profile `profileIndex`, chosen on the menu's current page.
  void chooseProfile(int profileIndex);
  // The panel from the current profile and the first row (after adding sources).
  void fillFromCurrentProfile();

  ProfileBar* bar() const { return m_bar; }
  ProfileMenu* menu() const { return m_menu; }
  ParameterPanel* panel() const { return m_panel; }

  // True while a long operation shows the wait window: the bar ignores presses.
  std::function<bool()> isBusy;
  // The task list repaints after the items changed.
  std::function<void()> repaintList;

 private:
  void barPressed(Qt::MouseButton button);
  void barReleased(Qt::MouseButton button, bool overBar);
  bool busy() const { return isBusy && isBusy(); }

  QWidget* m_form;
  ItemList& m_items;
  const std::vector<TFormat>& m_catalogue;
  int& m_currentProfile;
  ProfileBar* m_bar = nullptr;
  ProfileMenu* m_menu = nullptr;
  ParameterPanel* m_panel = nullptr;
};

}  // namespace ferrowind
