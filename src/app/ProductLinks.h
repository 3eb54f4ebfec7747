#pragma once

#include <QString>

// Addresses of the product's site and support, as shown and opened by the
// information menu and the about window.
namespace ferrowind::links {

inline const QString kSupportAddress = QStringLiteral("support@ferrowind.example.com");
inline const QString kHomePage = QStringLiteral("https://ferrowind.example.com/");
inline const QString kProductPage = QStringLiteral("https://ferrowind.example.com/converter/");
inline const QString kLatestVersionPage = QStringLiteral("https://ferrowind.example.com/converter/latest/");
inline const QString kHelpFileName = QStringLiteral("Help.html");

}  // namespace ferrowind::links
