/*
 * Tests the window shell piece by piece: picture buttons and their fade, window shapes and
 * centring, the main window's layout, dragging, menus and teardown, and the about, wait and busy
 * states. Tests that need widgets first call testapp::application(), then drive them with
 * simulated mouse input and read back geometry, pixels or signals. A RecordingDesktop stands in
 * for the real desktop and lists what would have been opened. The program folder override is
 * shared by the whole process, so a test that sets it clears it at its end. The last test checks
 * no look by itself but saves pictures.
 */
#include "controls/BusyState.h"
#include "controls/DesktopServices.h"
#include "app/ProductLinks.h"
#include "app/TForm1.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileUi.h"

#include <QComboBox>
#include "controls/DesktopOpen.h"
#include "app/TForm_about.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "controls/TVelImage.h"
#include "controls/WindowShape.h"
#include "skin/SkinArt.h"
#include "common/ProgramFolder.h"
#include "support/TestApp.h"
#include "RecordingDesktop.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ferrowind;

namespace {

// A strip of four flat frames, each a colour of its own, 100 x 62 each.
QPixmap fourColourStrip() {
  QPixmap strip(400, 62);
  QPainter p(&strip);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int i = 0; i < 4; ++i) p.fillRect(i * 100, 0, 100, 62, colours[i]);
  return strip;
}

// Renders the widget into an image and does not read the screen, so windows lying over it have no
// effect. For the 100 x 62 button the pixel is (50, 31), well inside the flat frame.
QColor centreColour(QWidget* widget) {
  return widget->grab().toImage().pixelColor(widget->width() / 2, widget->height() / 2);
}

// Walks one button through its four frames: red at rest, green under the pointer, blue while
// pressed, yellow when disabled. The size check shows that a 400 pixel strip makes a 100 pixel
// button.
TEST(ImageButton, TakesOneFrameAndShowsTheSecondQuarterUnderThePointer) {
  testapp::application();
  QWidget host;
  host.resize(300, 200);
  TVelButton button(&host);
  button.setPicture(fourColourStrip());
  button.move(50, 50);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(button.size(), QSize(100, 62));
  EXPECT_EQ(centreColour(&button), QColor(Qt::red));

  // Puts the pointer on the host first, so that the next move really enters the button.
  QTest::mouseMove(&host, QPoint(5, 5));
  QTest::mouseMove(&button, QPoint(50, 30));
  // Between levels 0 and 255 the button may show a blend of two frames, so the pure colour can
  // only be compared once the fade has ended.
  ASSERT_TRUE(QTest::qWaitFor([&] { return button.fadeLevel() == 255; }, 2000));
  EXPECT_EQ(centreColour(&button), QColor(Qt::green));

  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 30));
  // No waiting here: the pressed frame has to appear at once, unlike the hover frame, which fades
  // in.
  EXPECT_EQ(centreColour(&button), QColor(Qt::blue));
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 30));

  QTest::mouseMove(&host, QPoint(5, 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return button.fadeLevel() == 0; }, 2000));
  EXPECT_EQ(centreColour(&button), QColor(Qt::red));

  button.setEnabled(false);
  EXPECT_EQ(centreColour(&button), QColor(Qt::yellow));
}

TEST(ImageButton, DisabledButtonDoesNotFade) {
  testapp::application();
  QWidget host;
  host.resize(300, 200);
  TVelButton button(&host);
  button.setPicture(fourColourStrip());
  button.setEnabled(false);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QTest::mouseMove(&button, QPoint(50, 30));
  // There is no event to wait for when nothing should happen, so a fixed time is given in which a
  // fade could have started.
  QTest::qWait(80);
  EXPECT_EQ(button.fadeLevel(), 0);
}

