/*
 * Keeps the menu's pages, tabs and tiles as rectangles and flags, with no drawing of its own.
 * Pages are filled from the catalogue first; a press on another tab then switches the page and
 * restarts the unfold, which tick moves on until the tiles reach their home size. Pointer moves
 * only set flags, and the next tick turns a tile's flag into its size. Hits are tested against
 * home, not drawn, so a tile answers over its full place while it is still unfolding.
 */
#include "profiles/ProfileMenuModel.h"

namespace ferrowind {

namespace {

// Each page is named by what it holds: a screen class or the one picture size
// its profiles share.
const char* const kPageCaptions[ProfileMenuModel::kPageCount] = {
    "Recent", "Big Screen", "480x320", "320x240", "360x480", "480x360", "Other Sizes", "Video", "Audio", "HD", "Web"};

// Strictly inside: a pointer on the edge belongs to neither neighbour.
bool strictlyInside(const QRect& rect, QPoint pos) {
  // The far edges are left + width and top + height, as QRect::right() is one less. Tabs at 0 and
  // 77 thus answer for x 1 to 76 and 78 to 153, and 77 belongs to neither.
  return pos.x() > rect.left() && pos.x() < rect.left() + rect.width() && pos.y() > rect.top() &&
         pos.y() < rect.top() + rect.height();
}

}  // namespace

ProfileMenuModel::ProfileMenuModel(QSize tileSize) : m_tileSize(tileSize) {
  for (int n = 0; n < kPageCount; ++n) {
    TMYPages& p = m_pages[size_t(n)];
    p.Left = kTabWidth * n;
    p.Top = 0;
    p.Width = kTabWidth;
    p.Height = kTabHeight;
    p.Caption = pageCaption(n);
  }
  selectPage(kStartPage);
}

QString ProfileMenuModel::pageCaption(int page) {
  if (page < 0 || page >= kPageCount) return QString();
  return QLatin1String(kPageCaptions[page]);
}

std::vector<QRect> ProfileMenuModel::tileHomes(int count, QSize tileSize) {
  std::vector<QRect> homes;
  int left = kFirstTileLeft;
  int top = kFirstTileTop;
  for (int k = 0; k < count; ++k) {
    homes.emplace_back(left, top, tileSize.width(), tileSize.height());
    left += kTileStepX;
    // With lefts 16, 111 and so on, the eighth tile sits at 681; the next would be at 776, beyond
    // 760, so it goes to left 16 and top 160.
    if (left > kLastTileLeft) {
      left = kFirstTileLeft;
      top += kTileStepY;
    }
  }
  return homes;
}

// The indexes must lie inside the catalogue, as they are not checked here. New tiles stand at full
// size until restartUnfold folds them.
void ProfileMenuModel::buildPage(int n, const std::vector<int>& profiles, const std::vector<TFormat>& catalogue) {
  std::vector<MenuTile>& tiles = m_pages[size_t(n)].Tiles;
  tiles.clear();
  const std::vector<QRect> homes = tileHomes(int(profiles.size()), m_tileSize);
  for (size_t k = 0; k < profiles.size(); ++k) {
    const TFormat& profile = catalogue[size_t(profiles[k])];
    MenuTile tile;
    tile.profileIndex = profiles[k];
    tile.caption = profile.Name;
    tile.iconName = profile.IconName;
    tile.home = homes[k];
    tile.drawn = homes[k];
    tiles.push_back(tile);
  }
}

void ProfileMenuModel::buildPages(const std::vector<TFormat>& catalogue, const RecentSlots& recent) {
  rebuildRecentPage(catalogue, recent);
  for (int n = 1; n < kPageCount; ++n) {
    std::vector<int> profiles;
    for (size_t i = 0; i < catalogue.size(); ++i) {
      // A category outside 1 to 10 matches no page here, so such a profile can show up only under
      // Recent.
      if (catalogue[i].Category == n) profiles.push_back(int(i));
    }
    buildPage(n, profiles, catalogue);
  }
}

void ProfileMenuModel::rebuildRecentPage(const std::vector<TFormat>& catalogue, const RecentSlots& recent) {
  buildPage(kRecentPage, recentPageProfiles(recent, int(catalogue.size())), catalogue);
}

const MenuTile* ProfileMenuModel::hoveredTile() const {
  for (const MenuTile& tile : currentTiles()) {
    if (tile.hovered) return &tile;
  }
  return nullptr;
}

void ProfileMenuModel::restartUnfold() {
  int k = 0;
  for (MenuTile& tile : m_pages[size_t(m_currentPage)].Tiles) {
    tile.drawn = QRect(tile.home.left() + tile.home.width() / 2, tile.home.top(), 0, tile.home.height());
    tile.unfolding = true;
    // Staggers the tiles: tile 0 starts at once, tile 3 after 6 ticks.
    tile.delayTicks = kDelayPerTile * k++;
  }
}

void ProfileMenuModel::tick() {
  for (MenuTile& tile : m_pages[size_t(m_currentPage)].Tiles) {
    if (tile.unfolding) {
      if (tile.delayTicks > 0) {
        --tile.delayTicks;
        continue;
      }
      // Four pixels wider per tick: a tile 86 wide reaches 88 on its 22nd step and is then set to
      // its exact home.
      tile.drawn.adjust(-kUnfoldStep, 0, kUnfoldStep, 0);
      if (tile.drawn.width() >= tile.home.width()) {
        tile.drawn = tile.home;
        tile.unfolding = false;
      }
    } else {
      // Worked out from home each time, so the growth does not add up over ticks: a hovered 86 x
      // 106 tile stays at 96 x 116.
      tile.drawn = tile.hovered ? tile.home.adjusted(-kHoverGrowth, -kHoverGrowth, kHoverGrowth, kHoverGrowth)
                                : tile.home;
    }
  }
}

bool ProfileMenuModel::unfoldFinished() const {
  for (const MenuTile& tile : currentTiles()) {
    if (tile.unfolding) return false;
  }
  return true;
}

bool ProfileMenuModel::inTabStrip(QPoint pos) const {
  const TMYPages& first = m_pages.front();
  const TMYPages& last = m_pages.back();
  return pos.x() > first.Left && pos.x() < last.Left + last.Width && pos.y() > first.Top &&
         pos.y() < first.Top + first.Height;
}

void ProfileMenuModel::pointerMoved(QPoint pos) {
  m_pointerHasBeenOver = true;
  if (inTabStrip(pos)) {
    for (TMYPages& p : m_pages) p.Hovered = strictlyInside(p.tabRect(), pos);
    return;
  }
  for (TMYPages& p : m_pages) p.Hovered = false;
  for (MenuTile& tile : m_pages[size_t(m_currentPage)].Tiles) tile.hovered = strictlyInside(tile.home, pos);
}

void ProfileMenuModel::selectPage(int n) {
  for (TMYPages& p : m_pages) p.Selected = false;
  m_pages[size_t(n)].Selected = true;
  m_currentPage = n;
}

MenuPress ProfileMenuModel::press(QPoint pos) {
  if (inTabStrip(pos)) {
    for (int n = 0; n < kPageCount; ++n) {
      if (!strictlyInside(m_pages[size_t(n)].tabRect(), pos)) continue;
      // Taken before selectPage overwrites m_currentPage; a press on the tab already open must not
      // replay the unfold.
      const bool changed = n != m_currentPage;
      selectPage(n);
      if (changed) restartUnfold();
      return MenuPress{MenuPress::Kind::Tab, -1};
    }
    // On the line between two tabs: the old page stays selected.
    m_pages[size_t(m_currentPage)].Selected = true;
    return MenuPress{MenuPress::Kind::Tab, -1};
  }
  for (const MenuTile& tile : currentTiles()) {
    if (strictlyInside(tile.home, pos)) return MenuPress{MenuPress::Kind::Tile, tile.profileIndex};
  }
  return MenuPress{};
}

}  // namespace ferrowind
