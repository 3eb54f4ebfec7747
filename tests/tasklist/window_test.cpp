/*
 * Drives the task list through real mouse, key, wheel and drop events and then reads the items,
 * buttons, preview and signals. Most tests use a main window built anew for the test over a folder
 * of clips shared by the suite. Files enter through the Add button, with a hook in place of the
 * file dialog, or rows are put straight into the item list where no media is needed. An add has
 * finished its batch when the click returns, although timers run during it. Two tests do without
 * the main window and work on a row model or on a list with parts of its own.
 */
#include "media/addvideo/FileItemProbe.h"
#include "app/TForm1.h"
#include "editor/TForm_EDIT.h"
#include "common/ProgramFolder.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "conversionpanel/ConversionPanel.h"
#include "profilemenu/ProfileMenu.h"
#include "profilemenu/ProfileUi.h"
#include "tasklist/TaskListLayout.h"
#include "tasklist/TaskListController.h"
#include "tasklist/FittedText.h"
#include "tasklist/SkippedFilesNotice.h"
#include "tasklist/TaskListView.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ferrowind;

namespace {

// One program folder and one set of clips for the whole suite: making media
// is the slow part.
class TaskListWindow : public testapp::ProgramFolderSuite<TaskListWindow> {
 protected:
  // The steps are chained with &&, so the first failure ends the work and SetUp then reports it
  // through folderMade(). The clips folder has to come first because the later steps write into
  // it. The clips differ on purpose: beta has a second dot in its name and a wide picture, still
  // has one frame, and broken is 4096 equal bytes with no container to open.
  static void SetUpTestSuite() {
    makeFolder([](const QString& root) {
      const QStringList codecs{"-c:v", "mpeg4", "-c:a", "aac"};
      return QDir(root).mkpath("clips") &&
             testmedia::makeClip(clip("alpha.mp4"), 1.0, 160, 120, 25, true, codecs) &&
             testmedia::makeClip(clip("beta.v2.mkv"), 1.0, 320, 180, 25, true, codecs) &&
             testmedia::makeClip(clip("gamma.avi"), 1.0, 160, 120, 25, false, {"-c:v", "mpeg4"}) &&
             testmedia::makeClip(clip("still.mp4"), 1.0, 160, 120, 25, false, {"-c:v", "mpeg4", "-frames:v", "1"}) &&
             testmedia::writeFile(clip("broken.mp4"), QByteArray(4096, '\x5a'));
    });
  }
  static QString clip(const QString& name) { return folder() + "/clips/" + name; }

  // The folder override is set before the form exists, so that both its construction and
  // FormCreate run with the fixture's folder. A failed ASSERT here keeps the test body from
  // running. The wait for exposure matters because the tests ask about visible widgets and click
  // on them.
  void SetUp() override {
    ASSERT_TRUE(folderMade()) << "fixture clips could not be made";
    setProgramFolderOverride(folder());
    m_form = std::make_unique<TForm1>();
    ASSERT_EQ(m_form->FormCreate(), StartupFailure::None);
    m_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    // Takes the place of the question box, which would otherwise wait for an answer. It counts the
    // questions and replies with whatever m_dvdAnswer holds at that moment.
    list()->confirmRemoveDvd = [this] {
      ++m_dvdQuestions;
      return m_dvdAnswer;
    };
  }
  // Destroys the form, and the next SetUp makes a new one, so no rows carry over between tests.
  // list(), view() and items() reach through the form and must not be used after this.
  void TearDown() override { m_form.reset(); }

  TaskListController* list() { return m_form->taskList(); }
  TaskListView* view() { return list()->view(); }
  ItemList& items() { return m_form->items(); }

  // Presses the real Add video button with these files "chosen".
  void addThroughButton(const QStringList& paths) {
    // The hook keeps its own copy of the paths because it stays installed after this function
    // returns; a later press of the button would offer the same files again.
    list()->chooseFiles = [paths] { return paths; };
    QTest::mouseClick(m_form->ADD_Button, Qt::LeftButton);
  }

  // Items straight into the list, for painting and clicking tests.
  void fillRows(int count) {
    // Adds to the rows already present: fillRows(2) followed by fillRows(1) leaves three. The
    // names start again at row_0 on each call.
    for (int i = 0; i < count; ++i) {
      TDVDItem& item = items().addNew();
      item.Checked = true;
      item.Extension = ".mp4";
      item.OutputBaseName = QString("row_%1").arg(i);
    }
    items().setCurrentRow(0);
    list()->repaint();
  }

  // A pointer move with no button held, as the window system delivers it.
  void movePointer(QPoint at) {
    // sendEvent delivers the move before it returns, so the cursor can be checked on the next
    // line.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view(), &move);
  }

  // Gives view coordinates for an unscrolled list; after scrolling, the same point lies over a
  // different place in the rows.
  QPoint rowPoint(int row, int x, int yInRow) { return QPoint(x, row * tasklist::kRowHeight + yInRow); }

