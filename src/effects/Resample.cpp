/*
 * Scales pictures with a weighted filter, first across and then down, and can centre the result in
 * a box. For each axis a table is worked out once that tells which source pixels reach a target
 * position and with what weight. The across pass writes floats, so rounding to bytes happens only
 * once, after the down pass.
 */
#include "effects/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ferrowind {

namespace {

// The two pieces meet at 0.5, where both give 0.5, and the outer one falls to 0 at 1.5. The peak
// is 0.75, so even at unchanged size the neighbours blend in.
double bell(double x) {
  x = std::fabs(x);
  if (x < 0.5) return 0.75 - x * x;
  if (x < 1.5) {
    const double t = x - 1.5;
    return 0.5 * t * t;
  }
  return 0.0;
}

// Runs from 1 at the centre through 0.5 at distance 0.5 to 0 at distance 1, so at unchanged size
// each pixel keeps its own value.
double hermite(double x) {
  x = std::fabs(x);
  if (x < 1.0) return (2.0 * x - 3.0) * x * x + 1.0;
  return 0.0;
}

struct Kernel {
  double (*weight)(double);
  // Distance beyond which the weight is 0; it must match the function, or contributing pixels are
  // missed.
  double support;
};

Kernel kernelFor(ResampleFilter filter) {
  return filter == ResampleFilter::Bell ? Kernel{&bell, 1.5} : Kernel{&hermite, 1.0};
}

// For each target position: the first source index and the normalised weights
// of the source pixels that reach it.
struct Contributions {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // `maxCount` per target position
  int maxCount = 0;
};

Contributions contributionsFor(int sourceSize, int targetSize, const Kernel& kernel) {
  Contributions c;
  const double scale = double(targetSize) / double(sourceSize);
  // Shrinking 100 pixels to 50 gives scale 0.5 and widen 2, so Bell reaches 3 source pixels to
  // each side; enlarging keeps the kernel's own width.
  const double widen = scale < 1.0 ? 1.0 / scale : 1.0;
  const double radius = kernel.support * widen;
  // The two extra places cover the rounding outwards of both window ends below.
  c.maxCount = int(std::ceil(radius * 2.0)) + 2;
  c.first.resize(size_t(targetSize));
  c.count.resize(size_t(targetSize));
  c.weights.assign(size_t(targetSize) * size_t(c.maxCount), 0.0f);
  for (int t = 0; t < targetSize; ++t) {
    // Pixel centres lie at half positions. Going from 4 pixels to 2, target 0 has its centre at
    // 0.5 / 0.5 - 0.5 = 0.5, midway between sources 0 and 1.
    const double centre = (t + 0.5) / scale - 0.5;
    int lo = int(std::floor(centre - radius));
    int hi = int(std::ceil(centre + radius));
    lo = std::max(lo, 0);
    hi = std::min(hi, sourceSize - 1);
    // Keeps the weights inside this target's slot of the shared array.
    if (hi - lo + 1 > c.maxCount) hi = lo + c.maxCount - 1;
    float* w = &c.weights[size_t(t) * size_t(c.maxCount)];
    double sum = 0.0;
    for (int s = lo; s <= hi; ++s) {
      const double value = kernel.weight((s - centre) / widen);
      w[s - lo] = float(value);
      sum += value;
    }
    if (sum <= 0.0) {
      // A kernel that misses every pixel (tiny pictures): take the nearest.
      const int nearest = std::clamp(int(std::lround(centre)), 0, sourceSize - 1);
      lo = nearest;
      hi = nearest;
      std::fill(w, w + c.maxCount, 0.0f);
      w[0] = 1.0f;
      sum = 1.0;
    }
    // Dividing by the sum makes the weights add up to 1, so brightness holds even where the window
    // is cut off at an edge.
    for (int s = 0; s <= hi - lo; ++s) w[s] = float(w[s] / sum);
    c.first[size_t(t)] = lo;
    c.count[size_t(t)] = hi - lo + 1;
  }
  return c;
}

uint8_t toByte(float value) { return uint8_t(std::clamp(int(std::lround(value)), 0, 255)); }

}  // namespace

Frame24 resample(const Frame24& source, int width, int height, ResampleFilter filter) {
  if (source.isEmpty() || width <= 0 || height <= 0) return Frame24();
  const Kernel kernel = kernelFor(filter);
  const Contributions across = contributionsFor(source.width(), width, kernel);
  const Contributions down = contributionsFor(source.height(), height, kernel);

  // Horizontal pass into floats, then the vertical pass into bytes.
  std::vector<float> middle(size_t(width) * 3 * size_t(source.height()));
  for (int y = 0; y < source.height(); ++y) {
    const uint8_t* in = source.row(y);
    float* out = &middle[size_t(y) * size_t(width) * 3];
    for (int x = 0; x < width; ++x) {
      const float* w = &across.weights[size_t(x) * size_t(across.maxCount)];
      const uint8_t* p = in + 3 * across.first[size_t(x)];
      float b = 0, g = 0, r = 0;
      for (int k = 0; k < across.count[size_t(x)]; ++k, p += 3) {
        b += w[k] * p[0];
        g += w[k] * p[1];
        r += w[k] * p[2];
      }
      out[3 * x] = b;
      out[3 * x + 1] = g;
      out[3 * x + 2] = r;
    }
  }
  Frame24 target(width, height);
  const size_t middleStride = size_t(width) * 3;
  std::vector<float> sum(middleStride);
  for (int y = 0; y < height; ++y) {
    const float* w = &down.weights[size_t(y) * size_t(down.maxCount)];
    // The sums must start from zero for each target row, as the buffer is reused.
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int k = 0; k < down.count[size_t(y)]; ++k) {
      const float* in = &middle[size_t(down.first[size_t(y)] + k) * middleStride];
      for (size_t i = 0; i < middleStride; ++i) sum[i] += w[k] * in[i];
    }
    uint8_t* out = target.row(y);
    for (size_t i = 0; i < middleStride; ++i) out[i] = toByte(sum[i]);
  }
  return target;
}

FitSize fitInto(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
  // The tighter side decides: 1920 x 1080 into 160 x 160 takes 1/12, not 4/27, and gives 160 x 90.
  const double scale = std::min(double(boxWidth) / pictureWidth, double(boxHeight) / pictureHeight);
  FitSize fit;
  // Very long pictures would round to nothing: 1000 x 1 into 100 x 100 gives a height of 0.1,
  // raised to 1.
  fit.width = std::clamp(int(std::lround(pictureWidth * scale)), 1, boxWidth);
  fit.height = std::clamp(int(std::lround(pictureHeight * scale)), 1, boxHeight);
  return fit;
}

Frame24 fitOnBlack(const Frame24& source, int boxWidth, int boxHeight, ResampleFilter filter) {
  Frame24 box(boxWidth, boxHeight);
  const FitSize fit = fitInto(source.width(), source.height(), boxWidth, boxHeight);
  if (fit.width == 0) return box;
  const Frame24 scaled = resample(source, fit.width, fit.height, filter);
  // An odd remainder leaves the extra pixel on the right, and likewise at the bottom.
  const int left = (boxWidth - fit.width) / 2;
  const int top = (boxHeight - fit.height) / 2;
  for (int y = 0; y < fit.height; ++y) {
    std::copy_n(scaled.row(y), size_t(fit.width) * 3, box.pixel(left, top + y));
  }
  return box;
}

}  // namespace ferrowind