// Tests the fade arithmetic alone, without a widget or a timer. step() moves the level towards the
// given end and returns whether there is more to do.
TEST(ImageButton, FadeMovesByTenEachTickAndEndsOnThePureFrame) {
  FadeLevel level;
  // Starts at 1 because the final step returns false and so is not counted by the loop body: 25
  // steps reach 250, and the 26th is cut to 255.
  int ticks = 1;
  while (level.step(true)) ++ticks;
  EXPECT_EQ(level.value, 255);
  EXPECT_EQ(ticks, 26);  // 10, 20 ... 250, then 255
  // A fade can turn round halfway. From 125 the first step gives 115, eleven more reach 5, and the
  // twelfth stops at 0 instead of -5.
  FadeLevel half{125};
  EXPECT_TRUE(half.step(false));
  EXPECT_EQ(half.value, 115);
  ticks = 1;
  while (half.step(false)) ++ticks;
  EXPECT_EQ(half.value, 0);
  EXPECT_EQ(ticks, 12);
}

TEST(ImageButton, CaptionIsDrawnInItsColour) {
  testapp::application();
  TVelButton button;
  // Four frames of 160 x 40, all black, so pixels in the caption colour can come only from the
  // caption.
  QPixmap strip(4 * 160, 40);
  strip.fill(Qt::black);
  button.setPicture(strip);
  button.setCaption(QStringLiteral("Convert"));
  button.setCaptionColor(QColor(255, 0, 255));
  const QImage shot = button.grab().toImage();
  int captionPixels = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y) == QColor(255, 0, 255)) ++captionPixels;
  // Only exact matches are counted. Smoothed letter edges mix with the black and drop out, so the
  // limit is a low one and not an estimate of the text's area.
  EXPECT_GT(captionPixels, 20);
}

TEST(ImageControl, ReportsPointerEnteringAndLeaving) {
  testapp::application();
  QWidget host;
  host.resize(200, 100);
  TVelImage image(&host);
  image.setGeometry(50, 20, 60, 40);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QSignalSpy entered(&image, &TVelImage::mouseEnter);
  QSignalSpy left(&image, &TVelImage::mouseLeave);
  // The image covers x 50 to 109 and y 20 to 59 of the host. The pointer starts outside it, goes
  // to (70, 40) inside, and then to (150, 90) outside, which must give one signal each way.
  QTest::mouseMove(&host, QPoint(5, 5));
  QTest::mouseMove(&host, QPoint(70, 40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return entered.count() == 1; }, 5000));
  QTest::mouseMove(&host, QPoint(150, 90));
  ASSERT_TRUE(QTest::qWaitFor([&] { return left.count() == 1; }, 5000));
}

// The last pixel of an 877 x 516 window is (876, 515). All four corner pixels must be cut away,
// while the middle of each side and the point (4, 4) stay, which keeps the rounding small.
TEST(WindowShape, RoundedRegionCutsOnlyTheCorners) {
  const QRegion region = roundedWindowRegion(QSize(877, 516));
  EXPECT_EQ(region.boundingRect(), QRect(0, 0, 877, 516));
  for (QPoint corner : {QPoint(0, 0), QPoint(876, 0), QPoint(0, 515), QPoint(876, 515)}) {
    EXPECT_FALSE(region.contains(corner)) << corner.x() << "," << corner.y();
  }
  for (QPoint edge : {QPoint(438, 0), QPoint(0, 258), QPoint(876, 258), QPoint(438, 515), QPoint(4, 4)}) {
    EXPECT_TRUE(region.contains(edge)) << edge.x() << "," << edge.y();
  }
}

TEST(WindowShape, CentringUsesIntegerHalves) {
  // Each size is halved by itself before subtracting: 1280 / 2 - 877 / 2 is 640 - 438 = 202.
  // Halving the difference, 403 / 2, would give 201 and put the window one pixel off.
  EXPECT_EQ(centredPosition(QRect(0, 0, 1280, 1024), QSize(877, 516)), QPoint(640 - 438, 512 - 258));
  EXPECT_EQ(centredPosition(QRect(100, 50, 877, 516), QSize(353, 93)), QPoint(100 + 438 - 176, 50 + 258 - 46));
  const QRect main(100, 100, 877, 516);
  const QRect editor(10, 20, 800, 600);
  const QPoint fallback(7, 7);
  // The order of choice is the editor if there is one, then the main window, then the fallback
  // point.
  EXPECT_EQ(waitWindowPosition(nullptr, nullptr, QSize(353, 93), fallback), fallback);
  EXPECT_EQ(waitWindowPosition(&main, nullptr, QSize(353, 93), fallback), centredPosition(main, QSize(353, 93)));
  EXPECT_EQ(waitWindowPosition(&main, &editor, QSize(353, 93), fallback), centredPosition(editor, QSize(353, 93)));
}

