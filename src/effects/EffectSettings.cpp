/*
 * Turns one NAME=VALUE text into a settings change. Every check returns its reason ahead of the
 * assignment, which is why a refused text changes nothing.
 */
#include "effects/EffectSettings.h"

namespace ferrowind {

QString applyEffectSetting(EffectSettings& settings, const QString& nameEqualsValue) {
  const qsizetype equals = nameEqualsValue.indexOf(QLatin1Char('='));
  // Catches both a missing sign (-1) and an empty name (0).
  if (equals <= 0) return QStringLiteral("expected NAME=VALUE, got \"%1\"").arg(nameEqualsValue);
  const QString name = nameEqualsValue.left(equals);
  // Only the first sign splits the text, so "Blur=1=2" leaves "1=2", which toInt refuses.
  const QString valueText = nameEqualsValue.mid(equals + 1);
  bool isNumber = false;
  const int value = valueText.toInt(&isNumber);
  if (!isNumber) return QStringLiteral("%1: \"%2\" is not an integer").arg(name, valueText);

  if (name == QLatin1String("FlipVertical") || name == QLatin1String("FlipHorizontal")) {
    if (value != 0 && value != 1) return QStringLiteral("%1 must be 0 or 1, got %2").arg(name).arg(value);
    (name == QLatin1String("FlipVertical") ? settings.FlipVertical : settings.FlipHorizontal) = value == 1;
    return {};
  }
  for (const EffectValueInfo& info : kEffectValues) {
    if (name != QLatin1String(info.name)) continue;
    if (value < info.minValue || value > info.maxValue)
      return QStringLiteral("%1 must be within %2 ... %3, got %4")
          .arg(name)
          .arg(info.minValue)
          .arg(info.maxValue)
          .arg(value);
    // The field is a pointer to member, so one table row supplies both the range and the
    // destination.
    settings.*info.field = value;
    return {};
  }
  return QStringLiteral("unknown effect \"%1\"").arg(name);
}

}  // namespace ferrowind
