#pragma once

#include "support/TestApp.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testapp {

// A window test suite whose tests share one program folder, made once for
// the suite (the program's own files, then what the suite adds) and removed
// after it. `Suite` is the deriving fixture, so that each suite has its own.
template <class Suite>
class ProgramFolderSuite : public ::testing::Test {
 protected:
  // For the suite's SetUpTestSuite: makes the folder, then `addFiles` (clips
  // and the like) puts into it what the suite's tests use.
  static void makeFolder(const std::function<bool(const QString& root)>& addFiles = {}) {
    application();
    s_dir = std::make_unique<QTemporaryDir>();
    const QString root = s_dir->path();
    s_made = s_dir->isValid() && fillProgramFolder(root) && (!addFiles || addFiles(root));
  }
  static void TearDownTestSuite() { s_dir.reset(); }
  static QString folder() { return s_dir ? s_dir->path() : QString(); }
  // False when a file of the folder could not be made: each test asserts it.
  static bool folderMade() { return s_made; }

 private:
  inline static std::unique_ptr<QTemporaryDir> s_dir;
  inline static bool s_made = false;
};

}  // namespace testapp
