#pragma once

#include "app/TForm1.h"
#include "common/ProgramFolder.h"
#include "controls/TVelButton.h"
#include "tasklist/TaskListController.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace mainwindowtest {

// Starts the main window as the program does, in `programFolder` with no
// settings written yet, and shows it. Call through ASSERT_NO_FATAL_FAILURE.
inline void openMainWindow(const QString& programFolder, std::unique_ptr<ferrowind::TForm1>& form) {
  ferrowind::setProgramFolderOverride(programFolder);
  QFile::remove(programFolder + "/Se001.ini");
  form = std::make_unique<ferrowind::TForm1>();
  ASSERT_EQ(form->FormCreate(), ferrowind::StartupFailure::None);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

// Presses the window's Add video button with these files "chosen".
inline void addThroughButton(ferrowind::TForm1& form, const QStringList& paths) {
  form.taskList()->chooseFiles = [paths] { return paths; };
  QTest::mouseClick(form.ADD_Button, Qt::LeftButton);
}

// Removes the files a previous test converted into `folder`.
inline void emptyFolder(const QString& folder) {
  QDir dir(folder);
  for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(file);
}

}  // namespace mainwindowtest
