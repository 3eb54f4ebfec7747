#pragma once

#include "app/TForm1.h"
#include "common/ProgramFolder.h"

#include <QFile>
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

}  // namespace mainwindowtest
