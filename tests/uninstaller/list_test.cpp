/*
 * Table-driven checks of the text side of uninstalling. List bytes are split into lines, the first
 * line is tested as a header, a line is turned into a kind and a path, and the path is then judged
 * removable or expanded into its chain of folders. Two further tables fix where the desktop entry
 * is looked for and which program name leads to a question. The tests compare returned values and
 * create no files, so paths such as /opt/fw need not exist.
 */
#include "support/TestMedia.h"
#include "uninstaller/ProgramName.h"
#include "uninstaller/RemovalSteps.h"
#include "uninstaller/UninstallList.h"

#include <gtest/gtest.h>

using namespace ferrowind::uninstall;

TEST(UninstallList, SplitsLinesOfBothEndingsAndDropsTheMark) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  // A line end closes a line and does not open another: "A\nB\n" gives two lines, a lone "\n"
  // gives one empty line and empty input gives none. The carriage return goes but a blank before
  // it stays, since it may belong to a path. The mark's literal is split before "A" because a C++
  // hex escape would swallow that letter as another digit.
  const Case cases[] = {
      {"A\nB\n", {"A", "B"}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB", {"A", "B"}},
      {"A\n\nB\n", {"A", "", "B"}},
      {"A \r\n", {"A "}},
      {"\xEF\xBB\xBF" "A\n", {"A"}},
      {"/a/\xC3\xA9t\xC3\xA9\n", {QString::fromUtf8("/a/\xC3\xA9t\xC3\xA9")}},
      {"", {}},
      {"\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitListLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST(UninstallList, AcceptsOnlyTheExactHeader) {
  struct Case {
    QByteArray bytes;
    bool accepted;
  };
  // A carriage return is gone before the comparison, so it does no harm, while a trailing blank or
  // tab survives splitting and causes refusal. The header must be the very first line: a leading
  // empty line is enough to refuse the list.
  const Case cases[] = {
      {"Quillbeck Ferrowind Uninstall\n/a\n", true},
      {"Quillbeck Ferrowind Uninstall\r\n/a\r\n", true},
      {"Quillbeck Ferrowind Uninstall", true},
      {"Quillbeck Ferrowind Uninstall \n/a\n", false},
      {"Quillbeck Ferrowind Uninstall\t\n", false},
      {" Quillbeck Ferrowind Uninstall\n", false},
      {"quillbeck ferrowind uninstall\n", false},
      {"Quillbeck Halvorn Uninstall\n", false},
      {"\nQuillbeck Ferrowind Uninstall\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hasListHeader(splitListLines(c.bytes)), c.accepted) << c.bytes.toStdString();
  }
}

TEST(UninstallList, ClassifiesByTagAnywhereAndDropsTheTagLength) {
  struct Case {
    QString line;
    EntryKind kind;
    QString path;
    bool removable;
  };
  // The cut is made at the front, wherever the tag stands. "<DIR>" has five characters, so
  // "/x/<DIR>/y" loses "/x/<D" and keeps "IR>/y"; "<SDIR>" has six, so "/x/y<SDIR>" keeps "DIR>".
  const Case cases[] = {
      {"/opt/fw/format.dat", EntryKind::File, "/opt/fw/format.dat", true},
      {"<DIR>/opt/fw/Data", EntryKind::Folder, "/opt/fw/Data", true},
      {"<SDIR>/opt/fw/Data", EntryKind::FolderWithParents, "/opt/fw/Data", true},
      // "<SDIR>" wins over "<DIR>" when both occur.
      {"<SDIR><DIR>/x", EntryKind::FolderWithParents, "<DIR>/x", false},
      // A tag later in the line still decides the kind; the first characters go,
      // which leaves a relative remainder that is refused.
      {"/x/<DIR>/y", EntryKind::Folder, "IR>/y", false},
      {"/x/y<SDIR>", EntryKind::FolderWithParents, "DIR>", false},
      {"Data/oldfilm.dat", EntryKind::File, "Data/oldfilm.dat", false},
      {"<DIR>Data", EntryKind::Folder, "Data", false},
      {"", EntryKind::File, "", false},
  };
  for (const Case& c : cases) {
    const UninstallEntry entry = classifyLine(c.line);
    EXPECT_EQ(entry.kind, c.kind) << c.line.toStdString();
    EXPECT_EQ(entry.path, c.path) << c.line.toStdString();
    EXPECT_EQ(isRemovablePath(entry.path), c.removable) << c.line.toStdString();
  }
}

TEST(UninstallList, FolderChainClimbsToTheTopFolder) {
  struct Case {
    QString path;
    QStringList chain;
  };
  // The order runs from the innermost folder outwards, because a parent can be empty only after
  // its child is gone. A trailing slash counts as a step of its own, and the root appears only
  // when it is the starting path.
  const Case cases[] = {
      {"/opt/fw/Data", {"/opt/fw/Data", "/opt/fw", "/opt"}},
      {"/opt/fw/", {"/opt/fw/", "/opt/fw", "/opt"}},
      {"/opt", {"/opt"}},
      {"/", {"/"}},
  };
  for (const Case& c : cases) EXPECT_EQ(folderChain(c.path), c.chain) << c.path.toStdString();
}

TEST(UninstallList, DesktopEntryFollowsXdgDataHome) {
  struct Case {
    QString xdgDataHome;
    QString home;
    QString path;
  };
  // With no usable data folder the home folder is the fallback, and it must be absolute too;
  // otherwise the result is empty.
  const Case cases[] = {
      {"/d/share", "/home/u", "/d/share/applications/QuillbeckFerrowind.desktop"},
      {"/d/share/", "/home/u", "/d/share/applications/QuillbeckFerrowind.desktop"},
      {"", "/home/u", "/home/u/.local/share/applications/QuillbeckFerrowind.desktop"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"share", "/home/u", "/home/u/.local/share/applications/QuillbeckFerrowind.desktop"},
      {"", "", ""},
      {"", "relative", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktopEntryPath(c.xdgDataHome, c.home), c.path) << c.xdgDataHome.toStdString();
  }
}

TEST(UninstallList, AsksOnlyUnderTheExactName) {
  struct Case {
    QString programPath;
    bool asks;
  };
  // The last path component decides, compared with case and without allowing an extension. A
  // parent folder of that name does not count.
  const Case cases[] = {
      {"/opt/fw/Unin00000", true},
      {"Unin00000", true},
      {"/opt/fw/Unin00000.exe", false},
      {"/opt/fw/unin00000", false},
      {"/opt/fw/Unin000000", false},
      {"/opt/Unin00000/ferrowind-uninstall", false},
      {"/opt/fw/ferrowind-uninstall", false},
  };
  for (const Case& c : cases) EXPECT_EQ(asksBeforeRemoving(c.programPath), c.asks) << c.programPath.toStdString();
}
