/*
 * Checks the task list's geometry and row texts as plain calculations, without opening a window.
 * The expected numbers rest on rows 118 pixels high in a list 276 pixels high. visibleRows is
 * given the scroll offset as zero or negative, while rowAt and isOverCheckBox are given it as zero
 * or positive. The last test changes one item step by step, so its later expectations depend on
 * the earlier assignments.
 */
#include "tasklist/TaskListLayout.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TEST(TaskListLayout, ScrollStripAndVisibleRows) {
  // Two rows need 2 x 118 = 236 pixels and fit into 276, so the strip stays hidden and the inner
  // height is held at 276. Three rows need 354 and overflow.
  EXPECT_FALSE(tasklist::scrollStripFor(2).visible);  // 236 pixels
  EXPECT_EQ(tasklist::scrollStripFor(2).innerHeight, 276);
  EXPECT_TRUE(tasklist::scrollStripFor(3).visible);   // 354 pixels
  EXPECT_EQ(tasklist::scrollStripFor(3).innerHeight, 354);
  EXPECT_FALSE(tasklist::scrollStripFor(0).visible);

  // At most seven rows, from the row the scroll position reaches into.
  auto rows = tasklist::visibleRows(10000, -130);
  ASSERT_EQ(rows.size(), 7u);
  // 130 pixels are one whole row of 118 and 12 more, so row 1 comes first and starts 12 pixels
  // above the top edge.
  EXPECT_EQ(rows[0].row, 1);
  EXPECT_EQ(rows[0].top, -12);
  EXPECT_EQ(rows[6].row, 7);
  EXPECT_EQ(rows[6].top, -12 + 6 * 118);
  rows = tasklist::visibleRows(3, -79);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].top, -79 + 236);
  EXPECT_TRUE(tasklist::visibleRows(0, 0).empty());
  rows = tasklist::visibleRows(10000, -118 * 9995);
  // With 9995 rows scrolled away, rows 9995 to 9999 remain.
  ASSERT_EQ(rows.size(), 5u);  // stops at the last row
  EXPECT_EQ(rows.back().row, 9999);
}

TEST(TaskListLayout, PointerRowsAndTheCheckBoxArea) {
  // The arguments are the pointer's y, the scroll position and the row count. With y = 10 and a
  // scroll of 118 the sum is 128, which lies in row 1.
  EXPECT_EQ(tasklist::rowAt(0, 0, 2), 0);
  EXPECT_EQ(tasklist::rowAt(117, 0, 2), 0);
  EXPECT_EQ(tasklist::rowAt(118, 0, 2), 1);
  EXPECT_EQ(tasklist::rowAt(236, 0, 2), -1);  // below the last row
  EXPECT_EQ(tasklist::rowAt(10, 118, 3), 1);
  // The cases bracket the hit area on its four sides: x from 17 to 51 and y from 37 to 71 within a
  // row, ends included. The row is found from y plus scroll, and the row count passed below is 2.
  const struct {
    int x, y, scroll;
    bool hand;
  } cases[] = {
      {30, 50, 0, true},  {16, 50, 0, false}, {17, 50, 0, true},  {52, 50, 0, false},
      {51, 50, 0, true},  {30, 36, 0, false}, {30, 37, 0, true},  {30, 71, 0, true},
      {30, 72, 0, false}, {30, 118 + 50, 0, true}, {30, 50, 118, true},
      {30, 50 + 236, 0, false},  // a third row that does not exist
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tasklist::isOverCheckBox(c.x, c.y, c.scroll, 2), c.hand) << c.x << "," << c.y << "+" << c.scroll;
  }
}

