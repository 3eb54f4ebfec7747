// The clip editor in the program: opened by the Edit button and the list's
// "Edit" entry while the main window hides, and the whole road from edits in
// the editor to converted files that hold exactly the span, crop and look.
#include "MainWindowFixture.h"
#include "app/TForm1.h"
#include "common/ProgramFolder.h"
#include "conversionpanel/ConversionPanel.h"
#include "controls/TVelButton.h"
#include "controls/TVelImage.h"
#include "editor/EffectPagePanel.h"
#include "editor/TForm_EDIT.h"
#include "editor/ThumbnailStripView.h"
#include "effects/EffectChain.h"
#include "media/probe/TFFDecoder.h"
#include "profilemenu/ProfileUi.h"
#include "support/PlayerMedia.h"
#include "support/ShippedCatalogue.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestApp.h"
#include "tasklist/TaskListController.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstring>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace ferrowind;

namespace {

// Each test gets a fresh main window over one program folder shared by the suite. The editor is
// shown modally, so the call that opens it does not return until it closes; tests therefore hand
// their edits to editWith, which runs them from inside that showing.
class EditorWiring : public testapp::ProgramFolderSuite<EditorWiring> {
 protected:
  static void SetUpTestSuite() { makeFolder(); }
  void SetUp() override {
    ASSERT_TRUE(folderMade());
    // The folder outlives a single test, so output left by an earlier one is cleared before the
    // window opens.
    mainwindowtest::emptyFolder(folder() + "/OutputVideo");
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(folder(), m_form));
  }
  void TearDown() override {
    // The window goes first, so its destructor still runs with the test's program folder in force.
    m_form.reset();
    setProgramFolderOverride(QString());
  }

  // Runs `work` inside the editor's modal showing, once it shows its first
  // frame, then closes it with its Close button; `open` opens it.
  void editWith(const std::function<void()>& open, const std::function<void(TForm_EDIT&)>& work) {
    TForm_EDIT& editor = m_form->editWindow();
    bool ran = false;
    // Queued before open() is called, because open() blocks in the modal loop and that loop is
    // what fires the timer. The captured locals stay alive for the same reason.
    QTimer::singleShot(0, [&] {
      const bool shown = QTest::qWaitFor([&] { return editor.activated() && !editor.editedFrame().isEmpty(); }, 20000);
      EXPECT_TRUE(shown);
      // After a timeout the work is skipped, but the Close click below still happens; without it
      // open() would never return and the test would hang.
      if (shown) work(editor);
      ran = true;
      editor.VelButton1->click();
    });
    open();
    // False if open() came back before the timer fired, which means that no modal showing took
    // place.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(editor.isVisible());
  }

  std::unique_ptr<TForm1> m_form;
};


TEST_F(EditorWiring, EditButtonAndListEntryShowTheEditorCentredWhileTheMainWindowHides) {
  mainwindowtest::addThroughButton(*m_form, {playermedia::clip("clip4s.mp4")});
  ASSERT_EQ(m_form->items().count(), 1);
  // Disabled by hand, so finding it enabled after the showing proves that the round through the
  // editor enabled it again.
  m_form->conversion()->RUN_Button->setEnabled(false);
  struct Opening {
    const char* how;
    std::function<void()> open;
  };
  const Opening openings[] = {
      {"button", [&] { QTest::mouseClick(m_form->Edit_button, Qt::LeftButton); }},
      {"list entry", [&] { m_form->taskList()->menuEntry("Edit")->trigger(); }},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.how);
    bool mainHidden = false;
    bool modal = false;
    QPoint place;
    // The state is sampled while the editor is up and checked afterwards, since by then the main
    // window is back and the modal widget is gone.
    editWith(opening.open, [&](TForm_EDIT& editor) {
      mainHidden = !m_form->isVisible();
      modal = QApplication::activeModalWidget() == &editor;
      place = editor.pos();
    });
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(modal);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The editor is 750 by 608. On a 1920 by 1080 screen its corner must be at 960 - 375 = 585 and
    // 540 - 304 = 236.
    EXPECT_EQ(place, QPoint(screen.width() / 2 - 750 / 2, screen.height() / 2 - 608 / 2));
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_TRUE(m_form->conversion()->RUN_Button->isEnabled());
    m_form->conversion()->RUN_Button->setEnabled(false);
  }
}

