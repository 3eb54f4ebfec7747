/*
 * Turns a norm index from 0 to 2 into its name; other values give an empty string.
 */
#include "conversion/BuildContext.h"

namespace ferrowind {

QString normTextAt(int norm) {
  static const char* const kNorms[] = {"Auto", "PAL", "NTSC"};
  return (norm >= 0 && norm <= 2) ? QString::fromLatin1(kNorms[norm]) : QString();
}

}  // namespace ferrowind
