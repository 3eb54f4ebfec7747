// snap_button, snot_button and snap_menu on the real preview: the saved
// files are read back (size, pixels against the prober's picture, type).
#include "PreviewFixture.h"

#include "controls/DesktopServices.h"
#include "media/player/DvdPlayerInput.h"
#include "media/probe/TFFDecoder.h"
#include "settings/AppSettings.h"
#include "support/SampleDisc.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMenu>

using namespace previewtest;

namespace {

// What the save dialog was asked, and the answer it gives.
struct DialogScript {
  // The first four fields are filled in when the dialog would open; answer is set by the test
  // beforehand. Left empty, it stands for a cancelled dialog.
  QString folder;
  QString name;
  std::optional<SnapshotType> preselected;
  bool playerPausedWhileOpen = false;
  std::optional<SnapshotTarget> answer;
};

class RecordingDesktop : public DesktopServices {
 public:
  // Registers itself on construction and is taken out on destruction, so desktop calls are caught
  // just for the scope of the object.
  RecordingDesktop() { setDesktopServices(this); }
  ~RecordingDesktop() override { setDesktopServices(nullptr); }
  bool openUrl(const QUrl& url) override {
    calls << url.toString();
    return true;
  }
  // Reports success without recording, so a folder opened this way instead of through openUrl
  // would leave calls empty and fail the comparison.
  bool openFile(const QString&) override { return true; }
  bool showFileInFolder(const QString&) override { return true; }
  QStringList calls;
};

// Decodes the picture at the given time apart from the player, as a reference. Whatever step
// fails, an empty Frame24 comes back, so callers check its size before comparing.
Frame24 proberPicture(const QString& clip, int64_t atMicros) {
  TFFDecoder decoder;
  if (!decoder.open(clip) || !decoder.seek(atMicros) || !decoder.decodeNextPicture()) return Frame24();
  Frame24 picture(decoder.pictureWidth(), decoder.pictureHeight());
  decoder.copyPicture(picture.view());
  return picture;
}

// Mean absolute difference per colour channel, on a scale of 0 to 255: pictures that differ by 3
// in red alone give 3 / 3 = 1.0. The loops follow the size of a, so b must be at least as large.
double meanDifference(const Frame24& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const uint8_t* p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      // Frame24 keeps its bytes as blue, green, red, hence p[2] against red and p[0] against blue.
      sum += std::abs(p[2] - qRed(q)) + std::abs(p[1] - qGreen(q)) + std::abs(p[0] - qBlue(q));
    }
  }
  return sum / (3.0 * a.width() * a.height());
}

class SnapshotTest : public PreviewTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base only returns from the base, so it is checked here before m_panel
    // is used.
    ASSERT_NO_FATAL_FAILURE(PreviewTest::SetUp());
    ASSERT_TRUE(m_out.isValid());
    // Stands in for the save dialog, so no window waits for a person. Whether the player is paused
    // has to be noted inside the call, since playback may be running again once the click returns.
    snapshots().chooseTarget = [this](const QString& folder, const QString& name, SnapshotType type) {
      m_dialog.folder = folder;
      m_dialog.name = name;
      m_dialog.preselected = type;
      m_dialog.playerPausedWhileOpen = player().isPaused();
      return m_dialog.answer;
    };
  }

  SnapshotControls& snapshots() { return m_panel->snapshots(); }
  void snap() { QTest::mouseClick(snapshots().snap_button, Qt::LeftButton); }

  // Kept apart from the program's folder, so that a test can tell whether anything at all was
  // saved. It is deleted along with the fixture.
  QTemporaryDir m_out;
  DialogScript m_dialog;
};

}  // namespace

