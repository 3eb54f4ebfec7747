/*
 * Joins the profile bar, the drop-down menu and the parameter panel to the item list. A press on
 * the bar opens or closes the menu; a tile chosen there comes back as a signal, and the profile
 * goes into the items first, then the panel, the bar and the stored choice, before the menu
 * closes. The catalogue and the current profile index are references to the window's data, so a
 * choice made here is seen there at once.
 */
#include "profilemenu/ProfileUi.h"

#include "controls/TForm_wait.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileBar.h"
#include "profilemenu/ProfileMenu.h"
#include "profiles/ProfileChoice.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace ferrowind {

ProfileUi::ProfileUi(const ProfileParts& parts) : QObject(&parts.window), m_parts(parts) {
  m_bar = new ProfileBar(&m_parts.window);
  m_panel = new ParameterPanel(&m_parts.window, m_parts.items);
  connect(m_panel, &ParameterPanel::itemsChanged, this, &ProfileUi::itemsChanged);
  // Without this the menu would close itself on a press on the bar, and barPressed would then find
  // it hidden and open it again.
  m_parts.menu.setOpener(m_bar);
  connect(m_bar, &ProfileBar::pressed, this, &ProfileUi::barPressed);
  connect(m_bar, &ProfileBar::released, this, &ProfileUi::barReleased);
  connect(&m_parts.menu, &ProfileMenu::tileChosen, this, [this](int profileIndex, const QString&) {
    chooseProfile(profileIndex);
  });
}

bool ProfileUi::busy() const { return m_parts.waitWindow.isVisible(); }

void ProfileUi::buildMenu() {
  m_parts.menu.buildPages(m_parts.catalogue, readRecentSlots(int(m_parts.catalogue.size())));
}

void ProfileUi::showCurrentProfile() {
  const int current = m_parts.currentProfile;
  if (current < 0 || current >= int(m_parts.catalogue.size())) return;
  const TFormat& profile = m_parts.catalogue[size_t(current)];
  m_bar->drawProfile(ProfileBar::kStartFrame, profile.Category, profile.Name);
}

void ProfileUi::filesAdded(int firstNewRow) {
  const int current = m_parts.currentProfile;
  if (!m_parts.items.isEmpty() && current >= 0 && current < int(m_parts.catalogue.size())) {
    m_panel->fill(m_parts.catalogue[size_t(current)], *m_parts.items.at(0));
    // Must follow the fill, since the new rows take what the panel shows, which by now is row 0's
    // values.
    m_panel->applyTo(firstNewRow);
    emit itemsChanged();
  }
  m_panel->setControlsEnabled(true);
}

void ProfileUi::rowsRestored() {
  const int current = m_parts.currentProfile;
  if (!m_parts.items.isEmpty() && current >= 0 && current < int(m_parts.catalogue.size())) {
    m_panel->fill(m_parts.catalogue[size_t(current)], *m_parts.items.at(0));
  }
  m_panel->setControlsEnabled(true);
}

void ProfileUi::listEmptied() {
  m_panel->resetChoices();
  m_panel->setControlsEnabled(false);
}

void ProfileUi::barPressed(Qt::MouseButton button) {
  if (button == Qt::RightButton || busy()) return;
  if (m_parts.menu.isVisible()) {
    m_parts.menu.closeMenu();
    return;
  }
  // Checked after the toggle above, so an open menu can be closed even when the list is empty.
  if (m_parts.items.isEmpty()) {
    QMessageBox::information(&m_parts.window, QStringLiteral("Quillbeck Ferrowind"), kEmptyListMessage);
    return;
  }
  m_parts.menu.openMenu();
}

void ProfileUi::barReleased(Qt::MouseButton button, bool overBar) {
  if (button != Qt::LeftButton || !overBar || m_parts.items.isEmpty() || busy()) return;
  m_bar->drawFrame(ProfileBar::kHoverFrame);
}

void ProfileUi::chooseProfile(int profileIndex) {
  ItemList& items = m_parts.items;
  const std::vector<TFormat>& catalogue = m_parts.catalogue;
  if (items.isEmpty() || profileIndex < 0 || profileIndex >= int(catalogue.size())) return;
  const TFormat& profile = catalogue[size_t(profileIndex)];
  applyProfileToItems(items, profile, profileIndex);
  // The items already hold the profile's values here, so the last one can stand for the list; the
  // check above keeps its index valid.
  m_panel->fill(profile, *items.at(items.count() - 1));
  m_bar->drawProfile(ProfileBar::kNormalFrame, profile.Category, profile.Name);
  QApplication::processEvents();

  ProfileMenu& menu = m_parts.menu;
  const QString pageCaption = menu.model().page(menu.model().currentPage()).Caption;
  const int count = int(catalogue.size());
  // Compares with the previous profile, so currentProfile may change only afterwards. Choosing
  // profile 5 while 5 is current returns false and leaves the recent page alone; otherwise the
  // slots are read back after they were shifted.
  if (recordProfileChoice(pageCaption, profileIndex, m_parts.currentProfile, count)) {
    m_parts.currentProfile = profileIndex;
    menu.rebuildRecentPage(catalogue, readRecentSlots(count));
  }
  menu.closeMenu();
  emit itemsChanged();
}

}  // namespace ferrowind
