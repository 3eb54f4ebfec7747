#include "profilemenu/ProfileUi.h"

#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileBar.h"
#include "profiles/ProfileChoice.h"
#include "profilemenu/ProfileMenu.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace ferrowind {

ProfileUi::ProfileUi(QWidget* form, ItemList& items, const std::vector<TFormat>& catalogue, int& currentProfile)
    : QObject(form), m_form(form), m_items(items), m_catalogue(catalogue), m_currentProfile(currentProfile) {
  m_bar = new ProfileBar(form);
  m_panel = new ParameterPanel(form, items);
  m_panel->onItemsChanged = [this] {
    if (repaintList) repaintList();
  };
  m_menu = new ProfileMenu(form);
  connect(m_bar, &ProfileBar::pressed, this, &ProfileUi::barPressed);
  connect(m_bar, &ProfileBar::released, this, &ProfileUi::barReleased);
  connect(m_menu, &ProfileMenu::tileChosen, this, [this](int profileIndex, const QString&) {
    chooseProfile(profileIndex);
  });
}

void ProfileUi::buildMenu() { m_menu->buildPages(m_catalogue, readRecentSlots(int(m_catalogue.size()))); }

void ProfileUi::showCurrentProfile() {
  if (m_currentProfile < 0 || m_currentProfile >= int(m_catalogue.size())) return;
  const TFormat& profile = m_catalogue[size_t(m_currentProfile)];
  m_bar->drawProfile(ProfileBar::kStartFrame, profile.Category, profile.Name);
}

void ProfileUi::fillFromCurrentProfile() {
  if (m_items.isEmpty() || m_currentProfile < 0 || m_currentProfile >= int(m_catalogue.size())) return;
  m_panel->fill(m_catalogue[size_t(m_currentProfile)], *m_items.at(0));
}

void ProfileUi::barPressed(Qt::MouseButton button) {
  if (button == Qt::RightButton || busy()) return;
  if (m_items.isEmpty()) {
    QMessageBox::information(m_form, QStringLiteral("Quillbeck Ferrowind"), kEmptyListMessage);
    return;
  }
  m_menu->openMenu();
}

void ProfileUi::barReleased(Qt::MouseButton button, bool overBar) {
  if (button != Qt::LeftButton || !overBar || m_items.isEmpty() || busy()) return;
  m_bar->drawFrame(ProfileBar::kHoverFrame);
}

void ProfileUi::chooseProfile(int profileIndex) {
  if (m_items.isEmpty() || profileIndex < 0 || profileIndex >= int(m_catalogue.size())) return;
  const TFormat& profile = m_catalogue[size_t(profileIndex)];
  applyProfileToItems(m_items, profile, profileIndex);
  m_panel->fill(profile, *m_items.at(m_items.count() - 1));
  m_bar->drawProfile(ProfileBar::kNormalFrame, profile.Category, profile.Name);
  QApplication::processEvents();

  const QString pageCaption = m_menu->model().page(m_menu->model().currentPage()).Caption;
  const int count = int(m_catalogue.size());
  if (recordProfileChoice(pageCaption, profileIndex, m_currentProfile, count)) {
    m_currentProfile = profileIndex;
    m_menu->rebuildRecentPage(m_catalogue, readRecentSlots(count));
  }
  m_menu->closeMenu();
  if (repaintList) repaintList();
}

}  // namespace ferrowind
