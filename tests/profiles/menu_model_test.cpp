// Pages, tile places, the unfold animation, hovering and presses of the
// profile menu, without pictures.
#include "profiles/ProfileMenuModel.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// The expected numbers below follow from this size: half the width is 43, where unfolding starts,
// and 86 is no multiple of the 4 pixels gained per tick.
const QSize kTile(86, 106);

// Appends the categories in the order given, so a profile's catalogue index is the sum of the
// counts before it plus k. With {{1, 2}, {2, 9}, {10, 1}} P2-0 is index 2, P2-8 is 10 and P10-0 is
// 11.
std::vector<TFormat> catalogueWithCategories(std::initializer_list<std::pair<int, int>> counts) {
  std::vector<TFormat> catalogue;
  for (auto [category, count] : counts) {
    for (int k = 0; k < count; ++k) {
      TFormat p;
      p.Category = category;
      p.Name = QStringLiteral("P%1-%2").arg(category).arg(k);
      p.IconName = QStringLiteral("video_mp4");
      catalogue.push_back(p);
    }
  }
  return catalogue;
}

// Empty slots must be -1, because 0 is a real index and would show the first profile.
RecentSlots noRecent() {
  RecentSlots recent;
  recent.fill(-1);
  return recent;
}

TEST(MenuModel, PagesAndTabs) {
  ProfileMenuModel model(kTile);
  const char* captions[] = {"Recent",      "Big Screen", "480x320", "320x240", "360x480", "480x360",
                            "Other Sizes", "Video",      "Audio",   "HD",      "Web"};
  // The captions array has 11 entries, so kPageCount must not exceed that. Eleven tabs of 77
  // pixels end at x = 847, the edge TabStripAndPresses checks.
  for (int n = 0; n < ProfileMenuModel::kPageCount; ++n) {
    EXPECT_EQ(model.page(n).Caption, captions[n]);
    EXPECT_EQ(model.page(n).tabRect(), QRect(77 * n, 0, 77, 30));
    EXPECT_EQ(model.page(n).Selected, n == 1);
  }
  EXPECT_EQ(model.currentPage(), 1);
}

TEST(MenuModel, NineTilesLayOutEightAndOne) {
  const std::vector<QRect> homes = ProfileMenuModel::tileHomes(9, kTile);
  ASSERT_EQ(homes.size(), 9u);
  // A step of 95 is the tile's 86 plus a gap of 9; rows step by 120, so tile 16 opens the third
  // row at 40 + 2 * 120 = 280.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(homes[size_t(k)].topLeft(), QPoint(16 + 95 * k, 40));
  EXPECT_EQ(homes[8].topLeft(), QPoint(16, 160));
  EXPECT_EQ(homes[8].size(), kTile);
  EXPECT_EQ(ProfileMenuModel::tileHomes(17, kTile)[16].topLeft(), QPoint(16, 280));
}

TEST(MenuModel, PagesTakeTheirCategoryInCatalogueOrderAndRecentSlots) {
  const auto catalogue = catalogueWithCategories({{1, 2}, {2, 9}, {10, 1}});
  RecentSlots recent = noRecent();
  // Twelve profiles make 0 to 11 valid. The -1 and the 400 are both dropped, and the slots left
  // close up in slot order: 11, then 0.
  recent[0] = 11;
  recent[1] = -1;
  recent[2] = 0;
  recent[3] = 400;
  ProfileMenuModel model(kTile);
  model.buildPages(catalogue, recent);
  ASSERT_EQ(model.page(2).Tiles.size(), 9u);
  EXPECT_EQ(model.page(2).Tiles[0].profileIndex, 2);
  EXPECT_EQ(model.page(2).Tiles[8].profileIndex, 10);
  EXPECT_EQ(model.page(2).Tiles[8].home.topLeft(), QPoint(16, 160));
  EXPECT_EQ(model.page(10).Tiles.size(), 1u);
  EXPECT_TRUE(model.page(5).Tiles.empty());
  ASSERT_EQ(model.page(0).Tiles.size(), 2u);
  EXPECT_EQ(model.page(0).Tiles[0].profileIndex, 11);
  EXPECT_EQ(model.page(0).Tiles[1].profileIndex, 0);
  EXPECT_EQ(model.page(0).Tiles[1].caption, "P1-0");
}

