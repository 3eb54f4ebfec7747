// Loading a DVD in the main window: the removal question, the busy load, the
// titles listed with the first ready to preview, the stream choices of the
// current row, and a title converted from the window. Real discs made by the
// DVD fixture; offscreen the player plays without a picture.
#include "MainWindowFixture.h"

#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "conversionpanel/ConversionPanel.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdwindows/DvdLoadController.h"
#include "dvdwindows/DvdSourceMenu.h"
#include "dvdwindows/StreamChoiceControls.h"
#include "media/player/AudioSetup.h"
#include "media/player/TFFPlayer.h"
#include "preview/PreviewPanel.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileUi.h"
#include "settings/AppSettings.h"
#include "support/SampleDisc.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"
#include "tasklist/TaskListController.h"
#include "tasklist/TaskListView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

using namespace ferrowind;

namespace {

// The combo's texts in their shown order, so that a test compares the entries and their positions
// in one step.
QStringList entriesOf(const QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// ffprobe's "codec,width,height,duration" of the first video stream and
// "channels,language" of the first audio stream.
QString streamSummary(const QString& file, const char* stream, const char* entries) {
  QString out;
  // csv=p=0 leaves out the section name ffprobe would put before the values, so callers compare
  // bare text such as "2,deu".
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", stream, "-show_entries", entries, "-of",
                                    "csv=p=0", file},
                        &out);
  // ffprobe ends its output with a newline, which would break both the exact comparison and the
  // number parsing in the callers.
  return out.trimmed();
}

// Does nothing unless the environment variable names a folder. The result of the save is not
// looked at, so a screenshot that can't be written fails no test.
void saveScreenshotIfAsked(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window.grab().save(folder + "/" + name);
}

// The program folder is made once and shared by the suite, while the window is opened anew for
// each test. What a test leaves in the shared folder or in the settings therefore has to be put
// right in SetUp, not in the test that changed it.
class DvdWindow : public testapp::ProgramFolderSuite<DvdWindow> {
 protected:
  static void SetUpTestSuite() {
    media::setAudioOutputOverride("null");
    makeFolder([](const QString& root) {
      // The two things the tests need besides the disc: an empty folder as a place without titles,
      // and a small clip as a plain file to list.
      return QDir(root).mkpath("nodvd") && testmedia::makeClip(root + "/clip.mp4", 1.0, 160, 120, 25);
    });
  }
  void SetUp() override {
    ASSERT_TRUE(folderMade()) << "fixture files could not be made";
    // The macro brings `disc` into this scope. The fixture keeps only the pointer, so the disc has
    // to outlive the test.
    REQUIRE_SAMPLE_DISC(disc);
    m_disc = disc;
    // Outputs of an earlier test would otherwise be counted by the conversion test, which expects
    // exactly one file here.
    mainwindowtest::emptyFolder(folder() + "/OutputVideo");
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(folder(), m_form));
    // The load-mode window is a prompt of its own, tested with its window.
    ASSERT_TRUE(settings::setLoadDvdTipDone(true));
    // Set for each test because one of them turns it off; with it off the disc lists one title and
    // the count of 3 below fails.
    ASSERT_TRUE(settings::setLoadDvdAllMovies(true));
    // Choosing the source loads it; each test starts from the empty list with
    // the disc chosen.
    chooseFolder(m_disc->folder);
    // The titles are there as soon as the menu action returns, so the tests need no wait after a
    // load.
    ASSERT_EQ(m_form->items().count(), 3);
    // Clearing empties the list but keeps the chosen source, so loadDvd() in a test loads this
    // same disc again and finds no files to ask about.
    QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
    ASSERT_TRUE(m_form->items().isEmpty());
  }
  // The window goes first, so that it is never alive without the folder override it was opened
  // with.
  void TearDown() override {
    m_form.reset();
    setProgramFolderOverride(QString());
  }

  // These shortcuts dereference m_form and what it hands out, so they hold only between SetUp and
  // TearDown.
  DvdLoadController& dvd() { return *m_form->dvdLoad(); }
  StreamChoiceControls& streams() { return *m_form->streamChoices(); }
  PreviewPanel& preview() { return *m_form->preview(); }
  QString discSource() const { return folderSource(m_disc->folder); }

  // Puts a fixed answer in place of the folder browser and then triggers the menu's real action.
  // The answer stays set after the call, which is why the lambda holds its own copy of the folder.
  void chooseFolder(const QString& folder) {
    dvd().sourceMenu().askFolder = [folder](QWidget*, const QString&) { return folder; };
    dvd().sourceMenu().selectFolderAction->trigger();
  }
  void loadDvd() { QTest::mouseClick(m_form->DVD_Button, Qt::LeftButton); }
  // Takes a row as 118 pixels high and clicks about its middle: row 1 is hit at y = 1 * 118 + 60 =
  // 178. The list must not be scrolled.
  void pressRow(int row) {
    QTest::mouseClick(m_form->taskList()->view(), Qt::LeftButton, {}, QPoint(200, row * 118 + 60));
  }
  // A reference to the listed item, not a copy: the conversion test unchecks titles through it. It
  // must not be used after the list is cleared or loaded again.
  TDVDItem& row(int index) { return *m_form->items().at(index); }

  const dvdfixture::DvdPaths* m_disc = nullptr;
  std::unique_ptr<TForm1> m_form;
};


}  // namespace

