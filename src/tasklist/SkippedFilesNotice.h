#pragma once

#include "addvideo/AddVideoFiles.h"

#include <QLabel>
#include <vector>

namespace ferrowind {

// "2 files were left out" for the files adding skipped; empty for none.
QString skippedFilesSummary(const std::vector<SkippedFile>& skipped);
// One line per skipped file: its name and why it was left out.
QString skippedFilesDetails(const std::vector<SkippedFile>& skipped);

// A line under the task list that says how many files the last add left out;
// hovering or clicking it lists which and why. It never takes the focus or
// blocks the window, and it goes with the next add or when the list empties.
class SkippedFilesNotice : public QLabel {
  Q_OBJECT
 public:
  explicit SkippedFilesNotice(QWidget* parent);

  void showFor(const std::vector<SkippedFile>& skipped);
  QString details() const { return toolTip(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace ferrowind
