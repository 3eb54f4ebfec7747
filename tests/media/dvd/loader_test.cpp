// The plug-in loader, the drive list and the aspect text.
#include "media/dvd/DVDPlugIn.h"
#include "media/dvd/OpticalDrives.h"

#include "support/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using ferrowind::DVDPlugIn;

namespace {

// Drives a DVDPlugIn through refused loads, a good load, queries and an unload, and checks the
// drive list parser and the aspect text with fixed inputs. Before a load, after a refused one and
// after an unload, the same helper expects both queries to throw, so these three states must look
// alike to a caller. Once loaded, a bad source gives a title count below 1 or a false result
// instead of an exception. Each test makes its own loader object, since a loaded one accepts any
// further load call.
const QString kDataFolder = QStringLiteral(FERROWIND_APP_DIR "/Data");

// Runs both queries in turn, because either could lose its guard alone. Another exception type is
// not caught here and fails the calling test.
void expectNotLoadedError(DVDPlugIn& plugIn) {
  TDVDTitleInfo info;
  for (int query = 0; query < 2; ++query) {
    try {
      if (query == 0) plugIn.enumTitles(QStringLiteral("/nonexistent"));
      else plugIn.getTitle(0, info);
      // Reached when the query returned normally, so a silent failure counts as an error too.
      ADD_FAILURE() << "query " << query << " did not throw";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "DVD plug-in library is not loaded.");
    }
  }
}

}  // namespace

TEST(DVDPlugInLoader, QueriesBeforeALoadStopWithTheFixedText) {
  DVDPlugIn plugIn;
  EXPECT_FALSE(plugIn.isLoaded());
  expectNotLoadedError(plugIn);
}

TEST(DVDPlugInLoader, LoadsFromTheDataFolderOnce) {
  DVDPlugIn plugIn;
  ASSERT_TRUE(plugIn.load(kDataFolder));
  EXPECT_TRUE(plugIn.isLoaded());
  EXPECT_TRUE(plugIn.load(QStringLiteral("/nonexistent")));  // already loaded: nothing is done
  EXPECT_TRUE(plugIn.libVersion().contains("libdvdread")) << plugIn.libVersion().toStdString();
  EXPECT_LT(plugIn.enumTitles(QStringLiteral("/nonexistent/dvd")), 1);
  plugIn.unload();
  expectNotLoadedError(plugIn);
  // After an unload the same object can load again, and a trailing slash on the folder does no
  // harm.
  EXPECT_TRUE(plugIn.load(kDataFolder + "/"));
}

TEST(DVDPlugInLoader, RefusesFoldersWithoutAUsableLibrary) {
  QTemporaryDir empty;
  QTemporaryDir fake;
  ASSERT_TRUE(testmedia::writeFile(fake.path() + "/libdvddec.so", "not a shared library\n"));
  struct Case {
    const char* name;
    QString folder;
  };
  const Case cases[] = {
      {"empty folder, and no library of that name on the system", empty.path()},
      {"a text file under the library's name", fake.path()},
      {"a library without DVDGetTitle and DVDGetLibVersion", QStringLiteral(BROKEN_PLUGIN_MISSING_SYMBOLS)},
      {"a library whose DVDInitialize fails", QStringLiteral(BROKEN_PLUGIN_INIT_FAILS)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case keeps an earlier load from deciding the result.
    DVDPlugIn plugIn;
    EXPECT_FALSE(plugIn.load(c.folder));
    EXPECT_FALSE(plugIn.isLoaded());
    expectNotLoadedError(plugIn);
  }
}

TEST(DVDPlugInLoader, GetTitleZeroFillsTheRecordFirst) {
  DVDPlugIn plugIn;
  ASSERT_TRUE(plugIn.load(kDataFolder));
  TDVDTitleInfo info;
  // The nonzero fill proves that the zeros checked below were written by getTitle and were not
  // there by chance.
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_LT(plugIn.enumTitles(QStringLiteral("/nonexistent")), 1);
  EXPECT_FALSE(plugIn.getTitle(0, info));
  const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
  for (std::size_t i = 0; i < sizeof info; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(OpticalDrives, ParsesTheDriveNameLine) {
  struct Case {
    const char* name;
    QString text;
    QStringList drives;
  };
  const QString header = QStringLiteral("CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n");
  // Sorting as text would put sr10 before sr2, so the third case fails unless the digits are
  // compared as a number. A name holding a slash or equal to ".." is dropped without losing the
  // valid sr0 beside it.
  const Case cases[] = {
      {"one drive", header + "drive name:\t\tsr0\ndrive speed:\t\t24\n", {"/dev/sr0"}},
      {"two drives in name order", header + "drive name:\t\tsr1\tsr0\ndrive speed:\t\t24\t24\n",
       {"/dev/sr0", "/dev/sr1"}},
      {"numbers compare as numbers", header + "drive name:\t\tsr10\tsr2\n", {"/dev/sr2", "/dev/sr10"}},
      {"no drive name line", header + "drive speed:\t\t24\n", {}},
      {"empty text", QString(), {}},
      {"a line that only looks alike", header + "xdrive name:\tsr0\n", {}},
      {"names that would leave /dev are dropped", header + "drive name:\t..\tsr0\ta/b\n", {"/dev/sr0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ferrowind::parseOpticalDrives(c.text), c.drives);
  }
}

TEST(OpticalDrives, ReadsTheInformationFileAndToleratesItsAbsence) {
  QTemporaryDir dir;
  EXPECT_TRUE(ferrowind::opticalDrives(dir.path() + "/missing").isEmpty());
  const QString info = dir.path() + "/info";
  ASSERT_TRUE(testmedia::writeFile(info, "CD-ROM information\n\ndrive name:\t\tsr0\n"));
  EXPECT_EQ(ferrowind::opticalDrives(info), QStringList{"/dev/sr0"});
}

TEST(AspectText, NamesTheTwoDvdCodes) {
  EXPECT_EQ(ferrowind::aspectText(0), "TV(4:3)");
  EXPECT_EQ(ferrowind::aspectText(1), "HDTV(16:9)");
  for (int code : {2, -1, DVD_ASPECT_UNKNOWN}) EXPECT_EQ(ferrowind::aspectText(code), "Unknown") << code;
}