// Checks one load from every side: the items, the buttons around them, the stream lists of the
// current row, and the source string handed to the preview.
TEST_F(DvdWindow, LoadingListsEveryTitleChecksTheLongestAndMakesTheFirstReadyToPreview) {
  EXPECT_FALSE(streams().Subtitle_item->isEnabled()) << "nothing to choose before a load";
  testapp::BoxAnswerer boxes;
  loadDvd();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.titlesAndTexts().join("; ").toStdString();

  ItemList& items = m_form->items();
  // Fatal on purpose, as the loop below reaches for three rows.
  ASSERT_EQ(items.count(), 3);
  EXPECT_TRUE(items.dvdMode());
  EXPECT_EQ(items.currentRow(), 0);
  // Each pair holds the expected check mark and output name of one title, in list order.
  const std::vector<std::pair<bool, QString>> expected{{true, "dvd_Title1"}, {false, "dvd_Title2"}, {false, "dvd_Title3"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(row(i).Checked, expected[size_t(i)].first) << "only the longest title starts checked";
    EXPECT_EQ(row(i).OutputBaseName, expected[size_t(i)].second) << "a folder gives no volume label";
    EXPECT_EQ(row(i).TitleNumber, i + 1);
    EXPECT_EQ(row(i).DvdSource, discSource());
    EXPECT_EQ(row(i).Thumbnail.width(), 64);
  }
  EXPECT_FALSE(m_form->LOGO_panel->isVisible());
  EXPECT_TRUE(m_form->Clear_button->isEnabled());
  EXPECT_TRUE(m_form->Edit_button->isEnabled());
  EXPECT_TRUE(m_form->conversion()->RUN_Button->isEnabled());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled()) << "the load's busy state is left";
  EXPECT_TRUE(m_form->profileUi()->panel()->Video_size1->isEnabled());

  EXPECT_EQ(entriesOf(streams().Subtitle_item), (QStringList{"Disable", "en", "fr"}));
  EXPECT_EQ(streams().Subtitle_item->currentIndex(), 0);
  EXPECT_EQ(entriesOf(streams().audiochannels_item), (QStringList{"Disable", "en AC-3 2.0", "de AC-3 5.1"}));
  // Index 0 is "Disable", so 1 is the title's first audio stream, while the subtitles above start
  // at 0, switched off.
  EXPECT_EQ(streams().audiochannels_item->currentIndex(), 1);
  EXPECT_TRUE(streams().Deinterlace_check->isEnabled());
  EXPECT_FALSE(streams().Deinterlace_check->isChecked());

  // The string mirrors the choices just checked: the first audio stream is 0x80, written in
  // decimal as 128, and disabled subtitles give SubtitleID=0.
  EXPECT_EQ(preview().pendingSource(), "opendvd:" + discSource() +
                                           "|Title=1,FromChapter=1,ToChapter=4,AudioID=128,SubtitleID=0,"
                                           "AudioChannels=2,Deinterlace=0");
  EXPECT_EQ(preview().Label7->text(), "00:00:04");
  // The same four seconds as the label above, in microseconds.
  EXPECT_EQ(preview().storedLengthMicros(), 4000000);

  // For a person to look at: the expanded window with the titles listed.
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QTest::mouseClick(m_form->Expand_Button, Qt::LeftButton);
    QDir().mkpath(folder);
    m_form->grab().save(folder + "/dvd_titles.png");
    QTest::mouseClick(m_form->select_Button, Qt::LeftButton);
    // The click returns with the menu still opening, so it can be grabbed only once it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dvd().PopupMenu1));
    dvd().PopupMenu1->grab().save(folder + "/dvd_source_menu.png");
    dvd().PopupMenu1->close();
  }
}

