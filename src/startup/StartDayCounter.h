#pragma once

#include <QDate>

namespace ferrowind {

// Counts the days on which the program was started since the last update
// check, in Se001.ini (Date, Date_count). Called on the first show.
// `periodDays` is 1, 7 or 30. Returns true when the automatic check is due
// (the count is then reset to 0).
bool countStartDay(const QDate& today, int periodDays);

// 1, 7 or 30 days for the frequencies "Every Day", "Every Week", "Every Month".
int updatePeriodDays(int frequency);

}  // namespace ferrowind