  std::unique_ptr<TForm1> m_form;
  int m_dvdQuestions = 0;
  // The default refuses, so titles stay in the list unless a test says otherwise.
  bool m_dvdAnswer = false;
};


TEST_F(TaskListWindow, AddingKeepsOrderNumbersNamesAndSkipsWhatCannotBeAdded) {
  EXPECT_FALSE(m_form->Clear_button->isEnabled());
  EXPECT_FALSE(list()->menuEntry("Delete")->isEnabled());
  EXPECT_TRUE(m_form->LOGO_panel->isVisible());

  // Of these five, the first alpha and beta go in; still, broken and the second alpha are left
  // out.
  addThroughButton({clip("alpha.mp4"), clip("still.mp4"), clip("broken.mp4"), clip("alpha.mp4"),
                    clip("beta.v2.mkv")});
  ASSERT_EQ(items().count(), 2);
  EXPECT_EQ(items().at(0)->SourcePath, clip("alpha.mp4"));
  EXPECT_EQ(items().at(1)->SourcePath, clip("beta.v2.mkv"));
  EXPECT_EQ(items().at(0)->OutputBaseName, "alpha_mp4_Output_1");
  // beta is the fifth file offered but gets number 2, since files left out use up no number.
  EXPECT_EQ(items().at(1)->OutputBaseName, "beta_v2_mkv_Output_2");
  ASSERT_EQ(list()->lastAdd().skipped.size(), 3u);
  // One picture: nothing to decode at 0.1 s, or a one-picture duration.
  EXPECT_TRUE(list()->lastAdd().skipped[0].reason == FileSkip::NoPicture ||
              list()->lastAdd().skipped[0].reason == FileSkip::StillPicture);
  EXPECT_EQ(list()->lastAdd().skipped[1].reason, FileSkip::CannotOpen);
  EXPECT_EQ(list()->lastAdd().skipped[2].reason, FileSkip::Duplicate);
  // Skipped without a message: no box opened. The line under the list says
  // how many, and its tip which and why.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The same notice object is read again after the later adds, where its text and details describe
  // the latest batch.
  SkippedFilesNotice* notice = list()->skippedNotice();
  EXPECT_TRUE(notice->isVisible());
  EXPECT_TRUE(notice->text().startsWith("3 files were left out")) << notice->text().toStdString();
  const QStringList details = notice->details().split('\n');
  ASSERT_EQ(details.size(), 3);
  EXPECT_TRUE(details[0].startsWith("still.mp4: "));
  EXPECT_EQ(details[1], "broken.mp4: cannot be opened");
  EXPECT_EQ(details[2], "alpha.mp4: already in the list");
  EXPECT_FALSE(notice->geometry().intersects(view()->geometry()));

  // Adding again: the duplicate is refused, the newcomer counts on from the list.
  items().at(0)->Checked = false;
  // Row 0 was just unchecked and row 1 is made current, so the checks further down can pass only
  // if the add itself sets row 0 current and checked.
  items().setCurrentRow(1);
  addThroughButton({clip("beta.v2.mkv"), clip("gamma.avi")});
  ASSERT_EQ(items().count(), 3);
  EXPECT_EQ(items().at(2)->OutputBaseName, "gamma_avi_Output_3");
  EXPECT_EQ(items().at(2)->OutputFileName, "gamma_avi_Output_3");
  EXPECT_EQ(notice->details(), "beta.v2.mkv: already in the list");
  EXPECT_TRUE(notice->text().startsWith("1 file was left out"));
  // Row 0, not the first new row, becomes current and checked.
  EXPECT_EQ(items().currentRow(), 0);
  EXPECT_TRUE(items().at(0)->Checked);

  // The steps after adding.
  EXPECT_FALSE(m_form->LOGO_panel->isVisible());
  EXPECT_TRUE(m_form->Clear_button->isEnabled());
  EXPECT_TRUE(m_form->Edit_button->isEnabled());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());  // busy state given back
  for (const char* entry : {"Edit", "Delete", "Select All", "Deselect All", "Clear"}) {
    EXPECT_TRUE(list()->menuEntry(entry)->isEnabled()) << entry;
  }
  // The preview follows row 0, which the add made current, and not the newly added gamma.
  EXPECT_EQ(list()->preview().PendingSource, clip("alpha.mp4"));
  EXPECT_EQ(list()->preview().totalTimeText, "00:00:01");
  EXPECT_EQ(list()->preview().storedLengthMicros, items().at(0)->DurationMicros);
  EXPECT_TRUE(list()->preview().playEnabled);
  // Three rows need 354 pixels and no longer fit into 276.
  EXPECT_TRUE(list()->scrollStrip()->isVisible());

  // A zero-byte file is left out as one that cannot be opened; Clear takes
  // the notice away.
  ASSERT_TRUE(testmedia::writeFile(clip("empty.mp4"), QByteArray()));
  addThroughButton({clip("empty.mp4")});
  EXPECT_EQ(notice->details(), "empty.mp4: cannot be opened");
  // The clips folder is shared with the other tests, so the extra file is taken out again.
  QFile::remove(clip("empty.mp4"));
  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  EXPECT_FALSE(notice->isVisible());
}

