#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace ferrowind {

// The folder browser: opens modally at `startFolder` and returns the chosen
// folder, or nullopt when the user cancels.
std::optional<QString> browseForFolder(QWidget* parent, const QString& startFolder);

}  // namespace ferrowind
