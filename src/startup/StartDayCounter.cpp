/*
 * Counts distinct start days in the settings and reports when the period is reached.
 */
#include "startup/StartDayCounter.h"

#include "settings/AppSettings.h"

namespace ferrowind {

int updatePeriodDays(int frequency) {
  switch (frequency) {
    case 0: return 1;
    case 2: return 30;
    default: return 7;
  }
}

bool countStartDay(const QDate& today, int periodDays) {
  const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
  int count = settings::startDayCount();
  if (todayText != settings::lastStartDate()) {
    ++count;
    settings::setStartDayCount(count);
    settings::setLastStartDate(todayText);
  }
  if (count >= periodDays) {
    // The stored date stays, so another start on the same day finds 0 and isn't counted again.
    settings::setStartDayCount(0);
    return true;
  }
  return false;
}

}  // namespace ferrowind