TEST_F(TaskListWindow, AFileItemCarriesTheProbeTheProfileAndItsStartingValues) {
  addThroughButton({clip("beta.v2.mkv")});
  ASSERT_EQ(items().count(), 1);
  const TDVDItem& item = *items().at(0);
  // The expected values are read from the catalogue entry now selected, so the test does not
  // depend on which profile that is.
  const TFormat& profile = m_form->catalogue()[size_t(m_form->currentProfile())];
  EXPECT_TRUE(item.Checked);
  EXPECT_EQ(item.DurationText, "00:00:01");
  // Sound packets do not end exactly on the second, so the length may be off by 60 ms, one and a
  // half pictures at 25 fps.
  EXPECT_NEAR(double(item.DurationMicros), 1000000.0, 60000.0);
  EXPECT_TRUE(item.FileSizeText.endsWith(" KB")) << item.FileSizeText.toStdString();
  EXPECT_EQ(item.ProfileIndex, m_form->currentProfile());
  EXPECT_EQ(item.ProfileName, profile.Name);
  EXPECT_EQ(item.Extension, profile.Extension);
  EXPECT_EQ(item.OutputWidth, profile.Width);
  EXPECT_EQ(item.VideoEncoder, profile.VideoEncoder);
  EXPECT_EQ(item.SourceWidth, 320);
  EXPECT_EQ(item.SourceHeight, 180);
  EXPECT_EQ(item.TitleInfo.VideoWidth, 320);
  EXPECT_EQ(item.TitleInfo.VideoHeight, 180);
  EXPECT_EQ(item.TitleInfo.AspectCode, 999);
  EXPECT_EQ(item.Volume, -1);
  EXPECT_EQ(item.TrimStart, 0);
  // An untrimmed item spans its whole length, from 0 to its duration.
  EXPECT_EQ(item.TrimEnd, item.DurationMicros);
  EXPECT_FALSE(item.hasAnyEffect());
  EXPECT_FALSE(item.CropEnabled);
  EXPECT_EQ(item.SubtitleChoice, 0);
  EXPECT_GT(item.SourceBitrate, 0);
  // The bit rate is stored in whole thousands.
  EXPECT_EQ(item.SourceBitrate % 1000, 0);
  EXPECT_EQ(item.SourceVideoCodec, "mpeg4");
  EXPECT_EQ(item.SourceAudioCodec, "aac");
  EXPECT_DOUBLE_EQ(item.SourceFrameRate, 25.0);
  EXPECT_EQ(item.SourceSampleRate, 44100);
  EXPECT_EQ(item.SourceChannels, 2);
  // 320 / 180 written with 15 significant digits.
  EXPECT_EQ(item.SourceAspectText, "1.77777777777778");
  EXPECT_EQ(item.EstimatedSizeText, estimatedSizeText(item, SourceKind::File));
  EXPECT_EQ(item.StatusText, "Ready");
  EXPECT_EQ(item.SourceExtension, "MKV");
  // The 16:9 picture sits in the 50 x 38 thumbnail between black bands.
  ASSERT_EQ(item.Thumbnail.width(), kFileThumbnailWidth);
  ASSERT_EQ(item.Thumbnail.height(), kFileThumbnailHeight);
  // Scaled to a width of 50, a 320 x 180 picture is about 28 pixels high, which leaves some 5
  // black rows above and below it in the 38. Row 0 is thus in the band and row 19 in the middle of
  // the picture.
  const uint8_t* top = item.Thumbnail.pixel(25, 0);
  EXPECT_EQ(top[0] + top[1] + top[2], 0);
  int lit = 0;
  for (int x = 0; x < 50; ++x) {
    const uint8_t* p = item.Thumbnail.pixel(x, 19);
    // The three channels add up to at most 765, so a sum over 60 is clearly not black. Asking for
    // more than 30 lit pixels out of 50 leaves room for dark patches in the picture.
    lit += (p[0] + p[1] + p[2]) > 60;
  }
  EXPECT_GT(lit, 30);
}

TEST_F(TaskListWindow, TheDvdQuestionGuardsAListOfTitles) {
  // The list is put into its DVD state by hand, so the test needs no disc.
  TDVDItem& title = items().addNew();
  title.TitleNumber = 1;
  title.SourceExtension = "DVD";
  items().setDvdMode(true);
  items().setCurrentRow(0);

  m_dvdAnswer = false;
  bool dialogShown = false;
  // The flag shows whether the file dialog was reached, which proves that the question comes first
  // and that a refusal ends the matter there.
  list()->chooseFiles = [&dialogShown, this] {
    dialogShown = true;
    return QStringList{clip("alpha.mp4")};
  };
  QTest::mouseClick(m_form->ADD_Button, Qt::LeftButton);
  EXPECT_EQ(m_dvdQuestions, 1);
  EXPECT_FALSE(dialogShown);
  ASSERT_EQ(items().count(), 1);
  EXPECT_TRUE(items().dvdMode());
  EXPECT_EQ(items().at(0)->SourceExtension, "DVD");

  // The count stays at 1 because the title is removed before the file is added, and the output
  // number starts again at 1.
  m_dvdAnswer = true;
  QTest::mouseClick(m_form->ADD_Button, Qt::LeftButton);
  EXPECT_EQ(m_dvdQuestions, 2);
  EXPECT_TRUE(dialogShown);
  ASSERT_EQ(items().count(), 1);
  EXPECT_FALSE(items().dvdMode());
  EXPECT_EQ(items().at(0)->SourcePath, clip("alpha.mp4"));
  EXPECT_EQ(items().at(0)->OutputBaseName, "alpha_mp4_Output_1");

  // With files listed there is nothing to ask.
  QTest::mouseClick(m_form->ADD_Button, Qt::LeftButton);
  EXPECT_EQ(m_dvdQuestions, 2);
}

TEST_F(TaskListWindow, TheRealQuestionBoxAnsweredNoKeepsTheTitles) {
  // Without the hook the list opens its own message box.
  list()->confirmRemoveDvd = nullptr;
  items().addNew().TitleNumber = 1;
  items().setDvdMode(true);
  bool dialogShown = false;
  list()->chooseFiles = [&dialogShown] {
    dialogShown = true;
    return QStringList();
  };
  // Has to exist before the click: the box opens during the click and needs an answer before the
  // click can return.
  testapp::BoxAnswerer answerer(QMessageBox::No);
  QTest::mouseClick(m_form->ADD_Button, Qt::LeftButton);
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].title, "Tip");
  EXPECT_EQ(answerer.boxes[0].text,
            "If you want load video, you must remove current DVD title.\nAre you sure remove current DVD title?");
  EXPECT_FALSE(dialogShown);
  EXPECT_TRUE(items().dvdMode());
  EXPECT_EQ(items().count(), 1);
}

TEST_F(TaskListWindow, FilesDroppedOnTheWindowAreAddedLikeChosenOnes) {
  addThroughButton({clip("alpha.mp4")});
  // The events only point to the mime data and do not own it, so it must outlive both of them and
  // is deleted at the end.
  auto* mime = new QMimeData;
  mime->setUrls({QUrl::fromLocalFile(clip("alpha.mp4")), QUrl::fromLocalFile(clip("gamma.avi")),
                 QUrl::fromLocalFile(clip("still.mp4"))});
  // A drop follows an accepted drag-enter, so both are sent, and to the form instead of the list's
  // view.
  QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(400, 200), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_form.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  // The drop may return before the files are in, hence the wait. alpha is a duplicate and still
  // has one picture, which leaves gamma as the second row.
  ASSERT_TRUE(QTest::qWaitFor([&] { return items().count() == 2; }, 5000));
  EXPECT_EQ(items().at(1)->OutputBaseName, "gamma_avi_Output_2");
  delete mime;
}