// What a converted file holds.
struct Converted {
  // A file that cannot be opened leaves every field at its start value, so the size checks fail.
  int width = 0;
  int height = 0;
  int64_t durationMicros = 0;
  int frames = 0;
  // Starts at 0, so a file with no compared frame would look like a perfect match; check the frame
  // count along with it.
  double worstMatch = 0;       // largest mean difference to the expected frame
  double bestPlain = 1e9;      // smallest mean difference to the frame with the flip alone
  double bestUncropped = 1e9;  // smallest mean difference to the uncropped frame with the look
};

// Mean absolute difference per colour byte, from 0 to 255. One byte off by 12 in a 2 by 1 frame
// gives 12 / 6 = 2. Frames of different size give 1e9, which fails a "less than" check but passes
// a "greater than" one.
double meanDifference(const Frame24& a, const Frame24& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1e9;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 3; ++x) sum += std::abs(int(a.row(y)[x]) - int(b.row(y)[x]));
  return sum / (double(a.width()) * a.height() * 3);
}

// Reads every frame of the output and compares it with the source frame of
// the same time, cropped and run through the effect chain.
Converted readBack(const QString& output, const QString& source, const TDVDItem& item, const EffectSettings& settings) {
  Converted result;
  TFFDecoder converted;
  TFFDecoder original;
  if (!converted.open(output) || !original.open(source)) return result;
  result.width = converted.facts().width;
  result.height = converted.facts().height;
  result.durationMicros = converted.facts().durationMicros;
  const bool cropped = item.CropEnabled;
  while (converted.decodeNextPicture()) {
    Frame24 got(converted.pictureWidth(), converted.pictureHeight());
    converted.copyPicture(got.view());
    // Output time starts at zero, so the trim start is added: with a trim start of 1 s, the output
    // frame at 0.5 s is compared with the source at 1.5 s. A failed seek ends the loop early and
    // shows as a low frame count.
    if (!original.seek(item.TrimStart + converted.picturePositionMicros()) || !original.decodeNextPicture()) break;
    Frame24 whole(original.pictureWidth(), original.pictureHeight());
    original.copyPicture(whole.view());
    // The whole frame is kept beside the cropped one for the uncropped comparison below.
    Frame24 plain = whole;
    if (cropped) {
      Frame24 part(item.CropRight - item.CropLeft, item.CropBottom - item.CropTop);
      // Copied row by row, because the rows of the part are not adjacent in the whole frame. A
      // part 160 wide takes 480 bytes from each row.
      for (int y = 0; y < part.height(); ++y)
        std::memcpy(part.row(y), whole.pixel(item.CropLeft, y + item.CropTop), size_t(part.width()) * 3);
      plain = part;
    }
    // The output keeps the source's frame size: the crop is scaled up to it
    // before the effect hook sees it.
    if (plain.width() != got.width() || plain.height() != got.height()) {
      Frame24 scaled(got.width(), got.height());
      plain.scaleBilinearInto(scaled);
      plain = scaled;
    }
    // Works on a copy, since the renderer writes into the frame it is given and both source frames
    // are used again.
    auto look = [](const Frame24& frame, const EffectSettings& chosen) {
      Frame24 copy = frame;
      EffectRenderer renderer;
      renderer.renderInPlace(chosen, copy.view());
      return copy;
    };
    // Keeps the flips and drops the other effects. Without the flips, the difference could come
    // from the mirroring alone and would say nothing about the colours.
    EffectSettings flipOnly;
    flipOnly.FlipVertical = settings.FlipVertical;
    flipOnly.FlipHorizontal = settings.FlipHorizontal;
    // The largest value is kept here, so one bad frame is enough to fail. The two below keep the
    // smallest, so not even one frame may resemble the unedited picture.
    result.worstMatch = std::max(result.worstMatch, meanDifference(got, look(plain, settings)));
    result.bestPlain = std::min(result.bestPlain, meanDifference(got, look(plain, flipOnly)));
    if (cropped) result.bestUncropped = std::min(result.bestUncropped, meanDifference(got, look(whole, settings)));
    ++result.frames;
  }
  return result;
}