TEST_F(SnapshotTest, FileFrameIsSavedAtItsSizeWithThePixelsOfThatTime) {
  const QString clip = playermedia::clip("clip4s.mp4");
  chooseFile(clip, 4 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
  // Read before the seek; read afterwards, it might already include the sought frame and the wait
  // would hang on a paused player.
  const int shown = m_panel->Display->framesShown();
  player().Seek(2200000, SeekFlags::AnyFrame, true);
  // The snapshot takes the frame on the panel: wait until the sought one is there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Display->framesShown() > shown; }, 5000));
  // The name has no extension: the chosen type adds it, giving frame.bmp.
  m_dialog.answer = SnapshotTarget{m_out.filePath("frame"), SnapshotType::Bmp};
  snap();

  EXPECT_EQ(m_dialog.folder, QDir(m_folder.path()).absolutePath() + "/") << "no OutputPicture folder: the program's";
  EXPECT_TRUE(m_dialog.name.startsWith("Title1(")) << m_dialog.name.toStdString();
  EXPECT_TRUE(QRegularExpression(R"(^Title1\(\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\)$)").match(m_dialog.name).hasMatch())
      << m_dialog.name.toStdString();
  EXPECT_EQ(m_dialog.preselected, SnapshotType::Jpeg) << "JPEG is the first choice";
  EXPECT_EQ(snapshots().lastSavedFile(), m_out.filePath("frame.bmp"));
  QImageReader reader(m_out.filePath("frame.bmp"));
  EXPECT_EQ(reader.format(), "bmp");
  const QImage saved = reader.read();
  ASSERT_EQ(saved.size(), QSize(320, 240));
  // The same 2200000 microseconds as the seek, so both pictures should show the same frame.
  const Frame24 reference = proberPicture(clip, 2200000);
  ASSERT_EQ(reference.width(), 320);
  // Not zero, because the player and the prober may round colours differently; 4.0 of 255 is still
  // far below what another scene would give.
  EXPECT_LT(meanDifference(reference, saved), 4.0);

  EXPECT_TRUE(player().isPaused()) << "taken while paused, it stays paused";
  // The same depth as during plain playback: taking a snapshot leaves no other setting behind.
  EXPECT_EQ(player().hookBitsPerPixel(), 32);
}

TEST_F(SnapshotTest, TakenWhilePlayingPausesForTheDialogAndResumes) {
  chooseFile(playermedia::clip("clip4s.mp4"), 4 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  // A name with another extension: the chosen type decides.
  m_dialog.answer = SnapshotTarget{m_out.filePath("shot.png"), SnapshotType::Jpeg};
  snap();
  EXPECT_TRUE(m_dialog.playerPausedWhileOpen);
  EXPECT_TRUE(player().isOpenAndPlaying());
  // A flag left standing would make the next release of the position bar start a player that was
  // paused on purpose.
  EXPECT_FALSE(m_panel->seekState().ResumeAfterSeek);
  EXPECT_EQ(player().hookBitsPerPixel(), 32);
  // The foreign extension is replaced, not added to: shot.png becomes shot.jpg, and no file keeps
  // the typed name.
  EXPECT_FALSE(QFile::exists(m_out.filePath("shot.png")));
  QImageReader reader(m_out.filePath("shot.jpg"));
  EXPECT_EQ(reader.format(), "jpeg");
  EXPECT_EQ(reader.read().size(), QSize(320, 240));
}

TEST_F(SnapshotTest, DvdTitleFramesAreSavedAtTheirDisplayAspect) {
  const QString clip = playermedia::clip("pal720.mp4");
  struct Case {
    int aspectCode;
    int width;
  };
  // At 576 lines code 1 is 16:9, 576 x 16 / 9 = 1024 wide, and code 0 is 4:3, 576 x 4 / 3 = 768
  // wide.
  for (const Case& c : {Case{1, 1024}, Case{0, 768}}) {
    chooseTitle(clip, c.aspectCode, 7, 1, 2.0);
    ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
    QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
    const QString file = m_out.filePath(QString("title%1.jpg").arg(c.aspectCode));
    m_dialog.answer = SnapshotTarget{file, SnapshotType::Jpeg};
    snap();
    EXPECT_TRUE(m_dialog.name.startsWith("Title7(")) << "titles are named by their number";
    EXPECT_EQ(QImage(file).size(), QSize(c.width, 576)) << c.aspectCode;
    QTest::mouseClick(m_panel->Stop_Button, Qt::LeftButton);
    // The next round chooses another title, so the player has to be closed first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player().isOpen(); }, 5000));
  }
}

TEST_F(SnapshotTest, TitlesOfARealDiscAreSavedAtTheirDisplayAspect) {
  REQUIRE_SAMPLE_DISC(disc);
  // Takes the place of the opener used by the other tests, so that the titles are read from the
  // disc itself.
  player().setInputOpener(media::dvdTitleInputOpener());
  struct Case {
    int title;
    int aspectCode;
    int chapters;
    double seconds;
    int width;
  };
  // Title 1 is PAL 4:3 with four chapters, title 2 PAL 16:9 with two.
  for (const Case& c : {Case{1, 0, 4, 4.0, 768}, Case{2, 1, 2, 2.0, 1024}}) {
    SCOPED_TRACE(c.title);
    m_items.setDvdMode(true);
    TDVDItem& item = m_items.addNew();
    item.SourcePath = disc->folder + "/";
    item.TitleNumber = c.title;
    item.TitleInfo.AspectCode = c.aspectCode;
    item.TitleInfo.ChapterCount = c.chapters;
    item.TitleInfo.TitleSeconds = c.seconds;
    item.ToChapter = c.chapters;
    item.AudioId = 0x80;
    item.AudioChannels = 2;
    // The list grows by one title per round, so the new one, in the last row, has to be made
    // current.
    m_items.setCurrentRow(m_items.count() - 1);
    // Seconds become microseconds here: 4.0 gives 4000000.
    const auto length = int64_t(c.seconds * kSecond);
    m_panel->setSource(dvdInputText(dvdInputOf(item, item.SourcePath, 1)), length, formatTimeText(length));

    ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
    EXPECT_TRUE(player().currentInput().startsWith("opendvd:" + item.SourcePath + QString("|Title=%1,").arg(c.title)));
    QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
    const QString file = m_out.filePath(QString("title%1.bmp").arg(c.title));
    m_dialog.answer = SnapshotTarget{file, SnapshotType::Bmp};
    snap();
    const QImage saved(file);
    EXPECT_EQ(saved.size(), QSize(c.width, 576));
    // The title's picture, not a blank frame.
    int distinct = 0;
    // Walks along row 288, the middle of 576, and counts the places where the colour changes from
    // one pixel to the next. A blank frame gives 0.
    QRgb previous = saved.pixel(0, 288);
    for (int x = 1; x < saved.width(); ++x) {
      if (saved.pixel(x, 288) != previous) ++distinct;
      previous = saved.pixel(x, 288);
    }
    EXPECT_GT(distinct, 10);
    QTest::mouseClick(m_panel->Stop_Button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player().isOpen(); }, 5000));
  }
}