TEST_F(TaskListWindow, ScrollStripFollowsTheRowCountAndTheWheel) {
  fillRows(2);
  EXPECT_FALSE(list()->scrollStrip()->isVisible());
  EXPECT_EQ(list()->scrollStrip()->widget()->height(), 276);
  // One more row makes three.
  fillRows(1);
  EXPECT_TRUE(list()->scrollStrip()->isVisible());
  EXPECT_EQ(list()->scrollStrip()->widget()->height(), 354);
  // The strip lies over the right edge of the view: 847 + 17 and 315 + 549 both give 864.
  EXPECT_EQ(list()->scrollStrip()->geometry(), QRect(847, 101, 17, 275));
  EXPECT_EQ(view()->geometry(), QRect(315, 100, 549, 276));

  // An angle delta of 120 is one notch of a common mouse wheel and moves the list by 30 pixels; a
  // negative delta scrolls down. Two notches make 60, still short of the limit 354 - 276 = 78.
  QWheelEvent down(QPointF(100, 100), view()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view(), &down);
  EXPECT_EQ(view()->scrollPosition(), 30);
  QApplication::sendEvent(view(), &down);
  EXPECT_EQ(view()->scrollPosition(), 60);
  QWheelEvent up(QPointF(100, 100), view()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Sent to the form this time: the wheel scrolls the list from there too.
  QApplication::sendEvent(m_form.get(), &up);
  EXPECT_EQ(view()->scrollPosition(), 30);
  // A press now lands on the row under the pointer including the scroll.
  QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
  EXPECT_EQ(items().currentRow(), 1);  // (100 + 30) div 118
}

// Counts the pixels of row y in the off-screen picture that differ from the
// bare row background (the bar's fill).
int barPixels(const QImage& with, const QImage& without, int y) {
  int count = 0;
  // A comparison counts as 0 or 1, so the sum is the number of differing pixels. Both pictures
  // must have the same width, as pixel() needs a valid position.
  for (int x = 0; x < with.width(); ++x) count += with.pixel(x, y) != without.pixel(x, y);
  return count;
}

TEST_F(TaskListWindow, PaintingDrawsTheFinishedBarAndUnknownFormats) {
  fillRows(1);
  // Rendering the same row twice into pictures of the same size, with nothing but the percentage
  // changed, lets differing pixels stand for the bar.
  QImage before(tasklist::kPictureWidth, tasklist::kListHeight, QImage::Format_RGB32);
  view()->renderRows(before);
  items().at(0)->ProgressPercent = 100;
  QImage after(tasklist::kPictureWidth, tasklist::kListHeight, QImage::Format_RGB32);
  view()->renderRows(after);
  // The bar row at y + 105 changes over exactly 522 pixels, from x = 2 (the
  // percentage text sits higher, at y + 55).
  EXPECT_EQ(barPixels(after, before, 105), 522);
  // The bar covers x = 2 to 2 + 522 - 1 = 523, so 524 is the first pixel that must stay as it was.
  EXPECT_NE(after.pixel(2, 105), before.pixel(2, 105));
  EXPECT_NE(after.pixel(523, 105), before.pixel(523, 105));
  EXPECT_EQ(after.pixel(524, 105), before.pixel(524, 105));
  // 50 % is 261 pixels.
  items().at(0)->ProgressPercent = 50;
  // Drawn over the picture that held the full bar: a count of 261 also shows that the old right
  // half was painted over.
  view()->renderRows(after);
  EXPECT_EQ(barPixels(after, before, 105), 261);

  items().at(0)->Extension = "mp4";
  EXPECT_EQ(tasklist::rowModel(*items().at(0), 0, true, false).facts[6].text, "Format:Unknown");
  // At most seven rows are drawn whatever the count.
  fillRows(9999);
  view()->renderRows(after);
  // The view's scroll position is positive and visibleRows wants an offset of zero or less, hence
  // the minus sign.
  EXPECT_EQ(tasklist::visibleRows(items().count(), -view()->scrollPosition()).size(), 7u);
}

TEST_F(TaskListWindow, CheckBoxClickAndDoubleClickToggleOnce) {
  fillRows(2);
  // A click on row 1's check box makes it current and toggles it once.
  movePointer(rowPoint(1, 30, 50));
  EXPECT_TRUE(view()->handCursor());
  EXPECT_EQ(view()->cursor().shape(), Qt::PointingHandCursor);
  // fillRows checks its rows, so the first click on the box clears the mark and the second sets it
  // again.
  QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 30, 50));
  EXPECT_EQ(items().currentRow(), 1);
  EXPECT_FALSE(items().at(1)->Checked);
  EXPECT_TRUE(items().at(0)->Checked);
  QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 30, 50));
  EXPECT_TRUE(items().at(1)->Checked);

  // A double click elsewhere on row 0 toggles it once.
  movePointer(rowPoint(0, 300, 20));
  EXPECT_FALSE(view()->handCursor());
  // At x = 300 the pointer is outside the check box, so the single toggle comes from the double
  // click and not from the presses it consists of.
  QTest::mouseDClick(view(), Qt::LeftButton, Qt::NoModifier, rowPoint(0, 300, 20));
  EXPECT_EQ(items().currentRow(), 0);
  EXPECT_FALSE(items().at(0)->Checked);
  EXPECT_TRUE(items().at(1)->Checked);

  // Below the last row nothing changes.
  QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 250));
  // y = 250 lies past the 236 pixels of two rows, while x = 30 is in the check box column, where a
  // hit would have changed a mark.
  EXPECT_EQ(items().currentRow(), 0);
}

