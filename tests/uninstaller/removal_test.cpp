/*
 * Runs the removal functions against real files, folders and links in a temporary directory and
 * checks both the reported outcome and what is left on disk. The tests go from single files
 * through links and undeletable files to single folders and whole folder chains. Each builds its
 * own tree first, and things that must survive are placed beside the removed ones, so that damage
 * outside the named path shows up.
 */
#include "UninstallTestSupport.h"
#include "support/TestMedia.h"
#include "uninstaller/RemovalSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ferrowind::uninstall;
using namespace uninstalltest;

namespace {

// gtest builds a new fixture object for each test, so every test starts with an empty directory
// that is deleted with its contents afterwards.
class RemovalSteps : public ::testing::Test {
 protected:
  QString at(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(RemovalSteps, DeletesAFileAndNeverCreatesAMissingOne) {
  putFile(at("inst/format.dat"), "catalogue");
  EXPECT_EQ(removeListedFile(at("inst/format.dat")), FileOutcome::Deleted);
  EXPECT_FALSE(existsNoFollow(at("inst/format.dat")));

  EXPECT_EQ(removeListedFile(at("inst/never-there.dat")), FileOutcome::LeftAsIs);
  EXPECT_FALSE(existsNoFollow(at("inst/never-there.dat")));

  // A folder named as a file is left alone.
  QDir().mkpath(at("inst/Data"));
  EXPECT_EQ(removeListedFile(at("inst/Data")), FileOutcome::LeftAsIs);
  EXPECT_TRUE(QFileInfo(at("inst/Data")).isDir());
}

TEST_F(RemovalSteps, LinksAreRemovedWithoutEmptyingWhatTheyReach) {
  putFile(at("outside/precious.txt"), "user data");
  QDir().mkpath(at("outside/folder"));
  putFile(at("outside/folder/kept.txt"), "kept");
  QDir().mkpath(at("inst"));
  ASSERT_TRUE(QFile::link(at("outside/precious.txt"), at("inst/soft.txt")));
  ASSERT_TRUE(QFile::link(at("outside/folder"), at("inst/soft-folder")));
  ASSERT_TRUE(QFile::link(at("outside/gone.txt"), at("inst/dangling.txt")));
  // QFile::link makes symbolic links, so the hard link needs the system call. It shares its
  // content with precious.txt: emptying the file before unlinking it, as may be done for a plain
  // file, would wipe the user's data through the other name.
  ASSERT_EQ(::link(QFile::encodeName(at("outside/precious.txt")).constData(),
                   QFile::encodeName(at("inst/hard.txt")).constData()), 0);

  for (const char* name : {"inst/soft.txt", "inst/soft-folder", "inst/dangling.txt", "inst/hard.txt"}) {
    // The dangling link must count as present although its target does not exist, which is why the
    // checks use existsNoFollow and not QFileInfo::exists.
    EXPECT_EQ(removeListedFile(at(name)), FileOutcome::Deleted) << name;
    EXPECT_FALSE(existsNoFollow(at(name))) << name;
  }
  EXPECT_EQ(readAll(at("outside/precious.txt")), "user data");
  EXPECT_EQ(readAll(at("outside/folder/kept.txt")), "kept");
  EXPECT_FALSE(existsNoFollow(at("outside/gone.txt")));
}

TEST_F(RemovalSteps, AFileThatCannotBeDeletedStaysEmpty) {
  putFile(at("locked/big.dat"), QByteArray(4096, 'x'));
  putFile(at("locked/other.dat"), "other");
  // The lock comes after both files are written, because the folder may refuse changes from here
  // on. Where the lock has no effect, the test is skipped, since the deletion would then simply
  // succeed.
  UndeletableFolder lock(at("locked"));
  if (!lock.ok()) GTEST_SKIP() << "cannot make a folder whose files cannot be deleted here";
  EXPECT_EQ(removeListedFile(at("locked/big.dat")), FileOutcome::LeftEmpty);
  EXPECT_TRUE(QFileInfo::exists(at("locked/big.dat")));
  EXPECT_EQ(QFileInfo(at("locked/big.dat")).size(), 0);
  EXPECT_EQ(readAll(at("locked/other.dat")), "other");
}

TEST_F(RemovalSteps, FolderEntryRemovesOnlyAnEmptyRealFolder) {
  QDir().mkpath(at("inst/empty"));
  putFile(at("inst/full/file.txt"));
  QDir().mkpath(at("outside/target"));
  ASSERT_TRUE(QFile::link(at("outside/target"), at("inst/linked")));

  EXPECT_TRUE(removeListedFolder(at("inst/empty")));
  EXPECT_FALSE(existsNoFollow(at("inst/empty")));
  EXPECT_FALSE(removeListedFolder(at("inst/full")));
  EXPECT_TRUE(QFileInfo::exists(at("inst/full/file.txt")));
  // A link to an empty folder is refused here, although removeListedFile deletes such a link when
  // it is listed as a file.
  EXPECT_FALSE(removeListedFolder(at("inst/linked")));
  EXPECT_TRUE(existsNoFollow(at("inst/linked")));
  EXPECT_TRUE(QFileInfo(at("outside/target")).isDir());
  EXPECT_FALSE(removeListedFolder(at("inst/missing")));
}

TEST_F(RemovalSteps, FolderChainRemovesEmptiedParentsAndGoesOnPastAFailure) {
  // c and b end up empty, a still holds a file of its own.
  QDir().mkpath(at("a/b/c"));
  putFile(at("a/keep.txt"));
  // The count covers c and then b. Removing a fails on keep.txt, and the temporary directory above
  // it fails because it still holds a.
  EXPECT_EQ(removeFolderChain(at("a/b/c")), 2);
  EXPECT_FALSE(QFileInfo::exists(at("a/b")));
  EXPECT_TRUE(QFileInfo::exists(at("a/keep.txt")));

  // The named folder still holds a file, so it and its parent stay; the chain
  // still tries the next folder, which is empty, and removes it.
  putFile(at("x/full/file.txt"));
  QDir().mkpath(at("x/empty"));
  // The chain is cut from the text of the path, without resolving "..". It tries x/empty/../full,
  // then x/empty/.., which is x, then x/empty, which goes, then x again, which still holds full.
  // That makes one removal.
  EXPECT_EQ(removeFolderChain(at("x/empty/../full")), 1);
  EXPECT_TRUE(QFileInfo::exists(at("x/full/file.txt")));
  EXPECT_FALSE(QFileInfo::exists(at("x/empty")));
  EXPECT_TRUE(QFileInfo::exists(m_dir.path()));
}