TEST(MainWindow, TopRowButtonsSitAtTheirPlaces) {
  testapp::application();
  TForm1 form;
  struct Place {
    TVelButton* button;
    QRect geometry;
  };
  const Place places[] = {
      {form.DVD_Button, QRect(9, 31, 127, 62)},      {form.select_Button, QRect(136, 31, 37, 62)},
      {form.ADD_Button, QRect(173, 31, 158, 62)},    {form.Clear_button, QRect(331, 31, 143, 62)},
      {form.Edit_button, QRect(474, 31, 109, 62)},   {form.Option_Button, QRect(583, 31, 141, 62)},
      {form.Info_Button, QRect(829, 31, 38, 62)},    {form.minimize_button, QRect(780, 1, 32, 20)},
      {form.close_button, QRect(816, 1, 49, 20)},    {form.Expand_Button, QRect(8, 492, 860, 15)},
  };
  for (const Place& place : places) {
    EXPECT_EQ(place.button->geometry(), place.geometry) << place.button->objectName().toStdString();
    // The strip holds four frames side by side, so it must be four times as wide as the button:
    // 508 pixels for the 127 of DVD_Button.
    EXPECT_EQ(place.button->picture().width(), place.geometry.width() * 4);
  }
  EXPECT_EQ(form.size(), QSize(877, 516));
  EXPECT_EQ(form.LOGO_panel->pos(), QPoint(8, 95));
  // With an empty list there is nothing to clear or edit, so both buttons start disabled.
  EXPECT_FALSE(form.Clear_button->isEnabled());
  EXPECT_FALSE(form.Edit_button->isEnabled());
}

// The two background pictures take turns: exactly one is visible in each state. The second click
// must undo everything the first one did, including the window mask.
TEST(MainWindow, ExpandBarTwiceReturnsToTheCompactWindow) {
  testapp::application();
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.MAIN_BACK->isVisible());
  EXPECT_FALSE(form.MAIN_BACK2->isVisible());

  QTest::mouseClick(form.Expand_Button, Qt::LeftButton);
  EXPECT_EQ(form.height(), 680);
  EXPECT_TRUE(form.MAIN_BACK2->isVisible());
  EXPECT_FALSE(form.MAIN_BACK->isVisible());
  EXPECT_EQ(form.mask().boundingRect(), QRect(0, 0, 877, 680));
  // The mask has to be made anew for the taller window. This checks that the bottom left corner is
  // rounded at the new height, which the bounding rectangle alone would not show.
  EXPECT_FALSE(form.mask().contains(QPoint(0, 679)));

  QTest::mouseClick(form.Expand_Button, Qt::LeftButton);
  EXPECT_EQ(form.height(), 516);
  EXPECT_TRUE(form.MAIN_BACK->isVisible());
  EXPECT_FALSE(form.MAIN_BACK2->isVisible());
  EXPECT_EQ(form.mask().boundingRect(), QRect(0, 0, 877, 516));
  EXPECT_FALSE(form.isExpanded());
}