TEST_F(TaskListWindow, ListMenuDeleteSelectAndClear) {
  addThroughButton({clip("alpha.mp4"), clip("beta.v2.mkv"), clip("gamma.avi")});
  ASSERT_EQ(items().count(), 3);
  // A right-button release opens the menu.
  QTest::mouseClick(view(), Qt::RightButton, Qt::NoModifier, rowPoint(2, 300, 20));
  // The right button also makes the row under the pointer current, so the menu's entries act on
  // that row.
  EXPECT_EQ(items().currentRow(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list()->listMenu()->isVisible(); }, 5000));
  // An open popup would catch the mouse events that follow. The entries are then triggered
  // directly, without the menu on screen.
  list()->listMenu()->hide();

  list()->menuEntry("Deselect All")->trigger();
  for (const auto& item : items()) EXPECT_FALSE(item->Checked);
  list()->menuEntry("Select All")->trigger();
  for (const auto& item : items()) EXPECT_TRUE(item->Checked);

  // Deleting the last of three makes the new last row current.
  list()->menuEntry("Delete")->trigger();
  ASSERT_EQ(items().count(), 2);
  // Row 2 was current and is gone, so the current row moves back to index 1.
  EXPECT_EQ(items().currentRow(), 1);
  EXPECT_EQ(items().at(1)->SourcePath, clip("beta.v2.mkv"));
  // Two rows fit without scrolling again.
  EXPECT_FALSE(list()->scrollStrip()->isVisible());
  EXPECT_TRUE(m_form->Clear_button->isEnabled());

  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  EXPECT_EQ(items().count(), 0);
  EXPECT_EQ(items().currentRow(), -1);
  EXPECT_TRUE(m_form->LOGO_panel->isVisible());
  EXPECT_FALSE(m_form->Clear_button->isEnabled());
  EXPECT_FALSE(m_form->Edit_button->isEnabled());
  for (const char* entry : {"Edit", "Delete", "Select All", "Deselect All", "Clear"}) {
    EXPECT_FALSE(list()->menuEntry(entry)->isEnabled()) << entry;
  }
  // Deleting down to nothing also empties the list's controls.
  addThroughButton({clip("alpha.mp4")});
  // The add left the single row current, so Delete takes it and the list is empty.
  list()->menuEntry("Delete")->trigger();
  EXPECT_TRUE(items().isEmpty());
  EXPECT_FALSE(list()->menuEntry("Delete")->isEnabled());
  EXPECT_TRUE(m_form->LOGO_panel->isVisible());
}

TEST_F(TaskListWindow, KeysOnTheListCheckMoveAndDeleteRows) {
  addThroughButton({clip("alpha.mp4"), clip("beta.v2.mkv"), clip("gamma.avi")});
  ASSERT_EQ(items().count(), 3);
  // Starts from the middle of three rows, which leaves room for a step both down and up.
  QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 300, 20));
  ASSERT_EQ(items().currentRow(), 1);
  // The list takes the keys whether the view or its strip has the focus.
  QWidget* focused = list()->scrollStrip()->isVisible() ? static_cast<QWidget*>(list()->scrollStrip()) : view();
  QSignalSpy convertEnabled(list(), &TaskListController::convertEnabledChanged);

  const bool before = items().at(1)->Checked;
  QTest::keyClick(focused, Qt::Key_Space);
  EXPECT_NE(items().at(1)->Checked, before);
  EXPECT_FALSE(convertEnabled.isEmpty());

  // The marks are cleared directly in the items so that Ctrl+A has something to change in each
  // row.
  for (const auto& item : items()) item->Checked = false;
  QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
  for (const auto& item : items()) EXPECT_TRUE(item->Checked);

  QTest::keyClick(focused, Qt::Key_Down);
  EXPECT_EQ(items().currentRow(), 2);
  QTest::keyClick(focused, Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(items().currentRow(), 2);
  QTest::keyClick(focused, Qt::Key_Up);
  EXPECT_EQ(items().currentRow(), 1);

  QTest::keyClick(focused, Qt::Key_Delete);
  ASSERT_EQ(items().count(), 2);
  // Deleting row 1 moves gamma up from index 2 to index 1.
  EXPECT_EQ(items().at(1)->SourcePath, clip("gamma.avi"));
}

