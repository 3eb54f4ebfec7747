/*
 * Drives the uninstall window from start to finish on small installations built in a temporary
 * directory. A test writes files and a list, sets up an automatic answerer for message boxes,
 * builds the form with zero delays and passes it to run(), which prepares it, shows it and waits
 * for its finished signal. The checks then compare the disk, the progress bar and the boxes that
 * were seen. The answerer has to exist before run(), because boxes can open while the form is
 * being prepared.
 */
#include "UninstallTestSupport.h"
#include "uninstaller/TFormUninstall.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ferrowind::uninstall;
using namespace uninstalltest;

namespace {

// Removes the waits between the steps, so a run takes only as long as the event loop needs. The
// layout test leaves this out on purpose and sees the form's default timer interval.
constexpr UninstallDelays kNoDelays{0, 0, 0, 0};

class UninstallWindow : public ::testing::Test {
 protected:
  // The application comes first because widgets cannot exist without one. The home and data
  // folders then point into the temporary directory, so the desktop entry at stake is the one
  // written here and not that of the person running the tests.
  void SetUp() override {
    ensureApplication();
    ASSERT_TRUE(m_dir.isValid());
    m_home = std::make_unique<ScopedHome>(at("home"), at("data"));
    m_entry = at("data/applications/QuillbeckFerrowind.desktop");
    putFile(m_entry, "[Desktop Entry]\n");
  }

  QString at(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

  // Runs the window as the program does; returns whether the work ran.
  bool run(TFormUninstall& form) {
    // A refused list or a "No" to the question ends here, before the window is shown or the loop
    // entered.
    if (!form.prepare()) return false;
    QEventLoop loop;
    // Connected before show(), so that the signal cannot be missed when the work starts at once.
    QObject::connect(&form, &TFormUninstall::finished, &loop, &QEventLoop::quit);
    // A deadline of 20 seconds. If it ends the loop, the window is still visible and run() returns
    // false, so a stuck run becomes a failed test and not a hang.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    form.show();
    loop.exec();
    return !form.isVisible();
  }

  // Members are destroyed in reverse order, so m_home goes before the directory its paths lie in.
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedHome> m_home;
  QString m_entry;
};

}  // namespace

TEST_F(UninstallWindow, ShowsTheStatusWindow) {
  TFormUninstall form(at("inst/ferrowind-uninstall"));
  EXPECT_EQ(form.windowTitle(), "Quillbeck Ferrowind Uninstall");
  EXPECT_EQ(form.size(), QSize(496, 360));
  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.Timer1->interval(), 1000);

  QStringList texts;
  // The captions are collected by text because several of these labels are not reached through a
  // named member. The bold check applies to the heading alone.
  for (const QLabel* label : form.findChildren<QLabel*>()) {
    texts << label->text();
    if (label->text() == "Uninstall Status") {
      EXPECT_TRUE(label->font().bold());
    }
  }
  for (const char* text : {"Uninstall Status", "Please wait while Quillbeck Ferrowind is removed from",
                           "your computer.", "Uninstall Quillbeck Ferrowind..."}) {
    EXPECT_TRUE(texts.contains(text)) << text;
  }
  auto* panel = form.findChild<QWidget*>("Panel1");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(form.Button1->text(), "Cancel");
  EXPECT_EQ(form.Label30->objectName(), "Label30");
  EXPECT_EQ(form.ProgressBar1->objectName(), "ProgressBar1");
  // A child widget counts as visible only once its window is shown, so without show() the list box
  // check would pass even for a list box that is not hidden.
  form.show();
  EXPECT_FALSE(form.ListBox1->isVisible());
}

