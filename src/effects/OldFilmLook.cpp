#include "effects/OldFilmLook.h"

#include "effects/BandedEffects.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>

namespace ferrowind {

void multiplyBlend(Frame24& d, Frame24& a, const Frame24& c, int alpha) {
  multiplyBlendRows(d, a, c, alpha, 0, std::min({d.height(), a.height(), c.height()}));
}

void multiplyBlendRows(Frame24& d, Frame24& a, const Frame24& c, int alpha, int y0, int y1) {
  const int w = std::min({d.width(), a.width(), c.width()});
  y1 = std::min({y1, d.height(), a.height(), c.height()});
  for (int y = y0; y < y1; ++y) {
    uint8_t* pd = d.row(y);
    uint8_t* pa = a.row(y);
    const uint8_t* pc = c.row(y);
    for (int i = 0; i < 3 * w; ++i) {
      const int multiplied = pa[i] * pc[i] / 255;
      pa[i] = static_cast<uint8_t>(multiplied);
      // >> on a negative int floors, which is the rounding asked for here.
      pd[i] = static_cast<uint8_t>((pc[i] + ((alpha * (multiplied - pc[i])) >> 8)) & 0xFF);
    }
  }
}

bool advanceOldFilmClip(OldFilmFrameSource& clip) {
  // A failed decode that is not the end (a damaged packet) also starts over,
  // so that a bad clip cannot hold a render in a loop.
  bool rewind = false;
  const auto decodeOne = [&] {
    if (rewind || clip.atEnd()) clip.seekToStart();
    const bool decoded = clip.decodeNextPicture();
    rewind = !decoded;
    return decoded;
  };
  decodeOne();
  for (int attempt = 0; attempt < 2; ++attempt)
    if (decodeOne()) return true;
  return false;
}

namespace {

void moveScratchLines(Frame24* picture, int frameWidth, std::vector<TOLDLine>& lines, EffectRandom& random) {
  const size_t count = lines.size();
  for (size_t i = 0; i < count; ++i) {
    if (picture)
      lines[i].drawStep(*picture);
    else
      lines[i].step();
    if (lines[i].Dead) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      random.reseed();
      lines.push_back(makeScratchLine(frameWidth, random));
    }
  }
}

}  // namespace

void drawScratchLines(Frame24& picture, std::vector<TOLDLine>& lines, EffectRandom& random) {
  moveScratchLines(&picture, picture.width(), lines, random);
}

void advanceScratchLines(std::vector<TOLDLine>& lines, int frameWidth, EffectRandom& random) {
  moveScratchLines(nullptr, frameWidth, lines, random);
}

bool positionOldFilmClip(OldFilmFrameSource& clip, int64_t advances) {
  // The clip's state after an advance is the picture it stands on: the
  // advances from the start run into a loop, found by the first picture met
  // twice, and the wanted state is reached the short way round it.
  clip.seekToStart();
  std::vector<int64_t> seen;
  int64_t wanted = advances;
  for (int64_t k = 0; k < advances; ++k) {
    const bool ok = advanceOldFilmClip(clip);
    if (!ok) return false;
    const int64_t position = clip.picturePosition();
    const int64_t loopStart = std::find(seen.begin(), seen.end(), position) - seen.begin();
    seen.push_back(position);
    if (loopStart == k) continue;
    const int64_t loopLength = k - loopStart;
    wanted = loopStart + 1 + (advances - 1 - loopStart) % loopLength;
    break;
  }
  if (wanted == advances) return true;
  clip.seekToStart();
  for (int64_t k = 0; k < wanted; ++k)
    if (!advanceOldFilmClip(clip)) return false;
  return true;
}

namespace {

// Draws n of the W x H random byte copies, from the n0-th on, with the
// generator as it stands before the first of all.
void copyRandomBytes(Frame24& k, const Frame24& frame, EffectRandom random, int64_t n0, int64_t n1,
                     bool otherThreadsWrite) {
  const int h = frame.height();
  const int stride = frame.stride();
  const int64_t byteRange = std::min<int64_t>(int64_t(3) * frame.width() * h, INT_MAX);
  random.skipReseeds(uint64_t(n0));
  for (int64_t n = n0; n < n1; ++n) {
    random.reseed();
    const int pos = random.random(static_cast<int>(byteRange));
    const int y = h - 1 - pos / stride;
    const int offset = pos % stride;
    // Two threads may put the same byte back, with the same value.
    if (otherThreadsWrite)
      std::atomic_ref<uint8_t>(k.row(y)[offset]).store(frame.row(y)[offset], std::memory_order_relaxed);
    else
      k.row(y)[offset] = frame.row(y)[offset];
  }
}

}  // namespace

Frame24 composeOldFilm(const Frame24& frame, std::vector<TOLDLine>& lines, OldFilmFrameSource* clip,
                       EffectRandom& random, BandPool& pool) {
  if (frame.isEmpty() || pool.threadCount() <= 1) return composeOldFilm(frame, lines, clip, random);
  const int w = frame.width();
  const int h = frame.height();
  Frame24 k = frame;
  drawScratchLines(k, lines, random);

  const int64_t copies = int64_t(w) * h;
  const int pieces = std::clamp<int>(int(copies / 65536), 1, 4 * pool.threadCount());
  pool.run(pieces, [&](int i) {
    copyRandomBytes(k, frame, random, copies * i / pieces, copies * (i + 1) / pieces, pieces > 1);
  });
  // The generator as the last of the copies leaves it.
  const int64_t byteRange = std::min<int64_t>(int64_t(3) * w * h, INT_MAX);
  random.skipReseeds(uint64_t(copies - 1));
  random.reseed();
  random.random(static_cast<int>(byteRange));

  if (clip == nullptr || !advanceOldFilmClip(*clip)) return k;
  Frame24 texture(clip->pictureWidth(), clip->pictureHeight());
  if (texture.isEmpty() || !clip->copyPicture(texture.view())) return k;
  Frame24 scaled(w, h);
  Frame24 result(w, h);
  forEachRowBand(pool, h, [&](int y0, int y1) {
    texture.scaleBilinearRowsInto(scaled, y0, y1);
    multiplyBlendRows(result, k, scaled, 255, y0, y1);
  });
  return result;
}

Frame24 composeOldFilm(const Frame24& frame, std::vector<TOLDLine>& lines, OldFilmFrameSource* clip,
                       EffectRandom& random) {
  if (frame.isEmpty()) return frame;
  const int w = frame.width();
  const int h = frame.height();
  Frame24 k = frame;
  drawScratchLines(k, lines, random);

  // Byte positions count from the bottom row up, as in a bottom-up bitmap;
  // rows are padded, so positions near the end of the count are never drawn.
  const int stride = frame.stride();
  const int64_t byteRange = std::min<int64_t>(int64_t(3) * w * h, INT_MAX);
  for (int64_t n = int64_t(w) * h; n > 0; --n) {
    random.reseed();
    const int pos = random.random(static_cast<int>(byteRange));
    const int y = h - 1 - pos / stride;
    const int offset = pos % stride;
    k.row(y)[offset] = frame.row(y)[offset];
  }

  if (clip == nullptr || !advanceOldFilmClip(*clip)) return k;
  Frame24 texture(clip->pictureWidth(), clip->pictureHeight());
  if (texture.isEmpty() || !clip->copyPicture(texture.view())) return k;
  Frame24 scaled(w, h);
  texture.scaleBilinearInto(scaled);
  Frame24 result(w, h);
  multiplyBlend(result, k, scaled, 255);
  return result;
}

}  // namespace ferrowind