TEST(TaskListText, TheLongestValuesFitTheirPlacesWithoutOverlapping) {
  // Fonts and their metrics need a running application object, and this test has no fixture to
  // make one.
  testapp::application();
  TDVDItem item;
  item.FileSizeText = "1023.99 GB";
  item.EstimatedSizeText = "1023.99 GB";
  item.DurationText = "123:59:59";
  // 445199 s is 123 h 39 min 59 s, so the hours take three digits.
  item.TrimEnd = 445199000000;  // over 123 hours
  item.SourceExtension = "M2TS";
  item.TitleInfo.VideoWidth = 7680;
  item.TitleInfo.VideoHeight = 4320;
  item.SourceWidth = 7680;
  item.SourceHeight = 4320;
  item.OutputWidth = 3840;
  item.OutputHeight = 2160;
  item.OutputBaseName = QString(200, 'n');
  item.ProgressPercent = 100;
  item.ProgressText = "Elapsed time: 123:59:59   Remaining time: ??:??:??";
  // Index 99998 gives a heading with a five-digit number, and the path passed last is as long as
  // the base name is.
  const tasklist::RowModel m =
      tasklist::rowModel(item, 99998, true, false, "/out/" + QString(200, 'n') + "_(new_12)_pal_dvd.mpg");

  QFont factsFont("Arial");
  factsFont.setPointSize(8);
  std::vector<QRect> taken;
  for (const tasklist::TextAt& fact : m.facts) {
    SCOPED_TRACE(fact.text.toStdString());
    ASSERT_GT(fact.room, 0);
    // fitText may change both the font and the text, so the width is measured with what it returns
    // and not with the values passed in.
    const FittedText fitted = fitText(factsFont, fact.text, fact.room);
    EXPECT_LE(QFontMetrics(fitted.font).horizontalAdvance(fitted.text), fact.room);
    EXPECT_GE(fitted.font.pointSizeF(), kSmallestFittedPointSize);
    // Records the whole room set aside for the fact instead of the width of this text, so the
    // overlap check below also holds for other texts that fit.
    taken.push_back(QRect(fact.at, QSize(fact.room, QFontMetrics(factsFont).height())));
  }
  // The places themselves leave each other alone, and the percentage too.
  QFont headingFont("Arial");
  headingFont.setPointSize(10);
  taken.push_back(QRect(m.percentAt, QFontMetrics(headingFont).size(0, m.percentText)));
  // Starting b at a + 1 compares each pair once and keeps a rectangle from being compared with
  // itself.
  for (size_t a = 0; a < taken.size(); ++a) {
    for (size_t b = a + 1; b < taken.size(); ++b) {
      EXPECT_FALSE(taken[a].intersects(taken[b])) << a << " and " << b;
    }
  }

  const FittedText heading = fitText(headingFont, m.heading.text, m.heading.room);
  EXPECT_LE(m.heading.at.x() + QFontMetrics(heading.font).horizontalAdvance(heading.text), m.outputNameRect.left());

  // The progress text moves left rather than out of the groove, and shrinks
  // only when it must.
  const int width = QFontMetrics(headingFont).horizontalAdvance(item.ProgressText);
  // The place is worked out from the unshrunk width; the text is then fitted into the room that
  // this place offers.
  const tasklist::TextAt progress = tasklist::progressTextPlace(item.ProgressText, width);
  const FittedText fittedProgress = fitText(headingFont, progress.text, progress.room);
  EXPECT_LE(progress.at.x() + QFontMetrics(fittedProgress.font).horizontalAdvance(fittedProgress.text), 526);
  EXPECT_GE(progress.at.x(), 2);
  // A text of 60 pixels fits at the usual start, x = 220, and is not moved.
  EXPECT_EQ(tasklist::progressTextPlace("Waiting...", 60).at.x(), 220);
}

TEST_F(TaskListWindow, FileDialogOffersVideoAndSoundFiltersOpeningOnAllFiles) {
  const QStringList filters = TaskListController::fileDialogFilters();
  // The order matters as well as the number: entry 9 is sound, 10 joins the supported kinds, and
  // 11 takes every file and is the one the dialog opens with.
  ASSERT_EQ(filters.size(), 12);
  EXPECT_TRUE(filters[0].startsWith("AVI *.avi;*.avm;*.avs ("));
  EXPECT_TRUE(filters[9].startsWith("Audio *.mp3;*.wav;")) << filters[9].toStdString();
  EXPECT_TRUE(filters[10].startsWith("All Supported Files  *.AVI;*.AVM;"));
  EXPECT_TRUE(filters[10].contains("*.FLAC")) << filters[10].toStdString();
  EXPECT_EQ(TaskListController::initialFileDialogFilter(), filters[11]);
  EXPECT_TRUE(filters[11].startsWith("All Files *.* ("));
}

TEST_F(TaskListWindow, TwoHundredFilesKeepTheWindowResponsive) {
  // The same broken file under 200 names: each is tried and skipped, and
  // timers keep firing while the batch runs.
  QStringList paths;
  for (int i = 0; i < 200; ++i) {
    const QString path = folder() + QString("/clips/many_%1.mp4").arg(i);
    // QFile::copy does not overwrite, so copies left in the folder by an earlier run of this test
    // are used again.
    if (!QFile::exists(path)) QFile::copy(clip("broken.mp4"), path);
    paths << path;
  }
  // Put last to show that a usable file is still added after 200 failures.
  paths << clip("alpha.mp4");
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  // A timer with interval 0 fires whenever the event loop gets its turn, so the ticks count how
  // often the batch gave way.
  timer.start(0);
  addThroughButton(paths);
  timer.stop();
  EXPECT_EQ(items().count(), 1);
  // At least as many turns as there are broken files.
  EXPECT_GE(ticks, 200);
}

TEST_F(TaskListWindow, SignalsTellTheOtherControlsWhatTheListDid) {
  // The spies are set up before the first action so that no signal is missed.
  QSignalSpy added(list(), &TaskListController::filesAdded);
  QSignalSpy stopped(list(), &TaskListController::playerStopRequested);
  QSignalSpy chosen(list(), &TaskListController::rowChosen);
  QSignalSpy emptied(list(), &TaskListController::listEmptied);
  QSignalSpy totalTime(list(), &TaskListController::totalTimeChanged);

  addThroughButton({clip("alpha.mp4"), clip("beta.v2.mkv"), clip("gamma.avi")});
  // One signal stands for the whole batch of three files, not one for each.
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(stopped.count(), 1);
  ASSERT_EQ(totalTime.count(), 1);
  EXPECT_EQ(totalTime[0][0].toString(), "00:00:01");
  // The add makes row 0 current without announcing it as chosen; that signal comes with the click
  // below.
  EXPECT_EQ(chosen.count(), 0);

  QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 300, 20));
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].toInt(), 1);
  // The running total gains one with each step: add 1, click 2, Delete 3, Clear 4.
  EXPECT_EQ(stopped.count(), 2);
  EXPECT_EQ(list()->preview().PendingSource, clip("beta.v2.mkv"));

  list()->menuEntry("Delete")->trigger();
  EXPECT_EQ(stopped.count(), 3);
  // Two rows are left after the Delete; emptied is sent once Clear takes them.
  EXPECT_EQ(emptied.count(), 0);
  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  EXPECT_EQ(stopped.count(), 4);
  EXPECT_EQ(emptied.count(), 1);
  EXPECT_EQ(added.count(), 1);
}