TEST_F(EditorWiring, TwoItemsEditedInTheEditorConvertToTheirOwnSpanCropAndLook) {
  const QString clip = playermedia::clip("clip4s.mp4");
  const QString copy = folder() + "/second.mp4";
  QFile::remove(copy);
  ASSERT_TRUE(QFile::copy(clip, copy));
  mainwindowtest::addThroughButton(*m_form, {clip, copy});
  ASSERT_EQ(m_form->items().count(), 2);
  m_form->profileUi()->chooseProfile(testcatalogue::profileByName("MP4 Video (*.mp4)"));

  editWith([&] { QTest::mouseClick(m_form->Edit_button, Qt::LeftButton); }, [&](TForm_EDIT& editor) {
    editor.trim().Edit2->setText("00:00:03");
    editor.trim().Edit1->setText("00:00:01");
    QTest::mousePress(editor.Crop_button, Qt::LeftButton);
    editor.crop().NEdit2->setValue(240);
    editor.crop().NEdit1->setValue(80);
    editor.crop().NEdit4->setValue(180);
    editor.crop().NEdit3->setValue(60);
    QTest::mousePress(editor.Effect_button, Qt::LeftButton);
    editor.EFFECT_PAGE->controls(0).slider->setValue(40);
    editor.EFFECT_PAGE->controls(1).slider->setValue(20);
    editor.EFFECT_PAGE->controls(11).slider->setValue(30);
    editor.SpeedButton2->click();
    // The second item: its own span and look, no crop.
    QTest::mouseClick(editor.bsSkinScrollBox2->paintBox(), Qt::LeftButton, {}, QPoint(80, 20));
    EXPECT_EQ(m_form->items().currentRow(), 1);
    editor.trim().Edit2->setText("00:00:02.5");
    editor.trim().Edit1->setText("00:00:00.5");
    editor.EFFECT_PAGE->controls(0).slider->setValue(-60);
  });

  const TDVDItem& first = *m_form->items().at(0);
  const TDVDItem& second = *m_form->items().at(1);
  ASSERT_EQ(first.TrimStart, 1000000);
  ASSERT_EQ(first.TrimEnd, 3000000);
  ASSERT_TRUE(first.CropEnabled);
  ASSERT_EQ(first.CropRight - first.CropLeft, 160);
  ASSERT_EQ(first.CropBottom - first.CropTop, 120);
  ASSERT_EQ(first.Effects.Brightness, 40);
  ASSERT_EQ(second.Effects.Brightness, -60);
  ASSERT_EQ(second.Effects.Contrast, 0);
  ASSERT_FALSE(second.CropEnabled);
  // The flip is the first item's alone.
  ASSERT_TRUE(first.FlipHorizontal);
  ASSERT_FALSE(second.FlipHorizontal);

  // Reopening shows the stored values of the current (second) item.
  editWith([&] { QTest::mouseClick(m_form->Edit_button, Qt::LeftButton); }, [&](TForm_EDIT& editor) {
    EXPECT_EQ(editor.EFFECT_PAGE->controls(0).slider->value(), -60);
    EXPECT_EQ(editor.trim().Edit1->text(), "00:00:00");  // whole seconds
    EXPECT_EQ(editor.workingTrim().startMicros, 500000);
  });

  testapp::BoxAnswerer answerer(QMessageBox::No);
  ConversionPanel* panel = m_form->conversion();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->placeJustChangedRole(); }, 5000));
  QTest::mouseClick(panel->RUN_Button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->runner().isRunning() && !panel->encoder().IsWorking(); }, 120000));
  ASSERT_FALSE(first.WrittenFile.isEmpty());
  ASSERT_FALSE(second.WrittenFile.isEmpty());

  EffectSettings firstLook{first.Effects, false, true};
  const Converted a = readBack(first.WrittenFile, clip, first, firstLook);
  EXPECT_EQ(a.width, 320);
  EXPECT_EQ(a.height, 240);
  EXPECT_NEAR(double(a.durationMicros), 2000000.0, 80000.0);
  EXPECT_GE(a.frames, 48);
  EXPECT_LT(a.worstMatch, 6.0);
  EXPECT_GT(a.bestUncropped, 20.0);  // the crop is there too
  EXPECT_GT(a.bestPlain, 20.0);  // the look is there, not the plain picture

  EffectSettings secondLook{second.Effects, false, false};
  const Converted b = readBack(second.WrittenFile, copy, second, secondLook);
  EXPECT_EQ(b.width, 320);
  EXPECT_EQ(b.height, 240);
  EXPECT_NEAR(double(b.durationMicros), 2000000.0, 80000.0);
  EXPECT_GE(b.frames, 48);
  EXPECT_LT(b.worstMatch, 6.0);

  EXPECT_GT(b.bestPlain, 20.0);
}

}  // namespace