// SetUp has already listed all three titles once. The changed setting takes effect at the next
// load, without a new window.
TEST_F(DvdWindow, MainMovieListsOnlyTheLongestTitle) {
  ASSERT_TRUE(settings::setLoadDvdAllMovies(false));
  loadDvd();
  ASSERT_EQ(m_form->items().count(), 1);
  EXPECT_EQ(row(0).TitleNumber, 1);
  EXPECT_TRUE(row(0).Checked);
}

// Goes through the list's states in order: a file kept by "No", the same file kept because the new
// place has no titles, then titles in its place. Each block relies on what the one before left
// listed.
TEST_F(DvdWindow, TheRemovalQuestionGuardsListedFilesAndAPlaceWithoutTitlesChangesNothing) {
  mainwindowtest::addThroughButton(*m_form, {folder() + "/clip.mp4"});
  ASSERT_EQ(m_form->items().count(), 1);
  {
    // Lives only in this block, so its "No" is out of the way before the next answerer says "Yes".
    testapp::BoxAnswerer no(QMessageBox::No);
    loadDvd();
    EXPECT_EQ(no.titlesAndTexts(), QStringList{"Tip|" + DvdLoadController::kRemoveFilesQuestion});
    EXPECT_EQ(m_form->items().count(), 1);
    EXPECT_FALSE(m_form->items().dvdMode());
  }
  {
    testapp::BoxAnswerer yes(QMessageBox::Yes);
    chooseFolder(folder() + "/nodvd");
    // Both boxes in this order: the question comes before the search for titles. The listed files
    // go only when titles are found, so a "Yes" alone loses nothing.
    EXPECT_EQ(yes.titlesAndTexts(), (QStringList{"Tip|" + DvdLoadController::kRemoveFilesQuestion,
                                                 "Message|No DVD title(s) found. Maybe not a valid DVD."}));
  }
  EXPECT_EQ(m_form->items().count(), 1) << "the files stay when no title is found";
  EXPECT_FALSE(m_form->items().dvdMode());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());
  EXPECT_TRUE(m_form->DVD_Button->isEnabled());
  EXPECT_FALSE(m_form->waitWindow().isVisible());

  // Titles over titles ask nothing.
  {
    testapp::BoxAnswerer yes(QMessageBox::Yes);
    chooseFolder(m_disc->folder);
    // The clip is still listed at this point, so the question comes once more, and as titles are
    // found no message follows it.
    EXPECT_EQ(yes.boxes.size(), 1);
  }
  ASSERT_EQ(m_form->items().count(), 3);
  testapp::BoxAnswerer none;
  loadDvd();
  EXPECT_TRUE(none.boxes.isEmpty());
  EXPECT_EQ(m_form->items().count(), 3);
}

