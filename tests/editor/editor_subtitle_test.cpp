#include "EditorFixture.h"

#include "support/TrackMedia.h"

#include <QDir>
#include <QImage>

using namespace ferrowind;
using editortest::EditorTest;

namespace {

bool white(QRgb pixel) { return qRed(pixel) >= 220 && qGreen(pixel) >= 220 && qBlue(pixel) >= 220; }

// Pixels of the lower third of `shown` that are near white where `plain`'s
// are not (both as a pane shows them), and those that differ at all.
int newWhitePixelsBelow(const QImage& shown, const QImage& plain, bool anyChange = false) {
  const QImage a = shown.convertToFormat(QImage::Format_RGB32);
  const QImage b = plain.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = a.height() * 2 / 3; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (anyChange ? a.pixel(x, y) != b.pixel(x, y) : white(a.pixel(x, y)) && !white(b.pixel(x, y))) ++count;
    }
  }
  return count;
}

// Both panes show the subtitle the conversion burns into the item, where the
// same file without one shows none: the source pane on the source picture, the
// edited pane on the cropped one. With FERROWIND_SCREENSHOT_DIR set, the
// editor is saved showing it.
TEST_F(EditorTest, BothPanesCarryTheItemsBurntSubtitle) {
  const QString path = trackmedia::clip("three-languages.mkv");
  ASSERT_TRUE(editortest::addFileItem(m_items, path));
  ASSERT_TRUE(editortest::addFileItem(m_items, path));
  for (int row : {0, 1}) {
    TDVDItem& item = *m_items.at(row);
    item.TrimStart = 1000000;  // "HELLO WORLD" shows from 0.5 to 2.5 s
    // The crop cuts away the bottom, where the line lies in the source; the
    // output draws it onto the cropped picture.
    item.CropEnabled = true;
    item.CropSavedLeft = 0;
    item.CropSavedTop = 0;
    item.CropSavedRight = 320;
    item.CropSavedBottom = 180;
  }
  m_items.at(0)->BurnSubtitle = 1;
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(m_form->frameSource().burnsSubtitle());
  EXPECT_EQ(m_form->frameSource().workingPositionMicros(), 1000000);
  const QImage sourceShown = m_form->Image32->picture().copy();
  const QImage editedShown = m_form->Image->picture().copy();
  if (const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR"); !folder.isEmpty()) {
    QDir().mkpath(folder);
    m_form->grab().save(folder + "/editor-subtitle.png");
  }

  QTest::mouseClick(m_form->bsSkinScrollBox2->paintBox(), Qt::LeftButton, {}, QPoint(75, 20));
  ASSERT_EQ(m_items.currentRow(), 1);
  EXPECT_FALSE(m_form->frameSource().burnsSubtitle());
  EXPECT_EQ(m_form->frameSource().workingPositionMicros(), 1000000);
  ASSERT_EQ(m_form->Image32->picture().size(), sourceShown.size());
  ASSERT_EQ(m_form->editedFrame().height(), 180);
  ASSERT_EQ(m_form->Image->picture().size(), editedShown.size());
  EXPECT_GE(newWhitePixelsBelow(sourceShown, m_form->Image32->picture()), 50);
  // Drawn at the cropped picture's scale, the line is smaller.
  EXPECT_GE(newWhitePixelsBelow(editedShown, m_form->Image->picture(), true), 100);
  EXPECT_EQ(newWhitePixelsBelow(m_form->Image32->picture(), sourceShown), 0);
}

}  // namespace
