#pragma once

#include "profiles/ProfileChoice.h"
#include "profiles/TFormat.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

namespace ferrowind {

// One picture tile of a menu page.
struct MenuTile {
  int profileIndex = -1;
  QString caption;   // the profile's Name
  QString iconName;  // the profile's IconName
  QRect home;
  QRect drawn;
  bool unfolding = false;
  int delayTicks = 0;
  bool hovered = false;
};

// One page of the menu with its tab.
struct TMYPages {
  int Left = 0;
  int Top = 0;
  int Width = 77;
  int Height = 30;
  bool Selected = false;
  bool Hovered = false;
  QString Caption;
  std::vector<MenuTile> Tiles;

  QRect tabRect() const { return QRect(Left, Top, Width, Height); }
};

// Where a press on the surface landed.
struct MenuPress {
  enum class Kind { Nothing, Tab, Tile } kind = Kind::Nothing;
  int profileIndex = -1;  // Tile: the chosen profile
};

// The profile menu without its pictures: pages, tabs, tile places, the unfold
// animation, hovering and presses. The window paints what this describes.
class ProfileMenuModel {
 public:
  static constexpr int kPageCount = 11;
  static constexpr int kRecentPage = 0;
  static constexpr int kStartPage = 1;
  static constexpr int kTabWidth = 77;
  static constexpr int kTabHeight = 30;
  static constexpr int kFirstTileLeft = 16;
  static constexpr int kFirstTileTop = 40;
  static constexpr int kTileStepX = 95;
  static constexpr int kTileStepY = 120;
  static constexpr int kLastTileLeft = 760;  // a left beyond this starts a new row
  static constexpr int kUnfoldStep = 2;      // pixels per side per tick
  static constexpr int kDelayPerTile = 2;    // ticks
  static constexpr int kHoverGrowth = 5;

  explicit ProfileMenuModel(QSize tileSize);

  static QString pageCaption(int page);
  // Home rectangles of `count` tiles laid out 8 to a row.
  static std::vector<QRect> tileHomes(int count, QSize tileSize);

  // Page n >= 1 takes the profiles of category n in catalogue order; page 0
  // the recent slots.
  void buildPages(const std::vector<TFormat>& catalogue, const RecentSlots& recent);
  void rebuildRecentPage(const std::vector<TFormat>& catalogue, const RecentSlots& recent);

  int currentPage() const { return m_currentPage; }
  const TMYPages& page(int n) const { return m_pages[size_t(n)]; }
  const std::vector<MenuTile>& currentTiles() const { return page(m_currentPage).Tiles; }
  // The hovered tile of the current page, or nullptr.
  const MenuTile* hoveredTile() const;

  void restartUnfold();
  void tick();
  bool unfoldFinished() const;

  bool inTabStrip(QPoint pos) const;
  // Pointer over the surface: hovering of tabs or tiles.
  void pointerMoved(QPoint pos);
  MenuPress press(QPoint pos);

  bool pointerHasBeenOver() const { return m_pointerHasBeenOver; }
  void clearPointerFlag() { m_pointerHasBeenOver = false; }

 private:
  void buildPage(int n, const std::vector<int>& profiles, const std::vector<TFormat>& catalogue);
  void selectPage(int n);

  QSize m_tileSize;
  std::array<TMYPages, kPageCount> m_pages;
  int m_currentPage = kStartPage;
  bool m_pointerHasBeenOver = false;
};

}  // namespace ferrowind