// Choosing a DVD folder or an ISO file in the source menu loads it, and the
// DVD button names the chosen source; a cancelled choice loads nothing.
TEST_F(DvdWindow, ChoosingASourceLoadsItAndTheButtonNamesIt) {
  // Taken while the button still names the folder chosen in SetUp, to compare with the picture
  // after the ISO file is chosen.
  const QImage before = m_form->DVD_Button->picture().toImage();
  EXPECT_EQ(m_form->DVD_Button->toolTip(), "Load DVD from " + discSource());

  // Stays in place to the end of the test, so the last check on it also covers the cleared list
  // and the added clip.
  testapp::BoxAnswerer boxes;
  dvd().sourceMenu().askIsoFile = [this](QWidget*) { return m_disc->iso; };
  dvd().sourceMenu().selectIsoAction->trigger();
  ASSERT_EQ(m_form->items().count(), 3);
  EXPECT_TRUE(m_form->items().dvdMode());
  // An ISO file is its own source string, while a folder goes through folderSource() first.
  EXPECT_EQ(row(0).DvdSource, m_disc->iso);
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.titlesAndTexts().join("; ").toStdString();
  EXPECT_EQ(m_form->DVD_Button->toolTip(), "Load DVD from " + m_disc->iso);
  EXPECT_EQ(DvdLoadController::sourceCaption(m_disc->iso), QFileInfo(m_disc->iso).fileName());
  EXPECT_EQ(m_form->DVD_Button->accessibleName(), "Load DVD: " + QFileInfo(m_disc->iso).fileName());
  EXPECT_NE(m_form->DVD_Button->picture().toImage(), before) << "the button shows the chosen source";

  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  dvd().sourceMenu().askFolder = [](QWidget*, const QString&) { return QString(); };
  dvd().sourceMenu().selectFolderAction->trigger();
  EXPECT_TRUE(m_form->items().isEmpty()) << "a cancelled browser loads nothing";

  // The folder that holds VIDEO_TS names a disc folder, chosen either way.
  EXPECT_EQ(DvdLoadController::sourceCaption("/discs/Holiday/"), "Holiday");
  // A trailing slash is ignored and a last part VIDEO_TS is passed over, so this path and the one
  // above give the same caption.
  EXPECT_EQ(DvdLoadController::sourceCaption("/discs/Holiday/VIDEO_TS/"), "Holiday");
  EXPECT_EQ(DvdLoadController::sourceCaption("/dev/sr0"), "sr0");

  // After a cleared title list, Add video asks nothing about titles.
  mainwindowtest::addThroughButton(*m_form, {folder() + "/clip.mp4"});
  EXPECT_EQ(m_form->items().count(), 1);
  EXPECT_FALSE(m_form->items().dvdMode());
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.titlesAndTexts().join("; ").toStdString();
  saveScreenshotIfAsked(*m_form, "dvd-source-chosen.png");
}

// Shows that the choices belong to the title and not to the controls: they are written to the
// current row, replaced when another row is pressed, and shown again on return.
TEST_F(DvdWindow, StreamChoicesChangeTheCurrentTitleAndFollowTheRow) {
  loadDvd();
  ASSERT_EQ(m_form->items().count(), 3);
  streams().audiochannels_item->setCurrentIndex(2);
  streams().Subtitle_item->setCurrentIndex(2);
  QTest::mouseClick(streams().Deinterlace_check, Qt::LeftButton);
  EXPECT_EQ(row(0).AudioTrackChoice, 2);
  // Entry 2 is the second audio stream, 0x81, as entry 1 is 0x80; the second subtitle stream below
  // is 0x21.
  EXPECT_EQ(row(0).AudioId, 0x81);
  EXPECT_EQ(row(0).AudioChannels, 2) << "5.1 is delivered down-mixed";
  EXPECT_EQ(row(0).SubtitleChoice, 2);
  EXPECT_EQ(row(0).SubtitleId, 0x21);
  EXPECT_TRUE(row(0).Deinterlace);

  pressRow(1);
  EXPECT_EQ(entriesOf(streams().Subtitle_item), QStringList{"N/A"});
  EXPECT_EQ(entriesOf(streams().audiochannels_item), (QStringList{"Disable", "fr AC-3 2.0"}));
  EXPECT_EQ(streams().audiochannels_item->currentIndex(), 1);
  EXPECT_FALSE(streams().Deinterlace_check->isChecked());
  // Refilling a combo box moves its current index and so sends change signals. If these were taken
  // for a user's choice, pressing a row would overwrite its title's streams.
  EXPECT_EQ(row(1).AudioId, 0x80) << "filling the lists changes no title";
  pressRow(2);
  EXPECT_EQ(entriesOf(streams().audiochannels_item), (QStringList{"Disable", "Unknown MPEG 2.0"}));

  pressRow(0);
  EXPECT_EQ(streams().Subtitle_item->currentIndex(), 2);
  EXPECT_EQ(streams().audiochannels_item->currentIndex(), 2);
  EXPECT_TRUE(streams().Deinterlace_check->isChecked());
  // The identifiers checked above in hexadecimal appear here in decimal: 0x81 is 129 and 0x21 is
  // 33.
  EXPECT_EQ(preview().pendingSource(), "opendvd:" + discSource() +
                                           "|Title=1,FromChapter=1,ToChapter=4,AudioID=129,SubtitleID=33,"
                                           "AudioChannels=2,Deinterlace=1");

  // Files take the file choices: keep or drop the subtitles, nothing else.
  m_form->taskList()->confirmRemoveDvd = [] { return true; };
  mainwindowtest::addThroughButton(*m_form, {folder() + "/clip.mp4"});
  // The clip has replaced the three titles, so row(0) means the clip from here on.
  ASSERT_EQ(m_form->items().count(), 1);
  EXPECT_EQ(entriesOf(streams().Subtitle_item), (QStringList{"Keep original", "Disable"}));
  EXPECT_TRUE(streams().Subtitle_item->isEnabled());
  EXPECT_EQ(streams().audiochannels_item->count(), 0);
  EXPECT_FALSE(streams().audiochannels_item->isEnabled());
  EXPECT_FALSE(streams().Deinterlace_check->isEnabled());
  streams().Subtitle_item->setCurrentIndex(1);
  EXPECT_EQ(row(0).SubtitleChoice, 1);

  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  EXPECT_FALSE(streams().Subtitle_item->isEnabled());
  EXPECT_EQ(streams().Subtitle_item->count(), 0);
}