TEST_F(UninstallWindow, RefusedListRemovesNothing) {
  struct Case {
    const char* name;
    QByteArray listBytes;  // empty: no list file at all
  };
  // "%1" becomes the path of a real file, so the two wrong headers stand above an entry that would
  // otherwise be removed. An empty byte string means that no list is written, so the empty file
  // case holds a single line end instead.
  const Case cases[] = {
      {"foreign", "Quillbeck Halvorn Uninstall\n%1\n"},
      {"trailing blank", "Quillbeck Ferrowind Uninstall \n%1\n"},
      {"empty file", "\n"},
      {"missing file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so a list written for one case cannot serve a later one,
    // above all the case without a list.
    const QString folder = at(QStringLiteral("inst-%1").arg(QString::fromLatin1(c.name).replace(' ', '-')));
    const QString victim = folder + "/format.dat";
    putFile(victim, "catalogue");
    if (!c.listBytes.isEmpty()) putFile(folder + "/Uninstall.txt", QString::fromUtf8(c.listBytes).arg(victim).toUtf8());

    BoxAnswerer answerer(QMessageBox::Ok);
    TFormUninstall form(folder + "/ferrowind-uninstall", kNoDelays);
    EXPECT_FALSE(run(form));
    EXPECT_TRUE(form.aborted());
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, "Uninstall error!");
    EXPECT_EQ(readAll(victim), "catalogue");
    EXPECT_TRUE(QFileInfo::exists(m_entry));
  }
}

TEST_F(UninstallWindow, AsksOnlyUnderTheAskingName) {
  struct Case {
    const char* programName;
    QMessageBox::StandardButton answer;
    bool asks;
    bool removes;
  };
  // Answering "No" under the last two names proves that no question is asked: if one were, the
  // removal would not take place.
  const Case cases[] = {
      {"Unin00000", QMessageBox::No, true, false},
      {"Unin00000", QMessageBox::Yes, true, true},
      {"Unin00000.exe", QMessageBox::No, false, true},
      {"ferrowind-uninstall", QMessageBox::No, false, true},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.programName) + (c.answer == QMessageBox::Yes ? " yes" : " no"));
    const QString folder = at(QStringLiteral("inst%1").arg(++round));
    const QString victim = folder + "/format.dat";
    putFile(victim);
    writeList(folder, {victim});
    // Written again in each round, because a round that removes the program takes the entry with
    // it.
    putFile(m_entry, "[Desktop Entry]\n");

    BoxAnswerer answerer(c.answer);
    TFormUninstall form(folder + '/' + c.programName, kNoDelays);
    EXPECT_EQ(run(form), c.removes);
    EXPECT_EQ(QFileInfo::exists(victim), !c.removes);
    EXPECT_EQ(QFileInfo::exists(m_entry), !c.removes);

    QStringList seen;
    // A run that removes the files also shows a closing box, so the question is looked up among
    // all texts. When it is asked, it comes first.
    for (const SeenBox& box : answerer.boxes) seen << box.text;
    const QString question =
        "Are you sure you want to completely remove Quillbeck Ferrowind and all of it's components?";
    EXPECT_EQ(seen.contains(question), c.asks);
    if (c.asks) {
      EXPECT_EQ(answerer.boxes[0].title, "Tip");
      EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Question);
    }
  }
}

