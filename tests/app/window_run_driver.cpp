// The real program, started as the ferrowind executable starts it, with a
// hand on its window: `convert PROGRAM_FOLDER SOURCE...` adds the sources and
// presses Convert (a test then kills it, or lets it end), `resume
// PROGRAM_FOLDER yes|no|escape` answers the start's message boxes so. Either prints
// what the window ended with as JSON once its run is over.
#include "app/Startup.h"
#include "app/TForm1.h"
#include "common/ProgramFolder.h"
#include "conversionpanel/ConversionPanel.h"
#include "support/TestApp.h"
#include "tasklist/TaskListController.h"

#include "controls/TVelButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace ferrowind;

namespace {

TForm1* shownMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* form = qobject_cast<TForm1*>(widget);
    if (form && form->isVisible()) return form;
  }
  return nullptr;
}

QByteArray report(TForm1& form, const testapp::BoxAnswerer& boxes) {
  QJsonArray rows;
  for (const auto& item : form.items()) {
    rows.append(QJsonObject{{"source", item->SourcePath},
                            {"percent", item->ProgressPercent},
                            {"text", item->ProgressText},
                            {"written", item->WrittenFile},
                            {"checked", item->Checked}});
  }
  return QJsonDocument(QJsonObject{{"boxes", QJsonArray::fromStringList(boxes.titlesAndTexts())},
                                   {"rows", rows},
                                   {"outputFolder", form.EDIT1->text()}})
      .toJson(QJsonDocument::Compact);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4 || (args[1] != "convert" && args[1] != "resume") || (args[1] == "resume" && args.size() != 4)) {
    std::fprintf(stderr, "usage: %s convert PROGRAM_FOLDER SOURCE... | resume PROGRAM_FOLDER yes|no|escape\n", argv[0]);
    return 2;
  }
  const bool converting = args[1] == "convert";
  setProgramFolderOverride(args[2]);
  const bool escape = !converting && args[3] == "escape";
  testapp::BoxAnswerer boxes(escape ? QMessageBox::Cancel : !converting && args[3] == "yes" ? QMessageBox::Yes
                                                                                             : QMessageBox::No);
  // Escape is pressed on the box, mostly before the answerer would click
  // the button Escape stands for.
  QTimer escaper;
  QObject::connect(&escaper, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    boxes.boxes.append({box->windowTitle(), box->text(), box->icon()});
    QTest::keyClick(box, Qt::Key_Escape);
  });
  if (escape) escaper.start(1);

  TForm1* form = nullptr;
  bool pressed = false;
  bool sawRun = false;
  QElapsedTimer sinceShown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!form) {
      form = shownMainWindow();
      if (!form) return;
      // The end of a run asks nothing, so that only the start's boxes are answered.
      form->conversion()->setCompletionAction(CompletionAction::NoAction);
      sinceShown.start();
    }
    ConversionPanel& panel = *form->conversion();
    sawRun = sawRun || panel.runner().isRunning();
    if (converting && !pressed) {
      if (form->items().isEmpty()) {
        form->taskList()->chooseFiles = [&] { return args.mid(3); };
        form->taskList()->ADD_ButtonClick();
        return;
      }
      if (!panel.RUN_Button->isEnabled() || panel.placeJustChangedRole()) return;
      pressed = true;
      panel.RUN_ButtonClick();
      return;
    }
    if (panel.runner().isRunning()) return;
    // Resuming: once the start's question was answered and what it began has
    // ended (a No begins nothing; a list finished before runs nothing).
    const bool answered = !boxes.boxes.isEmpty();
    // The question comes right after the first show, or not at all; a Yes
    // ends when the restored list ran (or had nothing left to run).
    bool allDone = !form->items().isEmpty();
    for (const auto& item : form->items()) allDone = allDone && (!item->Checked || item->ProgressPercent == 100);
    const bool yes = args[3] == "yes";
    bool settled = converting ? sawRun : answered ? (yes ? sawRun || allDone : sinceShown.elapsed() > 1000)
                                                 : sinceShown.elapsed() > 5000;
    settled = settled || sinceShown.elapsed() > 120000;
    if (!settled) return;
    std::fprintf(stdout, "%s\n", report(*form, boxes).constData());
    std::fflush(stdout);
    poll.stop();
    app.quit();
  });
  poll.start(20);
  return runProgram(app);
}