TEST_F(SnapshotTest, BmpChoiceIsStoredAndPreselected) {
  // No source is needed for this: the entry writes the setting at once, and the next snapshot
  // reads it for the preselection.
  snapshots().BMP1->trigger();
  EXPECT_TRUE(snapshots().BMP1->isChecked());
  EXPECT_FALSE(snapshots().JPEG1->isChecked());
  EXPECT_EQ(settings::snapType(), "BMP");
  chooseFile(playermedia::clip("clip4s.mp4"), 4 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  // An extension in capitals is recognised as well: typed.JPG turns into typed.bmp.
  m_dialog.answer = SnapshotTarget{m_out.filePath("typed.JPG"), SnapshotType::Bmp};
  snap();
  EXPECT_EQ(m_dialog.preselected, SnapshotType::Bmp);
  EXPECT_EQ(QImageReader(m_out.filePath("typed.bmp")).format(), "bmp");

  snapshots().JPEG1->trigger();
  EXPECT_TRUE(snapshots().JPEG1->isChecked());
  EXPECT_FALSE(snapshots().BMP1->isChecked());
  EXPECT_EQ(settings::snapType(), "JPEG");
}

TEST_F(SnapshotTest, UnwritableFolderSaysSoAndStillResumes) {
  chooseFile(playermedia::clip("clip4s.mp4"), 4 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  // A plain file where the path needs a folder makes saving fail for any user, which mere folder
  // permissions would not do for an administrator.
  ASSERT_TRUE(testmedia::writeFile(m_out.filePath("plain"), "x"));
  m_dialog.answer = SnapshotTarget{m_out.filePath("plain/shot.jpg"), SnapshotType::Jpeg};
  testapp::BoxAnswerer boxes;
  snap();
  EXPECT_EQ(boxes.titlesAndTexts(), QStringList{"Tips|Error, picture has not been saved."});
  EXPECT_TRUE(player().isOpenAndPlaying());
  EXPECT_EQ(player().hookBitsPerPixel(), 32);
  EXPECT_TRUE(snapshots().lastSavedFile().isEmpty());
}

TEST_F(SnapshotTest, NothingIsSavedWithoutAFrameOrWhenCancelled) {
  bool asked = false;
  // Replaces the function from SetUp, since it is the asking itself that is tested; the empty
  // result it returns is a cancel.
  snapshots().chooseTarget = [&asked](const QString&, const QString&, SnapshotType) {
    asked = true;
    return std::optional<SnapshotTarget>();
  };
  // Called directly because the button is disabled while nothing plays and would ignore a click.
  snapshots().snap_buttonClick();
  EXPECT_FALSE(asked) << "no frame has been shown yet";
  chooseFile(playermedia::clip("clip4s.mp4"), 4 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  snap();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(player().isOpenAndPlaying());
  EXPECT_TRUE(QDir(m_out.path()).isEmpty());
}

TEST_F(SnapshotTest, FolderEntriesChooseStoreAndOpenTheSnapshotFolder) {
  QDir(m_folder.path()).mkpath("OutputPicture");
  const QString fallback = QDir(m_folder.path()).absolutePath() + "/OutputPicture/";
  std::optional<QString> answer;
  QString startedAt;
  // Reads answer at the time of the call: empty at first, which is a cancel, and the chosen folder
  // once it has been assigned below.
  snapshots().chooseFolder = [&](const QString& start) {
    startedAt = start;
    return answer;
  };
  snapshots().SelectOutputFolder1->trigger();
  EXPECT_EQ(startedAt, fallback);
  QFile ini(m_folder.filePath("Se001.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains("SnapDIR=" + fallback)) << "a cancel writes back what it read";
  answer = m_out.path();
  snapshots().SelectOutputFolder1->trigger();
  EXPECT_EQ(settings::snapDir(), m_out.path());

  RecordingDesktop desktop;
  snapshots().OpenOutputFolder1->trigger();
  // The folder goes out as a file URL through openUrl, exactly once.
  EXPECT_EQ(desktop.calls, QStringList{QUrl::fromLocalFile(m_out.path()).toString()});
}

TEST_F(SnapshotTest, ArrowButtonOpensTheMenuUnderItself) {
  const QStringList entries{"JPEG", "BMP", "Select output folder", "Open output folder"};
  QStringList texts;
  for (QAction* action : snapshots().snap_menu->actions()) texts << action->text();
  EXPECT_EQ(texts, entries);
  EXPECT_TRUE(snapshots().JPEG1->isChecked());
  QTest::mouseClick(snapshots().snot_button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return snapshots().snap_menu->isVisible(); }, 3000));
  const QPoint corner = snapshots().snot_button->mapToGlobal(QPoint(0, snapshots().snot_button->height()));
  // The menu's top left corner meets the button's bottom left corner, 36 pixels below the button's
  // top.
  EXPECT_EQ(snapshots().snap_menu->pos(), corner);
  saveScreenshot(m_window.get(), "preview-snap-menu.png");
  snapshots().snap_menu->hide();
}