// The main window's editor runs while the window is hidden, from the button
// and from the list's entry; Convert is possible afterwards.
TEST_F(TaskListWindow, EditHidesTheWindowWhileTheEditorRunsAndEnablesConvertAfter) {
  addThroughButton({clip("alpha.mp4")});
  QWidget* convert = m_form->conversion()->RUN_Button;
  int editorRuns = 0;
  bool windowShownDuringEdit = true;
  QObject::connect(list(), &TaskListController::clipEditorRequested, [&] {
    ++editorRuns;
    // Read while the request is being handled, the moment when the window must be hidden.
    windowShownDuringEdit = m_form->isVisible();
  });
  const std::function<void()> openings[] = {
      [&] { QTest::mouseClick(m_form->Edit_button, Qt::LeftButton); },
      [&] { list()->menuEntry("Edit")->trigger(); },
  };
  for (const auto& open : openings) {
    // Turned off by hand so that an enabled button afterwards can only be the work of the edit
    // that just ended.
    convert->setEnabled(false);
    windowShownDuringEdit = true;
    TForm_EDIT& editor = m_form->editWindow();
    // Opening the editor does not return until it is closed, so the step that closes it is queued
    // first and runs while the editor is open. It waits for activation so as not to close a window
    // that is still coming up.
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(QTest::qWaitFor([&] { return editor.activated(); }, 20000));
      editor.close();
    });
    const int runsBefore = editorRuns;
    open();
    EXPECT_EQ(editorRuns, runsBefore + 1);
    EXPECT_FALSE(windowShownDuringEdit);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_TRUE(convert->isEnabled());
  }
}

TEST_F(TaskListWindow, WhileFilesAreAddedTheProfileMenuAloneStaysEnabled) {
  QWidget* menu = m_form->profileUi()->menu();
  struct Sample {
    bool menu, add, clear, strip;
  };
  std::vector<Sample> busySamples;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // While the wait window is up the batch is running; ticks outside that time would record the
    // idle state.
    if (!m_form->waitWindow().isVisible()) return;
    busySamples.push_back({menu->isEnabled(), m_form->ADD_Button->isEnabled(), m_form->Clear_button->isEnabled(),
                           list()->scrollStrip()->isEnabled()});
  });
  timer.start(0);
  addThroughButton({clip("alpha.mp4"), clip("gamma.avi")});
  timer.stop();
  // Without this check the loop below would pass on an empty set of samples.
  ASSERT_FALSE(busySamples.empty());
  for (const Sample& sample : busySamples) {
    EXPECT_TRUE(sample.menu);
    EXPECT_FALSE(sample.add);
    EXPECT_FALSE(sample.clear);
    EXPECT_FALSE(sample.strip);
  }
  // Once the batch is over the controls are usable again.
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());
  EXPECT_TRUE(list()->scrollStrip()->isEnabled());
}