TEST(MenuModel, TileKWaitsTwoKTicksThenWidensTwoPixelsEachSide) {
  ProfileMenuModel model(kTile);
  model.buildPages(catalogueWithCategories({{1, 3}}), noRecent());
  model.restartUnfold();
  const auto& tiles = model.currentTiles();
  for (const MenuTile& tile : tiles) {
    EXPECT_EQ(tile.drawn.width(), 0);
    EXPECT_EQ(tile.drawn.left(), tile.home.left() + 43);
    EXPECT_TRUE(tile.unfolding);
  }
  model.tick();  // tile 0 widens at once; tiles 1 and 2 wait
  // Four pixels wide around the middle: 43 - 2 = 41 from the home's left edge.
  EXPECT_EQ(tiles[0].drawn, QRect(tiles[0].home.left() + 41, 40, 4, 106));
  EXPECT_EQ(tiles[1].drawn.width(), 0);
  model.tick();
  model.tick();  // tile 1 has waited its two ticks and widened once
  EXPECT_EQ(tiles[0].drawn.width(), 12);
  EXPECT_EQ(tiles[1].drawn.width(), 4);
  EXPECT_EQ(tiles[2].drawn.width(), 0);
  int ticks = 3;
  // The bound of 1000 makes a stuck animation fail the count below rather than hang the test.
  while (!model.unfoldFinished() && ticks < 1000) {
    model.tick();
    ++ticks;
  }
  // 86 pixels at 4 a tick: 22 ticks, the last tile 4 later.
  EXPECT_EQ(ticks, 4 + 22);
  // After 21 steps a tile is 84 wide and a full 22nd would make 88, so the last step has to stop
  // at the home.
  for (const MenuTile& tile : tiles) EXPECT_EQ(tile.drawn, tile.home);
}

TEST(MenuModel, HoveringGrowsATileByFiveAndNamesIt) {
  ProfileMenuModel model(kTile);
  model.buildPages(catalogueWithCategories({{1, 2}}), noRecent());
  const QRect home = model.currentTiles()[1].home;
  model.pointerMoved(home.center());
  model.tick();
  EXPECT_TRUE(model.pointerHasBeenOver());
  ASSERT_NE(model.hoveredTile(), nullptr);
  EXPECT_EQ(model.hoveredTile()->caption, "P1-1");
  EXPECT_EQ(model.currentTiles()[1].drawn, home.adjusted(-5, -5, 5, 5));
  EXPECT_EQ(model.currentTiles()[0].drawn, model.currentTiles()[0].home);
  // The home's own edge is not inside it.
  model.pointerMoved(home.topLeft());
  EXPECT_EQ(model.hoveredTile(), nullptr);
}

TEST(MenuModel, TabStripAndPresses) {
  ProfileMenuModel model(kTile);
  model.buildPages(catalogueWithCategories({{1, 2}, {2, 3}}), noRecent());
  EXPECT_TRUE(model.inTabStrip(QPoint(1, 1)));
  EXPECT_FALSE(model.inTabStrip(QPoint(0, 10)));
  EXPECT_TRUE(model.inTabStrip(QPoint(846, 10)));
  EXPECT_FALSE(model.inTabStrip(QPoint(847, 10)));
  EXPECT_FALSE(model.inTabStrip(QPoint(100, 30)));

  model.pointerMoved(QPoint(77 * 2 + 10, 12));
  EXPECT_TRUE(model.page(2).Hovered);
  EXPECT_FALSE(model.page(1).Hovered);

  EXPECT_EQ(model.press(QPoint(77 * 2 + 10, 12)).kind, MenuPress::Kind::Tab);
  EXPECT_EQ(model.currentPage(), 2);
  EXPECT_TRUE(model.page(2).Selected);
  EXPECT_FALSE(model.page(1).Selected);
  EXPECT_TRUE(model.currentTiles()[0].unfolding);  // a new page unfolds

  // The page has only begun to unfold, so the press must be matched against the home, not the
  // drawn rectangle. Tile 2 of category 2 is index 2 + 2 = 4.
  const MenuPress onTile = model.press(model.currentTiles()[2].home.center());
  EXPECT_EQ(onTile.kind, MenuPress::Kind::Tile);
  EXPECT_EQ(onTile.profileIndex, 4);
  EXPECT_EQ(model.press(QPoint(800, 250)).kind, MenuPress::Kind::Nothing);
}

}  // namespace
