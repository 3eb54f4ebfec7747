/*
 * Checks which norm a source frame rate leads to, and that the rate counts only when the norm is
 * left on automatic: a fixed PAL or NTSC choice wins at every listed rate.
 */
#include "conversion/NormChoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ferrowind;

namespace {

TEST(NormChoice, TheSourceRateDecidesAutoAndTheComboOtherwise) {
  // The nearer rate can surprise: 24 is 1 away from 25 but only 0.024 from 24000/1001, so it goes
  // to NTSC.
  const struct {
    double fps;
    int norm;
  } cases[] = {
      {25, kNormPal},          {50, kNormPal},          {24000.0 / 1001, kNormNtsc}, {23.976, kNormNtsc},
      {30000.0 / 1001, kNormNtsc}, {29.97, kNormNtsc},  {60000.0 / 1001, kNormNtsc},
      // Other rates go with the nearer norm rate.
      {30, kNormNtsc},         {60, kNormNtsc},         {24, kNormNtsc},             {26, kNormPal},
      {48, kNormPal},          {12.5, kNormNtsc},       {100, kNormNtsc},
      // Unknown rates: PAL.
      {0, kNormPal},           {-1, kNormPal},          {std::nan(""), kNormPal},
      {std::numeric_limits<double>::infinity(), kNormPal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    EXPECT_EQ(normForFrameRate(c.fps), c.norm);
    EXPECT_EQ(effectiveNorm(kNormAuto, c.fps), c.norm);
    EXPECT_EQ(effectiveNorm(kNormPal, c.fps), kNormPal);
    EXPECT_EQ(effectiveNorm(kNormNtsc, c.fps), kNormNtsc);
  }
}

}  // namespace
