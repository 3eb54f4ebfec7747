// Where the program finds its own files: a program folder or a system installation.
#include "common/ProgramLayout.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ferrowind;

// The rows fix the rule: an installation is a folder named bin, without a format.dat of its own,
// that has share/ferrowind beside it. Failing any of these three, the folder counts as a program
// folder and is its own data folder.
TEST(ProgramLayout, TellsAProgramFolderFromASystemInstallation) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The rows share this root but use different top folders, so files made for one row cannot
  // change the answer for another.
  const QString root = dir.path() + "/";
  const struct {
    const char* name;
    const char* programFolder;
    QStringList files;  // made under root; a name ending in "/" is a folder
    InstallKind kind;
    const char* dataFolder;
  } cases[] = {
      {"a build's program folder", "app", {"app/format.dat", "app/Data/"}, InstallKind::ProgramFolder, "app/"},
      {"an installed prefix", "usr/bin", {"usr/bin/", "usr/share/ferrowind/"}, InstallKind::System,
       "usr/share/ferrowind/"},
      {"a bin folder with a catalogue of its own", "opt/bin", {"opt/bin/format.dat", "opt/share/ferrowind/"},
       InstallKind::ProgramFolder, "opt/bin/"},
      {"a bin folder without installed data", "local/bin", {"local/bin/", "local/share/"},
       InstallKind::ProgramFolder, "local/bin/"},
      {"a folder named like the data but not beside bin", "x/tools", {"x/tools/", "x/share/ferrowind/"},
       InstallKind::ProgramFolder, "x/tools/"},
  };
  for (const auto& c : cases) {
    for (const QString& file : c.files) {
      if (file.endsWith('/')) {
        ASSERT_TRUE(QDir().mkpath(root + file));
      } else {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(root + file).absolutePath()));
        ASSERT_TRUE(testmedia::writeFile(root + file, "x"));
      }
    }
    // The path goes in without a closing slash, and the layout's folders come back with one.
    const ProgramLayout layout = layoutAround(root + c.programFolder);
    EXPECT_EQ(layout.kind, c.kind) << c.name;
    EXPECT_EQ(layout.programFolder, root + c.programFolder + "/") << c.name;
    EXPECT_EQ(layout.dataFolder, root + c.dataFolder) << c.name;
    if (c.kind == InstallKind::System) {
      // The first path part is the prefix: "usr/bin" gives root + "usr/". The plug-in folder is
      // checked at its two ends, which leaves room for a further folder below lib.
      const QString prefix = root + QString::fromLatin1(c.programFolder).section('/', 0, 0) + "/";
      EXPECT_EQ(layout.oldFilmClip, layout.dataFolder + "oldfilm.dat") << c.name;
      EXPECT_TRUE(layout.pluginFolder.startsWith(prefix + "lib/")) << layout.pluginFolder.toStdString();
      EXPECT_TRUE(layout.pluginFolder.endsWith("/ferrowind/")) << layout.pluginFolder.toStdString();
    } else {
      EXPECT_EQ(layout.oldFilmClip, layout.programFolder + "Data/oldfilm.dat") << c.name;
      EXPECT_EQ(layout.pluginFolder, layout.programFolder + "Data/") << c.name;
    }
  }
}

// The variables change between calls in one process, so the lookups must read the environment anew
// and not keep an earlier answer. A closing slash is dropped from the configuration folder.
TEST(ProgramLayout, UserFoldersFollowTheXdgVariablesWhenTheyAreAbsolute) {
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", "/home/someone");
  qputenv("XDG_CONFIG_HOME", "/elsewhere/config/");
  qputenv("XDG_VIDEOS_DIR", "/media/films");
  EXPECT_EQ(userConfigHome(), "/elsewhere/config");
  EXPECT_EQ(userVideosFolder(), "/media/films");
  // A relative value counts as unset, so the folder falls back to .config under HOME.
  qputenv("XDG_CONFIG_HOME", "config");
  qunsetenv("XDG_VIDEOS_DIR");
  EXPECT_EQ(userConfigHome(), "/home/someone/.config");
  qunsetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home);
}
