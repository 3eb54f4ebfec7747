// The main window grows: resized by its edges, its grip or the maximise
// button, the preview and the list take the room and the art is drawn for the
// size; its size and place come back at the next start, and neither the
// expand bar nor a later show moves it. With FERROWIND_SCREENSHOT_DIR set, the
// grown window is saved there as a picture.
#include "MainWindowFixture.h"

#include "app/WindowPlace.h"
#include "controls/TVelButton.h"
#include "conversionpanel/ConversionPanel.h"
#include "preview/PlayerDisplay.h"
#include "preview/PreviewPanel.h"
#include "preview/SkinTrackBar.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileBar.h"
#include "profilemenu/ProfileUi.h"
#include "skin/MainLayout.h"
#include "skin/SkinArt.h"
#include "tasklist/TaskListLayout.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestMedia.h"
#include "tasklist/TaskListView.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScreen>
#include <QSizeGrip>

using namespace ferrowind;

namespace {

class WindowSize : public testapp::ProgramFolderSuite<WindowSize> {
 protected:
  static void SetUpTestSuite() {
    makeFolder([](const QString& root) {
      return testmedia::makeClip(root + "/clip.mp4", 1.0, 160, 120, 25, true, {"-c:v", "mpeg4", "-c:a", "aac"});
    });
  }
  void SetUp() override {
    ASSERT_TRUE(folderMade()) << "fixture files could not be made";
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(folder(), m_form));
  }
  void TearDown() override {
    m_form.reset();
    setProgramFolderOverride(QString());
  }

  // Drags the window's background from `from` by `by`, as a person does with
  // the pointer (the offscreen platform has no window manager to do it).
  void dragBackground(QPoint from, QPoint by) {
    QLabel* background = m_form->MAIN_BACK;
    QTest::mousePress(background, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), background->mapToGlobal(QPointF(from + by)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(background, &move);
    QTest::mouseRelease(background, Qt::LeftButton, {}, from + by);
  }

  void expectGrownBy(const layout::Growth& g, const char* when) {
    SCOPED_TRACE(when);
    TForm1& form = *m_form;
    TaskListView* list = form.taskList()->view();
    EXPECT_EQ(list->geometry(), QRect(315 + g.dx, 100, tasklist::kListWidth, tasklist::kListHeight + g.dy));
    EXPECT_EQ(form.taskList()->scrollStrip()->geometry(),
              QRect(847 + g.dx, 101, tasklist::kStripWidth, tasklist::kStripHeight + g.dy));
    EXPECT_EQ(form.preview()->Display->size(), QSize(290 + g.dx, 166 + g.dy));
    EXPECT_EQ(form.preview()->Play_Button->pos().y(), 324 + g.dy);
    EXPECT_EQ(form.preview()->bsSkinTrackBar1->geometry(), QRect(17, 272 + g.dy, 279 + g.dx, 18));
    EXPECT_EQ(form.profileUi()->bar()->pos(), QPoint(97, 404 + g.dy));
    EXPECT_EQ(form.conversion()->RUN_Button->pos(), QPoint(735 + g.dx, 410 + g.dy));
    EXPECT_EQ(form.close_button->pos(), QPoint(816 + g.dx, 1));
    EXPECT_EQ(form.Info_Button->pos(), QPoint(829 + g.dx, 31));
    EXPECT_EQ(form.ADD_Button->pos(), QPoint(173, 31));
    EXPECT_EQ(form.Expand_Button->geometry(), QRect(8, 492 + g.dy, 860 + g.dx, 15));
    EXPECT_EQ(form.Expand_Button->picture().width(), 4 * (860 + g.dx));
    EXPECT_EQ(form.LOGO_panel->size(), QSize(861 + g.dx, 296 + g.dy));
    EXPECT_EQ((form.isExpanded() ? form.MAIN_BACK2 : form.MAIN_BACK)->pixmap().size(), form.size());
  }

  std::unique_ptr<TForm1> m_form;
};

}  // namespace