TEST(MainWindow, DraggingMovesWithAnyButtonButTheRightOne) {
  testapp::application();
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QPoint grip(400, 12);  // the title bar, on the background picture
  struct Case {
    Qt::MouseButton button;
    bool moves;
  };
  for (const Case& c : {Case{Qt::RightButton, false}, Case{Qt::LeftButton, true}, Case{Qt::MiddleButton, true}}) {
    // Read again for each case, because a drag that works leaves the window in a new place.
    const QPoint start = form.pos();
    QTest::mousePress(form.MAIN_BACK, c.button, {}, grip);
    // QTest::mouseMove takes no button, so the move is built by hand with c.button given as held.
    // The global point is worked out before the window moves, which makes the expected shift
    // exactly (30, 20).
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)),
                     QPointF(form.MAIN_BACK->mapToGlobal(grip + QPoint(30, 20))), Qt::NoButton, c.button, {});
    QApplication::sendEvent(form.MAIN_BACK, &move);
    QTest::mouseRelease(form.MAIN_BACK, c.button, {}, grip + QPoint(30, 20));
    if (c.moves) {
      EXPECT_EQ(form.pos(), start + QPoint(30, 20)) << int(c.button);
    } else {
      EXPECT_EQ(form.pos(), start) << int(c.button);
    }
  }
}

TEST(MainWindow, InformationMenuEntriesOpenTheirTargets) {
  testapp::application();
  QTemporaryDir dir;
  // Set before the window is made, and needed for as long as the entries are clicked, since the
  // help addresses are built from the program folder.
  setProgramFolderOverride(dir.path());
  RecordingDesktop desktop;
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The update check itself is the options dialog's, tested there.
  QObject::disconnect(&form, &TForm1::latestVersionCheckRequested, nullptr, nullptr);
  // The spy is attached after the disconnect, which removes every receiver of this signal and
  // would take the spy with it.
  QSignalSpy checks(&form, &TForm1::latestVersionCheckRequested);

  const QStringList texts = {"Help Content", "Email Support", "Product Info", "Check Latest Version", "About"};
  QStringList shown;
  for (QAction* action : form.Info_Menu->actions())
    if (!action->isSeparator()) shown << action->text();
  EXPECT_EQ(shown, texts);

  // About is left out because it opens a modal window that would hold up the loop; it has a test
  // of its own.
  const QList<QAction*> entries = {form.HelpContent1, form.EmailSupport1, form.ProductInfo1,
                                   form.CheckLatestVersion1};
  for (QAction* entry : entries) {
    QTest::mouseClick(form.Info_Button, Qt::LeftButton);
    // The menu is opened anew for each entry, since choosing one closes it.
    ASSERT_TRUE(form.Info_Menu->isVisible());
    // Under the button and over the window: its right edge at the button's.
    const QPoint anchor = form.Info_Button->mapToGlobal(QPoint(form.Info_Button->width(), 30));
    EXPECT_EQ(form.Info_Menu->pos().y(), anchor.y());
    // (pushed left only where the screen ends first)
    EXPECT_EQ(form.Info_Menu->geometry().right() + 1,
              std::min(anchor.x(), form.screen()->availableGeometry().right() + 1));
    EXPECT_GE(form.Info_Menu->pos().x(), form.mapToGlobal(QPoint(0, 0)).x());
    QTest::mouseClick(form.Info_Menu, Qt::LeftButton, {}, form.Info_Menu->actionGeometry(entry).center());
    EXPECT_FALSE(form.Info_Menu->isVisible());
  }
  // The help file and its sections; no web address; the last entry runs the update check.
  EXPECT_EQ(desktop.calls, QStringList({"file " + programFolder() + "Help.html",
                                        "url " + links::helpUrl("support").toString(),
                                        "url " + links::helpUrl("start").toString()}));
  EXPECT_EQ(checks.count(), 1);
  // The help pages are local files, so no recorded call may contain a web address.
  for (const QString& call : desktop.calls) EXPECT_FALSE(call.contains("http")) << call.toStdString();

  // A desktop that cannot open the page leaves the address with the user.
  desktop.answer = false;
  {
    // The answerer has to exist before the click, because a message box waits for an answer and
    // would otherwise block the test.
    testapp::BoxAnswerer answerer(QMessageBox::Ok);
    QTest::mouseClick(form.Info_Button, Qt::LeftButton);
    QTest::mouseClick(form.Info_Menu, Qt::LeftButton, {}, form.Info_Menu->actionGeometry(form.ProductInfo1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.boxes.isEmpty(); }, 5000));
    EXPECT_EQ(answerer.boxes[0].text, couldNotOpenText(links::helpUrl("start").toLocalFile()));
  }
  setProgramFolderOverride(QString());
}