TEST(TaskListLayout, RowModelTextsMarksAndProgress) {
  EXPECT_EQ(tasklist::destinationFormat(".mp4"), "MP4");
  // The leading dot is part of the extension; without it the format is not recognised.
  EXPECT_EQ(tasklist::destinationFormat("mp4"), "Unknown");
  EXPECT_EQ(tasklist::progressBarRight(100), 524);  // 522 pixels from x = 2
  EXPECT_EQ(tasklist::progressBarRight(0), 2);
  EXPECT_EQ(tasklist::progressBarRight(50), 263);   // 261 exactly

  TDVDItem item;
  item.FileSizeText = "1.2 MB";
  item.DurationText = "00:00:05";
  item.SourceExtension = "AVI";
  item.SourcePath = "/videos/holiday clip.avi";
  item.TitleInfo.VideoWidth = 320;
  item.TitleInfo.VideoHeight = 240;
  item.SourceWidth = 320;
  item.SourceHeight = 240;
  item.OutputWidth = -1;
  item.OutputHeight = -1;
  item.Extension = ".mp4";
  item.EstimatedSizeText = "0.9 MB";
  item.TrimStart = 1000000;
  item.TrimEnd = 3723000000;
  item.OutputBaseName = "clip_avi_Output_1";
  item.ProgressPercent = 100;
  item.TitleNumber = 4;

  tasklist::RowModel m = tasklist::rowModel(item, 2, true, false);
  ASSERT_EQ(m.facts.size(), 8u);
  EXPECT_EQ(m.facts[0].text, "Size:1.2 MB");
  EXPECT_EQ(m.facts[3].text, "Resolution:320x240");
  // The duration comes from the trim points, not from DurationText: 3723 s - 1 s = 3722 s, which
  // is 1 h 2 min 2 s.
  EXPECT_EQ(m.facts[5].text, "Duration:01:02:02");
  EXPECT_EQ(m.facts[6].text, "Format:MP4");
  EXPECT_EQ(m.facts[7].text, "Resolution:320x240");  // -1 keeps the source size
  // The row index counts from 0 and the heading from 1. With the last argument true the heading
  // uses TitleNumber instead.
  EXPECT_EQ(m.heading.text, "Item 3");
  EXPECT_EQ(m.outputName, "Output File Name:clip_avi_Output_1.mp4");
  // QRect::right() is the last column inside the rectangle, so adding 1 gives the edge just past
  // it.
  EXPECT_EQ(m.outputNameRect.right() + 1, 508);
  EXPECT_EQ(m.effectsMarkX, -1);
  EXPECT_EQ(m.cropMarkX, -1);
  EXPECT_TRUE(m.finishedBar);
  EXPECT_EQ(m.progressRect.width(), 522);
  EXPECT_EQ(m.percentText, "100%");
  EXPECT_EQ(tasklist::rowModel(item, 2, true, true).heading.text, "Title 4");
  // The source column is headed by the file's name; a title's by "Source".
  EXPECT_EQ(m.sourceTitle, "holiday clip.avi");
  EXPECT_EQ(m.destinationTitle, "Destination");
  EXPECT_EQ(tasklist::rowModel(item, 2, true, true).sourceTitle, "Source");

  // Marks: the crop mark moves right of the effects mark.
  item.CropEnabled = true;
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.cropMarkX, 461);
  // The name box gives up 58 pixels, from 508 to 450, to make room for the mark at 461.
  EXPECT_EQ(m.outputNameRect.right() + 1, 450);
  // A negative setting counts as an effect as well.
  item.Effects.Blue = -3;
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.effectsMarkX, 461);
  EXPECT_EQ(m.cropMarkX, 490);

  item.OutputWidth = 640;
  item.OutputHeight = 360;
  item.Extension = "mp4";
  item.ProgressPercent = 0;
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.facts[6].text, "Format:Unknown");
  EXPECT_EQ(m.facts[7].text, "Resolution:640x360");
  EXPECT_FALSE(m.finishedBar);
  EXPECT_TRUE(m.percentText.isEmpty());

  // A sound file has no picture on either side, whatever the profile's size.
  item.SourceWidth = item.SourceHeight = 0;
  item.TitleInfo.VideoWidth = item.TitleInfo.VideoHeight = 0;
  item.SourceVideoCodec.clear();
  item.SourceAudioCodec = "mp3";
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.facts[3].text, "Resolution:Sound only");
  EXPECT_EQ(m.facts[7].text, "Resolution:Sound only");
}

}  // namespace
