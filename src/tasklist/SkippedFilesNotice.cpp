/*
 * Tells the user which files were left out, as a one-line label whose tooltip holds the full list.
 * showFor sets both from the same vector, and a press shows the tooltip at once.
 */
#include "tasklist/SkippedFilesNotice.h"

#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QToolTip>

namespace ferrowind {

QString skippedFilesSummary(const std::vector<SkippedFile>& skipped) {
  if (skipped.empty()) return QString();
  if (skipped.size() == 1) return QStringLiteral("1 file was left out \u2014 point here to see why");
  return QStringLiteral("%1 files were left out \u2014 point here to see which and why").arg(skipped.size());
}

QString skippedFilesDetails(const std::vector<SkippedFile>& skipped) {
  QStringList lines;
  for (const SkippedFile& file : skipped) {
    // The two-argument arg() fills both places in one pass, so a file name that contains "%2"
    // stays as it is.
    lines << QStringLiteral("%1: %2").arg(QFileInfo(file.path).fileName(), fileSkipText(file.reason));
  }
  return lines.join(QLatin1Char('\n'));
}

SkippedFilesNotice::SkippedFilesNotice(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("SkippedFilesNotice"));
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setFont(skin::skinFont(11, false));
  setStyleSheet(QStringLiteral("QLabel{color:%1;background:transparent;}").arg(palette::kAttention.name()));
  // Hidden explicitly, or the label would appear together with its parent.
  hide();
}

void SkippedFilesNotice::showFor(const std::vector<SkippedFile>& skipped) {
  const QString summary = skippedFilesSummary(skipped);
  if (summary.isEmpty()) {
    hide();
    return;
  }
  // The cut depends on the current width, so the geometry has to be set before this call.
  setText(fontMetrics().elidedText(summary, Qt::ElideRight, width()));
  setToolTip(skippedFilesDetails(skipped));
  show();
  raise();
}

void SkippedFilesNotice::mousePressEvent(QMouseEvent* event) {
  QToolTip::showText(event->globalPosition().toPoint(), toolTip(), this);
}

}  // namespace ferrowind
