#include "profiles/ProfileLists.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

TEST(ProfileLists, SplitsDelimitedText) {
  const struct {
    const char* text;
    QStringList entries;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"\"320*240\",\"Smart Fit\"", {"320*240", "Smart Fit"}},
      {"320*240,176*144", {"320*240", "176*144"}},
      // A space outside quotes separates like a comma.
      {"25 fps,Smart Fit", {"25", "fps", "Smart", "Fit"}},
      {"  a , b  ,c ", {"a", "b", "c"}},
      // Quotes group spaces and commas; "" inside quotes is one quote.
      {"\"a, b\",\"say \"\"hi\"\"\"", {"a, b", "say \"hi\""}},
      // Empty places between commas, at the start and at the end are entries.
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,", {"a", ""}},
      {"a, ", {"a"}},
      {",,", {"", "", ""}},
      {"\"\"", {""}},
      // An unclosed quote runs to the end; text glued after a closing quote is a new entry.
      {"\"open, still", {"open, still"}},
      {"\"a\"b,c", {"a", "b", "c"}},
      // Control characters are blanks.
      {"a\tb", {"a", "b"}},
      {"\"6 Channels\",\"2 Channels Stereo\",\"1 Channel Mono\"",
       {"6 Channels", "2 Channels Stereo", "1 Channel Mono"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitProfileList(QString::fromUtf8(c.text)), c.entries) << c.text;
}