TEST_F(UninstallWindow, RemovesTheListedInstallation) {
  const QString inst = at("inst");
  putFile(inst + "/ferrowind-uninstall", "program");
  putFile(inst + "/format.dat");
  putFile(inst + "/Data/oldfilm.dat");
  QDir().mkpath(inst + "/OutputVideo");
  putFile(at("outside/precious.txt"), "user data");
  ASSERT_TRUE(QFile::link(at("outside/precious.txt"), inst + "/linked.txt"));
  putFile(at("cwd/relative.txt"), "stays");
  // The list names itself and the running program, then other files, and folders last with inst at
  // the very end, since a folder goes only when it is empty. The two relative entries must be
  // skipped without stopping the run.
  writeList(inst, {inst + "/Uninstall.txt", inst + "/ferrowind-uninstall", inst + "/format.dat",
                   inst + "/Data/oldfilm.dat", inst + "/linked.txt", "relative.txt", "<DIR>cwd",
                   "<DIR>" + inst + "/OutputVideo", "<DIR>" + inst + "/Data", "<DIR>" + inst});
  const QString oldCurrent = QDir::currentPath();
  // From this folder "relative.txt" would reach an existing file, so its survival shows that the
  // entry was refused and not merely unfound.
  QDir::setCurrent(at("cwd"));

  BoxAnswerer answerer(QMessageBox::Ok);
  TFormUninstall form(inst + "/ferrowind-uninstall", kNoDelays);
  QList<int> positions;
  QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
    positions << value;
    // The Cancel button has no action: pressing it mid-way changes nothing.
    if (value == 3) form.Button1->click();
  });
  EXPECT_TRUE(run(form));
  // Put back before the ASSERT below, which could leave the function early, and before the
  // temporary directory is deleted.
  QDir::setCurrent(oldCurrent);

  EXPECT_FALSE(existsNoFollow(inst));
  EXPECT_FALSE(existsNoFollow(m_entry));
  EXPECT_EQ(readAll(at("outside/precious.txt")), "user data");
  EXPECT_EQ(readAll(at("cwd/relative.txt")), "stays");

  const int lineCount = form.ListBox1->count();
  // The header and ten entries make 11 lines. The header is not a step, so the bar runs from 1 to
  // 10.
  EXPECT_EQ(lineCount, 11);
  EXPECT_EQ(form.ProgressBar1->minimum(), 1);
  EXPECT_EQ(form.ProgressBar1->maximum(), lineCount - 1);
  // valueChanged fires only when the value differs, so the exact sequence 1 to 10 also shows that
  // the bar did not already stand at 1 before the first entry.
  QList<int> expected;
  for (int position = 1; position <= lineCount - 1; ++position) expected << position;
  EXPECT_EQ(positions, expected);
  // The label keeps the last file entry, even one that was refused; the four folder entries after
  // it leave the text alone.
  EXPECT_EQ(form.Label30->text(), "relative.txt");

  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].title, "Tip");
  EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Question);
  EXPECT_EQ(answerer.boxes[0].text, "Quillbeck Ferrowind was successfully removed from your computer.");
}

TEST_F(UninstallWindow, SubTreeHoldingAFileStaysAndTheRunGoesOn) {
  const QString inst = at("inst");
  putFile(inst + "/Data/user-made.txt", "mine");
  QDir().mkpath(inst + "/empty");
  putFile(inst + "/format.dat");
  // The named folder and its parent keep their files; the chain still reaches
  // the empty folder on its way up and removes it.
  writeList(inst, {"<SDIR>" + inst + "/empty/../Data", inst + "/format.dat"});

  BoxAnswerer answerer(QMessageBox::Ok);
  TFormUninstall form(inst + "/ferrowind-uninstall", kNoDelays);
  // Folders that cannot be removed do not count as a failed run: the bar reaches its maximum,
  // format.dat from the next entry is gone and the closing box is the only one.
  EXPECT_TRUE(run(form));
  EXPECT_EQ(readAll(inst + "/Data/user-made.txt"), "mine");
  EXPECT_FALSE(QFileInfo::exists(inst + "/empty"));
  EXPECT_FALSE(QFileInfo::exists(inst + "/format.dat"));
  EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
  EXPECT_EQ(answerer.boxes.size(), 1);
}

TEST_F(UninstallWindow, FileThatCannotBeDeletedStaysEmptyAndTheRunGoesOn) {
  const QString inst = at("inst");
  putFile(inst + "/locked/big.dat", QByteArray(4096, 'x'));
  putFile(inst + "/format.dat");
  // The folder entry fails as well, since big.dat stays in it. format.dat comes last to show that
  // two failures in a row do not stop the run.
  writeList(inst, {inst + "/locked/big.dat", "<DIR>" + inst + "/locked", inst + "/format.dat"});
  UndeletableFolder lock(inst + "/locked");
  if (!lock.ok()) GTEST_SKIP() << "cannot make a folder whose files cannot be deleted here";

  BoxAnswerer answerer(QMessageBox::Ok);
  TFormUninstall form(inst + "/ferrowind-uninstall", kNoDelays);
  EXPECT_TRUE(run(form));
  EXPECT_TRUE(QFileInfo::exists(inst + "/locked/big.dat"));
  EXPECT_EQ(QFileInfo(inst + "/locked/big.dat").size(), 0);
  EXPECT_FALSE(QFileInfo::exists(inst + "/format.dat"));
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].text, "Quillbeck Ferrowind was successfully removed from your computer.");
}
