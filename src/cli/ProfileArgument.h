#pragma once

#include <QString>

#include <optional>

namespace ferrowind::cli {

// The profile a verb's "--profile N" names among `profileCount` profiles: the
// stored default profile when the option is absent (empty text), nothing when
// the text is no index in range.
std::optional<int> profileFromArgument(const QString& profileText, int profileCount);
// The message for an index out of range.
QString profileArgumentError(int profileCount);

}  // namespace ferrowind::cli
