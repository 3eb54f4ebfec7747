/*
 * Builds the one-line notice about skipped files and the list behind it. showFor puts the
 * shortened summary on the button and the full list in its tool tip. showList reads that tip back
 * through details(), so the notice stores the list nowhere else.
 */
#include "tasklist/SkippedFilesNotice.h"

#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QFileInfo>
#include <QMessageBox>

namespace ferrowind {

QString skippedFilesSummary(const std::vector<SkippedFile>& skipped) {
  if (skipped.empty()) return QString();
  if (skipped.size() == 1) return QStringLiteral("1 file was left out \u2014 click to see why");
  return QStringLiteral("%1 files were left out \u2014 click to see which and why").arg(skipped.size());
}

QString skippedFilesDetails(const std::vector<SkippedFile>& skipped) {
  QStringList lines;
  for (const SkippedFile& file : skipped) {
    // Both values go in with one arg call, so a file name that contains "%2" is not itself filled
    // in.
    lines << QStringLiteral("%1: %2").arg(QFileInfo(file.path).fileName(), fileSkipText(file.reason));
  }
  return lines.join(QLatin1Char('\n'));
}

SkippedFilesNotice::SkippedFilesNotice(QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("SkippedFilesNotice"));
  setFocusPolicy(Qt::StrongFocus);
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setFont(skin::skinFont(11, false));
  setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;text-align:left;"
                               "padding:0px 2px;}"
                               "QPushButton:focus{border:1px solid %2;border-radius:3px;}")
                    .arg(palette::kAttention.name(), palette::kAccent.name()));
  connect(this, &QPushButton::clicked, this, &SkippedFilesNotice::showList);
  hide();
}

void SkippedFilesNotice::showFor(const std::vector<SkippedFile>& skipped) {
  const QString summary = skippedFilesSummary(skipped);
  if (summary.isEmpty()) {
    hide();
    return;
  }
  // Cut to the present width, so the geometry must be set before this call; a later resize does
  // not cut the text anew.
  setText(fontMetrics().elidedText(summary, Qt::ElideRight, width() - 6));
  setToolTip(skippedFilesDetails(skipped));
  show();
  raise();
}

void SkippedFilesNotice::showList() {
  QMessageBox box(QMessageBox::Information, kListTitle, details(), QMessageBox::Ok, window());
  box.exec();
}

}  // namespace ferrowind
