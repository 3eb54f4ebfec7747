#pragma once

#include "media/addvideo/AddVideoFiles.h"

#include <QPushButton>
#include <vector>

namespace ferrowind {

// "2 files were left out" for the files adding skipped; empty for none.
QString skippedFilesSummary(const std::vector<SkippedFile>& skipped);
// One line per skipped file: its name and why it was left out.
QString skippedFilesDetails(const std::vector<SkippedFile>& skipped);

// A line under the task list that says how many files the last add left out.
// Its tip lists which and why; clicking it, or Enter or Space while it has the
// focus (Tab reaches it), opens a window with the list. It goes with the next
// add or when the list empties.
class SkippedFilesNotice : public QPushButton {
  Q_OBJECT
 public:
  explicit SkippedFilesNotice(QWidget* parent);

  void showFor(const std::vector<SkippedFile>& skipped);
  QString details() const { return toolTip(); }

  // The window listing the files; its title and text.
  inline static const QString kListTitle = QStringLiteral("Files left out");
  void showList();
};

}  // namespace ferrowind
