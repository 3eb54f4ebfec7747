/*
 * Turns the text of a --profile option into an index that is valid for the loaded catalogue, or
 * into an error message.
 */
#include "cli/ProfileArgument.h"

#include "settings/AppSettings.h"

namespace ferrowind::cli {

std::optional<int> profileFromArgument(const QString& profileText, int profileCount) {
  if (profileText.isEmpty()) return settings::defaultProfile(profileCount);
  bool ok = false;
  const int index = profileText.toInt(&ok);
  // With 5 profiles "4" is accepted, while "5", "-1" and "x" give nothing.
  if (!ok || index < 0 || index >= profileCount) return std::nullopt;
  return index;
}

QString profileArgumentError(int profileCount) {
  return QStringLiteral("--profile must be a profile index from 0 to %1").arg(profileCount - 1);
}

}  // namespace ferrowind::cli