// A task list on a bare window with parts of its own: what it asks of its
// window at construction is what it uses.
TEST(TaskListOnItsOwn, TakesDvdInputsFromItsWindowAndFreezesRowsWhileItSaysAConversionRuns) {
  testapp::application();
  QWidget window;
  window.resize(877, 516);
  ItemList items;
  // Left empty: the test adds titles by hand and does not add a file.
  const std::vector<TFormat> catalogue;
  const int currentProfile = 0;
  QPushButton add(&window);
  QPushButton clear(&window);
  QPushButton edit(&window);
  QLabel logo(&window);
  QWidget menu(&window);
  TForm_wait wait;
  // The list gets a function that reads this variable, so changing it later is enough to start or
  // end the pretended conversion.
  bool running = false;
  QStringList askedFor;
  TaskListController list(
      TaskListParts{window, items, catalogue, currentProfile, add, clear, edit, logo, wait, menu},
      [&running] { return running; },
      [&askedFor](const TDVDItem& title) {
        askedFor << title.OutputBaseName;
        return QString("opendvd:/dev/sr0|Title=%1").arg(title.TitleNumber);
      },
      [](const TDVDItem& title) { return "/out/" + title.OutputBaseName + ".mp4"; });
  for (int n = 1; n <= 2; ++n) {
    TDVDItem& title = items.addNew();
    title.TitleNumber = n;
    title.OutputBaseName = QString("title_%1").arg(n);
    // Title 2 lasts 90.5 x 2 = 181 s, which the preview shows as 181000000 microseconds and
    // 00:03:01.
    title.TitleInfo.TitleSeconds = 90.5 * n;
    title.Checked = true;
  }
  items.setDvdMode(true);
  items.setCurrentRow(0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const QPoint secondRow(300, tasklist::kRowHeight + 20);
  QTest::mouseClick(list.view(), Qt::LeftButton, Qt::NoModifier, secondRow);
  EXPECT_EQ(items.currentRow(), 1);
  // The input text was requested for the clicked title and not for the first one.
  EXPECT_EQ(askedFor, QStringList{"title_2"});
  EXPECT_EQ(list.preview().PendingSource, "opendvd:/dev/sr0|Title=2");
  EXPECT_EQ(list.preview().storedLengthMicros, 181000000);
  EXPECT_EQ(list.preview().totalTimeText, "00:03:01");

  // From here neither a click on another row nor one on the current row's check box may change
  // anything.
  running = true;
  QTest::mouseClick(list.view(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
  QTest::mouseClick(list.view(), Qt::LeftButton, Qt::NoModifier, QPoint(30, tasklist::kRowHeight + 50));
  EXPECT_EQ(items.currentRow(), 1);
  EXPECT_TRUE(items.at(1)->Checked);
  // Still the one request from before, so the refused clicks did not touch the preview's source.
  EXPECT_EQ(askedFor.size(), 1);
}

}  // namespace

namespace {

// With FERROWIND_SCREENSHOT set to a file path, saves the window with three
// clips listed (run under xvfb-run to see it as a person would).
TEST_F(TaskListWindow, ScreenshotWhenAsked) {
  const QString target = qEnvironmentVariable("FERROWIND_SCREENSHOT");
  if (target.isEmpty()) GTEST_SKIP() << "FERROWIND_SCREENSHOT not set";
  // The broken file is there to bring up the notice about files left out.
  addThroughButton({clip("alpha.mp4"), clip("beta.v2.mkv"), clip("gamma.avi"), clip("broken.mp4")});
  // Long values and mixed states are written straight into the items, so the picture shows tight
  // texts, a finished and a partial bar, both marks and an unchecked row.
  items().at(0)->FileSizeText = "1023.99 GB";
  items().at(0)->DurationText = "123:59:59";
  items().at(0)->EstimatedSizeText = "1023.99 GB";
  items().at(1)->ProgressPercent = 100;
  items().at(1)->Effects.Brightness = 10;
  items().at(1)->CropEnabled = true;
  items().at(2)->ProgressPercent = 40;
  items().at(2)->ProgressText = "Elapsed time: 123:59:59   Remaining time: ??:??:??";
  items().at(2)->Checked = false;
  list()->repaint();
  QImage drawn(tasklist::kPictureWidth, view()->height(), QImage::Format_RGB32);
  view()->renderRows(drawn);
  // repaint() may reach the screen a little later, so the grab waits until the view's last picture
  // equals one drawn off screen from the same items.
  ASSERT_TRUE(testapp::waitUntil([&] { return view()->lastPicture() == drawn; }));
  EXPECT_TRUE(m_form->grab().save(target));
}

}  // namespace

namespace {

// Adds nothing to its base, but its own name makes it a separate suite for GoogleTest, and the
// suite set-up runs for it as well.
class TaskListKeys : public TaskListWindow {};

}  // namespace

// Convert is off until something is listed; Clear of several rows can be
// undone with its line or Ctrl+Z until something new is added.
TEST_F(TaskListKeys, ConvertStartsOffAndClearingSeveralRowsCanBeUndone) {
  EXPECT_FALSE(m_form->conversion()->RUN_Button->isEnabled()) << "nothing to convert yet";
  addThroughButton({clip("alpha.mp4"), clip("beta.v2.mkv"), clip("gamma.avi")});
  ASSERT_EQ(items().count(), 3);
  // An unchecked last row and a current row other than 0 differ from what an add leaves behind, so
  // the undo must bring back saved state to pass.
  items().at(2)->Checked = false;
  list()->chooseRow(1);
  items().setCurrentRow(1);
  EXPECT_TRUE(m_form->conversion()->RUN_Button->isEnabled());

  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  ASSERT_TRUE(items().isEmpty());
  EXPECT_FALSE(m_form->conversion()->RUN_Button->isEnabled());
  QPushButton* undo = list()->undoNotice();
  ASSERT_TRUE(undo->isVisible());
  EXPECT_TRUE(undo->text().startsWith("3 rows were cleared")) << undo->text().toStdString();
  QTest::mouseClick(undo, Qt::LeftButton);
  ASSERT_EQ(items().count(), 3);
  EXPECT_EQ(items().at(0)->SourcePath, clip("alpha.mp4"));
  EXPECT_FALSE(items().at(2)->Checked) << "the rows come back as they were";
  EXPECT_EQ(items().currentRow(), 1);
  EXPECT_FALSE(undo->isVisible());
  EXPECT_TRUE(m_form->Clear_button->isEnabled());
  EXPECT_FALSE(m_form->LOGO_panel->isVisible());
  // The preview returns to the row that was current before the Clear.
  EXPECT_EQ(list()->preview().PendingSource, clip("beta.v2.mkv"));

  // The keys: Ctrl+Z on the window brings them back too.
  m_form->activateWindow();
  // A shortcut is delivered to the active window, so the key press has to wait for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  ASSERT_TRUE(items().isEmpty());
  QTest::keyClick(m_form.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(items().count(), 3);

  // Adding after a Clear forgets the cleared rows; one row is cleared for good.
  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  // gamma was among the rows just cleared, and it is no duplicate now because the list is empty.
  addThroughButton({clip("gamma.avi")});
  EXPECT_FALSE(undo->isVisible());
  EXPECT_FALSE(list()->canUndoClear());
  // The list holds one row this time, so Clear offers no undo line and Ctrl+Z brings nothing back.
  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  EXPECT_FALSE(undo->isVisible());
  QTest::keyClick(m_form.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(items().isEmpty());
}

// The files an add left out are listed in a window the keyboard opens.
TEST_F(TaskListKeys, TheLeftOutFilesOpenFromTheKeyboard) {
  addThroughButton({clip("alpha.mp4"), clip("broken.mp4"), clip("alpha.mp4")});
  SkippedFilesNotice* notice = list()->skippedNotice();
  ASSERT_TRUE(notice->isVisible());
  // The focus policy is a set of flags, so the Tab bit is masked out and compared by itself.
  EXPECT_EQ(notice->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  m_form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  notice->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(notice->hasFocus());
  // Must be in place before the key press, because the box opens while the key is being handled.
  testapp::BoxAnswerer answerer;
  QTest::keyClick(notice, Qt::Key_Space);
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].title, SkippedFilesNotice::kListTitle);
  // One line for each file left out, in the order in which they were offered.
  EXPECT_EQ(answerer.boxes[0].text, "broken.mp4: cannot be opened\nalpha.mp4: already in the list");
}