TEST(MainWindow, AboutIsModalCentredAndOpensItsLinks) {
  testapp::application();
  RecordingDesktop desktop;
  TForm1 form;
  TForm_about& about = form.aboutWindow();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // Shows that the checks inside the timer really ran; without it, a window that never came up
  // would pass them unnoticed.
  bool checked = false;
  // Acts once the about window is the modal one, however long it takes to come up.
  QTimer whenShown;
  QObject::connect(&whenShown, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != &about || !about.isVisible()) return;
    // Stopped before anything is clicked, so that no later tick repeats the clicks and adds calls
    // to the recorder.
    whenShown.stop();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), &about);
    EXPECT_EQ(about.size(), QSize(431, 267));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(about.pos(), centredPosition(screen, about.size()));
    EXPECT_EQ(about.ver->text(), QStringLiteral("6.1"));
    QTest::mouseClick(about.homepage_link, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(about.product_link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(about.close_button->geometry(), QRect(388, 4, 34, 33));
    checked = true;
    // Closing the window ends its modal loop, and only then does the click on the menu entry below
    // return.
    QTest::mouseClick(about.close_button, Qt::LeftButton);
  });
  whenShown.start(5);
  QTest::mouseClick(form.Info_Button, Qt::LeftButton);
  QTest::mouseClick(form.Info_Menu, Qt::LeftButton, {}, form.Info_Menu->actionGeometry(form.About1).center());
  EXPECT_TRUE(checked);
  EXPECT_FALSE(about.isVisible());
  // The homepage link comes first and the product link second, as they were clicked.
  EXPECT_EQ(desktop.calls,
            QStringList({"url " + links::helpUrl().toString(), "url " + links::helpUrl("start").toString()}));
}

