// Writes the program's icon as PNG files into a hicolor theme tree:
//   ferrowind-make-icons OUTPUT_FOLDER ICON_NAME SIZE...
// gives OUTPUT_FOLDER/<size>x<size>/apps/ICON_NAME.png, drawn by the skin.
#include "skin/SkinArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: ferrowind-make-icons OUTPUT_FOLDER ICON_NAME SIZE...\n");
    return 2;
  }
  for (qsizetype i = 3; i < args.size(); ++i) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    if (!ok || size < 8 || size > 1024) {
      std::fprintf(stderr, "ferrowind-make-icons: not an icon size: %s\n", qPrintable(args[i]));
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
    const QString file = folder + QLatin1Char('/') + args[2] + QStringLiteral(".png");
    if (!QDir().mkpath(folder) || !ferrowind::skin::programIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "ferrowind-make-icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
