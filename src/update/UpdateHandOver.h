#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace ferrowind {

// Update.dat: the running executable's file name, then the full path of each
// downloaded file in download order, one a line.
QByteArray updateListText(const QString& executableName, const QStringList& paths);
// Writes Update.dat into the program folder (a new file renamed over the old).
bool writeUpdateList(const QString& programFolder, const QString& executableName, const QStringList& paths);

// A finished download counts as the day's update check (Date, Date_count).
void recordUpdateDay(const QDate& today);

// The outside updater, "Upgrade" in the program folder.
QString updaterPath(const QString& programFolder);
// Starts the updater without parameters, detached, in the program folder.
// False when it is missing, not executable or does not start.
bool startUpdater(const QString& programFolder);

}  // namespace ferrowind