TEST_F(DvdWindow, ATitlePlaysThroughTheDvdReaderAndAChoiceChangeReopensIt) {
  loadDvd();
  ASSERT_EQ(m_form->items().count(), 3);
  QTest::mouseClick(preview().Play_Button, Qt::LeftButton);
  ASSERT_TRUE(preview().player().isOpen()) << "the title opens through the DVD reader";
  // The comma after the number keeps a title such as 10 from matching.
  EXPECT_TRUE(preview().player().currentInput().startsWith("opendvd:" + discSource() + "|Title=1,"));
  // The Pause button shows that playing has begun, so the change of stream below meets a title in
  // play.
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview().Pause_Button->isVisible(); }, 5000));

  testapp::BoxAnswerer boxes;
  streams().audiochannels_item->setCurrentIndex(2);
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.titlesAndTexts().join("; ").toStdString();
  // The reopening is done by the time the index change returns, so the new input can be read
  // without a wait.
  ASSERT_TRUE(preview().player().isOpen());
  EXPECT_TRUE(preview().player().currentInput().contains(",AudioID=129,"));
}

TEST_F(DvdWindow, ACheckedTitleConvertsWithItsChosenStreams) {
  loadDvd();
  ASSERT_EQ(m_form->items().count(), 3);
  // Title 1 with its second audio stream, down-mixed, and no other title.
  streams().audiochannels_item->setCurrentIndex(2);
  // Stated here so that the single output expected below does not depend on which titles a load
  // checks.
  row(1).Checked = false;
  row(2).Checked = false;
  ConversionPanel& panel = *m_form->conversion();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.placeJustChangedRole(); }, 5000));
  testapp::BoxAnswerer boxes(QMessageBox::No);
  QTest::mouseClick(panel.RUN_Button, Qt::LeftButton);
  QElapsedTimer clock;
  clock.start();
  // Waits for the start first: before the run begins the next condition is already true and would
  // let the test go on with no output.
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.runner().isRunning(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.runner().isRunning() && !panel.encoder().IsWorking(); }, 120000));

  const QStringList outputs = QDir(folder() + "/OutputVideo").entryList(QDir::Files);
  ASSERT_EQ(outputs.size(), 1) << outputs.join(", ").toStdString();
  EXPECT_TRUE(outputs[0].startsWith("dvd_Title1")) << outputs[0].toStdString();
  const QString file = folder() + "/OutputVideo/" + outputs[0];
  // The 5.1 stream comes out with 2 channels, and the language the window lists as "de" is written
  // to the file as "deu".
  EXPECT_EQ(streamSummary(file, "a:0", "stream=channels:stream_tags=language"), "2,deu");
  // The duration is asked of the whole file, not of the selected stream. Text that is no number
  // would read as 0 and fail the comparison.
  const QString duration = streamSummary(file, "v:0", "format=duration");
  EXPECT_NEAR(duration.toDouble(), 4.0, 0.5) << duration.toStdString();
  EXPECT_EQ(row(0).SourcePath.left(8), "opendvd:") << "the input that opened is kept";
}