TEST_F(WindowSize, TheWindowGrowsAndTheListAndThePreviewTakeTheRoom) {
  TForm1& form = *m_form;
  EXPECT_EQ(form.size(), QSize(TForm1::kWidth, TForm1::kCompactHeight));
  EXPECT_EQ(form.minimumSize(), QSize(TForm1::kWidth, TForm1::kCompactHeight));
  EXPECT_GT(form.maximumWidth(), TForm1::kWidth);
  EXPECT_GT(form.maximumHeight(), TForm1::kCompactHeight);

  form.resize(1200, 820);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.MAIN_BACK->pixmap().size() == QSize(1200, 820); }, 5000));
  expectGrownBy({323, 304}, "resized");
  // The art is drawn for the size: the list's frame follows the list.
  const QImage art = form.MAIN_BACK->pixmap().toImage();
  const QRect listFrame = layout::grown(layout::kListArea, {323, 304});
  EXPECT_EQ(art.pixelColor(listFrame.center()), QColor(0xE4, 0xE8, 0xEE));
  EXPECT_NE(art.pixelColor(layout::kListArea.topLeft() + QPoint(10, 10)), QColor(0xE4, 0xE8, 0xEE));

  // Four rows fit the taller list: no strip, all four drawn.
  mainwindowtest::addThroughButton(form, {folder() + "/clip.mp4"});
  for (int i = 0; i < 3; ++i) {
    TDVDItem& row = form.items().addNew();
    row.Extension = ".mp4";
    row.OutputBaseName = QStringLiteral("row_%1").arg(i);
  }
  form.taskList()->repaint();
  EXPECT_FALSE(tasklist::scrollStripFor(4, form.taskList()->view()->height()).visible);
  EXPECT_EQ(tasklist::visibleRows(4, 0, form.taskList()->view()->height()).size(), 4u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.taskList()->view()->lastPicture().height() == 276 + 304; }, 5000));
  EXPECT_FALSE(form.taskList()->scrollStrip()->isVisible());

  // The bottom-right edge drags the window larger; never below its least size.
  dragBackground(QPoint(form.width() - 2, form.height() - 2), QPoint(40, 30));
  EXPECT_EQ(form.size(), QSize(1240, 850));
  dragBackground(QPoint(form.width() - 2, form.height() - 2), QPoint(-2000, -2000));
  EXPECT_EQ(form.size(), form.minimumSize());
  expectGrownBy({0, 0}, "back at the least size");
  EXPECT_TRUE(form.findChild<QSizeGrip*>() != nullptr);

  const QString folderShots = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  form.resize(1180, 760);
  form.Expand_Button->click();
  EXPECT_EQ(form.size(), QSize(1180, 760 + 164)) << "the expanded look keeps the room the user gave";
  expectGrownBy({303, 244}, "expanded");
  EXPECT_EQ(form.profileUi()->panel()->Video_size1->pos(), QPoint(96, 538 + 244));
  EXPECT_EQ(form.MAIN_BACK2->pixmap().size(), form.size());
  if (!folderShots.isEmpty()) {
    QDir().mkpath(folderShots);
    form.grab().save(folderShots + "/main-window-grown.png");
  }
  form.Expand_Button->click();
  EXPECT_EQ(form.size(), QSize(1180, 760));

  // Maximised, the window fills the screen and its controls follow.
  QTest::mouseClick(form.maximize_button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMaximized(); }, 5000));
  // The art and the controls follow whatever size the screen gives.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.MAIN_BACK->pixmap().size() == form.size(); }, 5000));
  expectGrownBy({form.width() - 877, form.height() - 516}, "maximised");
  QTest::mouseClick(form.maximize_button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isMaximized(); }, 5000));
}

TEST_F(WindowSize, SizeAndPlaceComeBackAtTheNextStart) {
  m_form->setGeometry(QRect(60, 40, 1100, 700));
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->geometry() == QRect(60, 40, 1100, 700); }, 5000));
  m_form->close();
  const std::optional<WindowPlace> stored = storedWindowPlace();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->geometry, QRect(60, 40, 1100, 700));
  EXPECT_FALSE(stored->maximised);

  m_form = std::make_unique<TForm1>();
  ASSERT_EQ(m_form->FormCreate(), StartupFailure::None);
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  EXPECT_EQ(m_form->geometry(), QRect(60, 40, 1100, 700));
  expectGrownBy({1100 - 877, 700 - 516}, "restored");

  // A place on no screen any more (or nonsense in the file) is not used.
  EXPECT_FALSE(restorablePlace(QRect(5000, 5000, 900, 600), {QRect(0, 0, 1920, 1080)}, QSize(877, 516)));
  EXPECT_EQ(restorablePlace(QRect(10, 10, 300, 200), {QRect(0, 0, 1920, 1080)}, QSize(877, 516)),
            QRect(10, 10, 877, 516));
  EXPECT_FALSE(parseWindowPlaceText("10,20,0,30"));
  EXPECT_FALSE(parseWindowPlaceText("10,20,x,30"));
  EXPECT_FALSE(parseWindowPlaceText("10,20,30"));
}

// "More settings" and a later show (the clip editor closing) keep the window
// where the user put it.
TEST_F(WindowSize, TheWindowStaysWhereTheUserPutIt) {
  m_form->move(70, 45);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->pos() == QPoint(70, 45); }, 5000));
  m_form->Expand_Button->click();
  EXPECT_EQ(m_form->pos(), QPoint(70, 45));
  EXPECT_EQ(m_form->height(), TForm1::kExpandedHeight);
  m_form->Expand_Button->click();
  EXPECT_EQ(m_form->pos(), QPoint(70, 45));

  // The Edit button hides the window for the editor and shows it again.
  m_form->hide();
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  EXPECT_EQ(m_form->pos(), QPoint(70, 45));
}

// Every picture button of the main window that shows no caption says what it
// does in its tip.
TEST_F(WindowSize, IconOnlyButtonsHaveTips) {
  QStringList untold;
  for (TVelButton* button : m_form->findChildren<TVelButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (button->toolTip().isEmpty()) untold << button->objectName();
  }
  EXPECT_TRUE(untold.isEmpty()) << untold.join(", ").toStdString();
}
