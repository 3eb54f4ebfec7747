#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace ferrowind {

// The desktop services' calls, with a message that shows the path or address
// when the desktop could not open it, so that the user can open it by hand.
// They return what the service answered.
bool openUrlOrSay(QWidget* parent, const QUrl& url);
bool openFileOrSay(QWidget* parent, const QString& path);
bool showFileInFolderOrSay(QWidget* parent, const QString& path);

// "The desktop could not open ..." with the path or address on its own line.
QString couldNotOpenText(const QString& what);

}  // namespace ferrowind