TEST(WaitWindow, CentresOverTheMainWindowOrTheEditorAndAnimatesWhileShown) {
  testapp::application();
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Moved away from its first place, so that centring over the window can be told from a fixed
  // position. For an 877 x 516 frame at (120, 80) the wait window belongs at (382, 292).
  form.move(120, 80);
  TForm_wait wait;
  wait.setMainWindow(&form);
  EXPECT_EQ(wait.size(), QSize(353, 93));
  EXPECT_TRUE(wait.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(wait.Image1->geometry(), QRect(11, 54, 331, 10));

  wait.show();
  EXPECT_EQ(wait.frameGeometry().topLeft(), centredPosition(form.frameGeometry(), wait.size()));
  EXPECT_TRUE(wait.Timer1.isActive());
  EXPECT_EQ(wait.Timer1.interval(), 100);
  wait.close();
  // The timer may run only while the window is shown, so closing has to stop it.
  EXPECT_FALSE(wait.Timer1.isActive());

  QWidget editor;
  editor.setGeometry(300, 200, 600, 400);
  editor.show();
  // With an editor set, the wait window must leave the main window and centre over the editor,
  // although the main window is still known to it.
  wait.setEditorWindow(&editor);
  wait.show();
  EXPECT_EQ(wait.pos(), centredPosition(editor.frameGeometry(), wait.size()));
  wait.close();
  // editor is declared after wait and so is destroyed before it; clearing the pointer keeps wait
  // from holding a dead window.
  wait.setEditorWindow(nullptr);
}

TEST(WaitWindow, PlaysTheLoadAnimationFromTheProgramFolder) {
  testapp::application();
  // Has to come before the wait window is made, so that it can find its animation file.
  setProgramFolderOverride(QStringLiteral(FERROWIND_APP_DIR));
  TForm_wait wait;
  ASSERT_TRUE(wait.animation()->isValid());
  EXPECT_GT(wait.animation()->frameCount(), 1);
  EXPECT_EQ(wait.animation()->frameRect().size(), QSize(331, 10));
  wait.show();
  const int first = wait.animation()->currentFrameNumber();
  // Waits for any change of frame, not for a certain number, since the animation may wrap round or
  // skip ahead between two looks.
  ASSERT_TRUE(QTest::qWaitFor([&] { return wait.animation()->currentFrameNumber() != first; }, 1000));
  wait.close();
  setProgramFolderOverride(QString());
}

// BusyState works by scope: its constructor disables the form's controls, shows the wait window
// and sets the wait cursor, and its destructor takes all that back.
TEST(BusyState, DisablesControlsAndGivesThemBackAlsoOnAnError) {
  testapp::application();
  TForm1 form;
  TForm_wait wait;
  // One button is off and one is on beforehand. Afterwards each must have its old state again, so
  // simply enabling everything would fail.
  form.Clear_button->setEnabled(false);
  form.ADD_Button->setEnabled(true);
  auto* menu = new QWidget(&form);
  auto* label = new QLabel(QStringLiteral("Profile:"), &form);
  form.show();

  try {
    // The widgets in the list are exempt and stay enabled, as do labels and the background
    // picture.
    BusyState busy(&form, &wait, {menu});
    EXPECT_FALSE(form.ADD_Button->isEnabled());
    EXPECT_FALSE(form.EDIT1->isEnabled());
    EXPECT_FALSE(form.Clear_button->isEnabled());
    EXPECT_TRUE(form.MAIN_BACK->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(wait.isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Leaving by an exception shows that the destructor does the restoring, with no call needed at
    // the end of the work.
    throw std::runtime_error("probe failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(form.ADD_Button->isEnabled());
  EXPECT_TRUE(form.EDIT1->isEnabled());
  EXPECT_FALSE(form.Clear_button->isEnabled());
  EXPECT_FALSE(wait.isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  {
    // The same menu is not exempt this time and must be disabled. The null wait window is allowed
    // and means that none is shown.
    BusyState busy(&form, nullptr);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(wait.isVisible());
  }
  EXPECT_TRUE(menu->isEnabled());
}

TEST(MainWindow, CloseTimerClosesOnceAndStops) {
  testapp::application();
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Shortened so the test need not wait for the usual delay.
  form.close_timer.setInterval(10);
  form.close_timer.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));
  // If the timer kept running, it would go on closing a window that is already shut.
  EXPECT_FALSE(form.close_timer.isActive());
}

TEST(MainWindow, DestructionRunsTheTeardownStepsInOrderWhileTheItemsExist) {
  testapp::application();
  QStringList order;
  {
    // The inner block ends the form's life while order lives on, because the steps write to it
    // from within the destructor.
    TForm1 form;
    form.items().addNew();
    form.items().addNew();
    // The steps read the list through this pointer during destruction. A count of 2 in both shows
    // that the items have not been freed by then.
    ItemList* items = &form.items();
    form.addTeardownStep([&] { order << QString("first, items %1").arg(items->count()); });
    form.addTeardownStep([&] { order << QString("second, items %1").arg(items->count()); });
  }
  EXPECT_EQ(order, QStringList({"first, items 2", "second, items 2"}));
}

}  // namespace

namespace {

// Writes pictures of the windows and the list artwork into the folder named
// by FERROWIND_SCREENSHOT_DIR, for a person to look at; does nothing without it.
TEST(Screenshots, WindowsAndArtwork) {
  const QByteArray folder = qgetenv("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "FERROWIND_SCREENSHOT_DIR not set";
  testapp::application();
  // The artwork and the animation are read from the application's own folder.
  setProgramFolderOverride(QStringLiteral(FERROWIND_APP_DIR));
  const QString out = QString::fromLocal8Bit(folder) + "/";
  TForm1 form;
  form.EDIT1->setText(QStringLiteral("/home/user/Videos/Converted/"));
  form.Clear_button->setEnabled(true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseMove(form.ADD_Button, QPoint(60, 30));
  // The result is not checked: if the fade does not finish in time, the picture is saved with the
  // level it has reached.
  testapp::waitUntil([&] { return form.ADD_Button->fadeLevel() == FadeLevel::kMax; }, 2000);
  form.grab().save(out + "main_compact.png");
  QTest::mouseClick(form.Expand_Button, Qt::LeftButton);
  form.LOGO_panel->hide();
  testapp::waitUntil([&] { return form.profileUi()->panel()->Video_size1->isVisible(); }, 2000);
  form.grab().save(out + "main_expanded.png");
  TForm_about about;
  about.grab().save(out + "about.png");
  TForm_wait wait;
  wait.show();
  // Time for the 100 ms timer to tick about three times, so the picture shows the window in
  // motion.
  QTest::qWait(350);
  wait.grab().save(out + "wait.png");
  wait.close();

  QPixmap rows(555, 3 * 118);
  rows.fill(Qt::white);
  QPainter p(&rows);
  for (int i = 0; i < 3; ++i) {
    // The middle row is drawn as the current one, and the last row has its box unchecked, so both
    // looks and both box states appear.
    const skin::RowLook look = i == 1 ? skin::RowLook::Current : skin::RowLook::Normal;
    const int y = i * 118;
    p.drawPixmap(0, y, skin::rowBackground(look));
    p.drawPixmap(16, y + 38, skin::checkBoxPicture(i != 2, look));
    p.drawPixmap(461, y + 2, skin::editMarkPicture(skin::EditMark::Effects, look));
    p.drawPixmap(490, y + 2, skin::editMarkPicture(skin::EditMark::Crop, look));
    // Gives 100, 40 and 80 percent for the three rows. With whole-number division the bars become
    // 522, 208 and 417 pixels wide, and only the first takes the Finished look.
    const int percent = i == 0 ? 100 : 40 * i;
    p.drawPixmap(QRect(2, y + 98, percent * 522 / 100, 14),
                 skin::progressPicture(percent > 99 ? skin::ProgressLook::Finished : skin::ProgressLook::Running));
    p.setFont(QFont("DejaVu Sans", 10));
    p.setPen(QColor(20, 95, 153));
    // drawText places the baseline, not the top of the text, so 12 is added to each line's top.
    p.drawText(15, y + 19 + 12, QStringLiteral("Item %1").arg(i + 1));
    p.setPen(i == 1 ? Qt::black : QColor(80, 80, 80));
    p.setFont(QFont("DejaVu Sans", 8));
    p.drawText(79, y + 10 + 12, QStringLiteral("Output File Name:clip_mp4_Output_1.mp4"));
    p.setFont(QFont("DejaVu Sans", 8, QFont::Bold));
    p.drawText(86, y + 36 + 12, QStringLiteral("Source File"));
    p.drawText(328, y + 36 + 12, QStringLiteral("Destination File"));
    p.setFont(QFont("DejaVu Sans", 8));
    p.drawText(86, y + 58 + 12, QStringLiteral("Size:12.3 MB"));
    p.drawText(160, y + 58 + 12, QStringLiteral("Duration:00:01:05"));
    p.drawText(86, y + 75 + 12, QStringLiteral("Format:MP4"));
    p.drawText(160, y + 75 + 12, QStringLiteral("Resolution:640x360"));
    p.drawText(328, y + 58 + 12, QStringLiteral("Size:8.1 MB"));
    p.drawText(278, y + 55 + 12, QStringLiteral("%1%").arg(percent));
    p.setPen(Qt::white);
    p.drawText(220, y + 97 + 12, QStringLiteral("00:00:12 / 00:00:30"));
  }
  // The painter has to let go of the pixmap before it is saved.
  p.end();
  rows.save(out + "rows.png");
  setProgramFolderOverride(QString());
}

}  // namespace
