/*
 * Checks that effects cut into row bands and run on several threads give the very bytes of the
 * one-thread pass. Each comparison starts two equal frames from speckled, sends one through the
 * whole pass and one through a BandPool, and compares them. Where an effect draws random numbers
 * or carries state between frames, the generators and scratch lines left behind must agree too.
 * The last tests check the pool and the row division by themselves.
 */
#include "support/FakeClip.h"
#include "effects/BandPool.h"
#include "effects/BandedEffects.h"
#include "effects/EffectChain.h"
#include "effects/NeighbourhoodEffects.h"
#include "effects/OldFilmLook.h"
#include "effects/PixelEffects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace ferrowind;

namespace {

// Pixels without pattern, so that a pixel read too early or too late shows.
Frame24 speckled(int width, int height, uint32_t seed) {
  Frame24 frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 3 * width; ++x) {
      // The product wraps modulo 2^32, which is well defined for unsigned numbers. The top byte is
      // taken because the low bits of such a generator repeat after short periods. The same seed
      // gives the same frame again.
      seed = seed * 1664525u + 1013904223u;
      frame.row(y)[x] = static_cast<uint8_t>(seed >> 24);
    }
  return frame;
}

struct Size {
  int width, height;
};
// Wide and narrow, tall and short, above and below the size that is cut.
const Size kSizes[] = {{1280, 720}, {203, 157}, {640, 37}, {7, 300}, {2, 64}, {300, 33}, {31, 31}, {1, 90}};
// One thread is left out here, as that is what the results are compared with.
const int kPoolSizes[] = {2, 3, 8};

// One effect in its two forms, both changing the frame in place and bound to the same strength,
// which the lambdas capture by value.
struct Step {
  const char* name;
  std::function<void(Frame24&)> whole;
  std::function<void(Frame24&, BandPool&)> banded;
};

TEST(BandedEffects, EveryNeighbourhoodEffectGivesTheWholePassBytes) {
  std::vector<Step> steps;
  // The values run past the narrow sizes, 30 against widths of 7, 2 and 1, and also leave
  // remainders, as 31 = 30 + 1.
  for (int v : {1, 2, 3, 4, 7, 30})
    steps.push_back({"Mosaic", [v](Frame24& p) { applyMosaic(p, v, v); },
                     [v](Frame24& p, BandPool& pool) { applyMosaic(p, v, v, pool); }});
  for (int v : {1, 2, 5, 10})
    steps.push_back({"Blur", [v](Frame24& p) { applyBlur(p, v); },
                     [v](Frame24& p, BandPool& pool) { applyBlur(p, v, pool); }});
  for (int v : {1, 2, 5, 10})
    steps.push_back({"Sharpen", [v](Frame24& p) { applySharpen(p, v); },
                     [v](Frame24& p, BandPool& pool) { applySharpen(p, v, pool); }});
  steps.push_back({"Emboss", [](Frame24& p) { applyEmboss(p); }, [](Frame24& p, BandPool& pool) { applyEmboss(p, pool); }});
  steps.push_back({"FlipVertical", [](Frame24& p) { applyFlipVertical(p); },
                   [](Frame24& p, BandPool& pool) { applyFlipVertical(p, pool); }});
  for (int threads : kPoolSizes) {
    // One pool serves all sizes and steps, so its threads are also tested when used again for work
    // of another shape.
    BandPool pool(threads);
    for (const Size& size : kSizes) {
      const Frame24 source = speckled(size.width, size.height, uint32_t(size.width * 131 + size.height));
      for (const Step& step : steps) {
        // Both start from the untouched source at every step, so a difference belongs to the step
        // named in the message.
        Frame24 whole = source, banded = source;
        step.whole(whole);
        step.banded(banded, pool);
        EXPECT_TRUE(whole == banded) << step.name << " on " << size.width << "x" << size.height << ", " << threads
                                     << " threads";
      }
    }
  }
}

// Many sweeps in a row, as a conversion or a playing editor makes them: none
// loses a column's wake-up and hangs.
TEST(BandedEffects, ManySweepsInARowAllEnd) {
  BandPool pool(8);
  // Both frames are blurred over and over, with strengths 1 and 2 in turn, and compared once after
  // 300 sweeps. A lost wake-up would show as a test that does not end.
  Frame24 whole = speckled(1280, 720, 5), banded = whole;
  for (int i = 0; i < 300; ++i) {
    applySplitBlur(whole, 1 + i % 2);
    applySplitBlur(banded, 1 + i % 2, pool);
  }
  EXPECT_TRUE(whole == banded);
}

TEST(BandedEffects, NoiseDrawsTheSameSequenceAndLeavesTheGeneratorWhereTheWholePassDoes) {
  for (int threads : kPoolSizes) {
    BandPool pool(threads);
    for (const Size& size : kSizes) {
      for (int amount : {1, 2, 77, 255}) {
        Frame24 whole = speckled(size.width, size.height, 9), banded = whole;
        EffectRandom a, b;
        a.seedRepeatable(42);
        b.seedRepeatable(42);
        applyNoise(whole, amount, a);
        applyNoise(banded, amount, b, pool);
        EXPECT_TRUE(whole == banded) << amount << " on " << size.width << "x" << size.height;
        // Equal pixels are not enough: the next frame's noise goes on from this seed, so a banded
        // pass that left it elsewhere would differ one frame later.
        EXPECT_EQ(a.seed(), b.seed());
        EXPECT_EQ(a.random(1000), b.random(1000));
      }
    }
  }
}

TEST(BandedEffects, AdvanceEqualsThatManyDraws) {
  // Zero steps must leave the seed alone, and 921600 is 1280 * 720, a count of the order a full
  // frame needs. Jumping ahead like this lets a band start in the middle of the sequence without
  // the draws before it.
  for (uint64_t steps : {0ull, 1ull, 2ull, 3ull, 1000ull, 921600ull}) {
    EffectRandom drawn, advanced;
    drawn.seedRepeatable(7);
    advanced.seedRepeatable(7);
    for (uint64_t i = 0; i < steps; ++i) drawn.random(255);
    advanced.advance(steps);
    EXPECT_EQ(drawn.seed(), advanced.seed()) << steps;
  }
}

// Every setting on (and some flips), over several frames that carry the
// generator, the scratch lines and the clip from one to the next.
TEST(BandedEffects, TheWholeChainWithOldFilmAndNoiseIsTheOneThreadChainFrameAfterFrame) {
  std::vector<EffectSettings> chains(3);
  for (EffectSettings& s : chains) {
    s.Brightness = 40, s.Contrast = -60, s.Saturation = 90, s.Mosaic = 3, s.Blur = 2, s.Sharpen = 3, s.Emboss = 1,
    s.Noise = 50, s.OldFilm = 7, s.Red = 20, s.Green = -15, s.Blue = 9;
  }
  // The chains differ in Old Film: 7 in the first, off in the second and 30 in the third.
  chains[1].FlipVertical = true;
  chains[1].OldFilm = 0;
  chains[2].FlipHorizontal = true;
  chains[2].Mosaic = 1;
  chains[2].OldFilm = 30;
  for (int threads : kPoolSizes) {
    BandPool one(1), many(threads);
    for (const EffectSettings& settings : chains) {
      for (const Size& size : {Size{203, 157}, Size{640, 96}}) {
        // Made anew for each size and kept for its four frames, so state carries over between
        // frames but not between sizes.
        EffectRenderer reference, banded;
        reference.setBandPool(one);
        banded.setBandPool(many);
        // Both renderers must start alike. The seed is set before the scratch lines are built, so
        // that any draw made there is the same in both, and each owns its own clip, so neither
        // moves the other's along.
        for (EffectRenderer* renderer : {&reference, &banded}) {
          renderer->random().seedRepeatable(3);
          renderer->setOldFilmClip(std::make_unique<FakeClip>(std::vector<int>{250, 180, 90, 200, 40}, 24, 18));
          renderer->rebuildScratchLines(settings.OldFilm, size.width);
        }
        for (int frame = 0; frame < 4; ++frame) {
          Frame24 a = speckled(size.width, size.height, uint32_t(frame + 1));
          Frame24 b = a;
          reference.renderFrame(settings, a);
          banded.renderFrame(settings, b);
          // Stops at the first difference, since state carried on from a wrong frame would spoil
          // the later ones as well.
          ASSERT_TRUE(a == b) << "frame " << frame << " of " << size.width << "x" << size.height << ", OldFilm "
                              << settings.OldFilm << ", " << threads << " threads";
        }
        EXPECT_EQ(reference.random().seed(), banded.random().seed());
        // The sizes are asserted before the loop indexes both lists by the first one's length.
        ASSERT_EQ(reference.scratchLines().size(), banded.scratchLines().size());
        for (size_t i = 0; i < reference.scratchLines().size(); ++i) {
          EXPECT_EQ(reference.scratchLines()[i].X, banded.scratchLines()[i].X);
          EXPECT_EQ(reference.scratchLines()[i].Life, banded.scratchLines()[i].Life);
        }
      }
    }
  }
}

TEST(BandPool, RunsEveryPieceOnceAlsoWithSeveralCallersAndPiecesWaitingOnEarlierOnes) {
  BandPool pool(4);
  std::vector<std::thread> callers;
  std::atomic<int> wrong{0};
  for (int c = 0; c < 3; ++c) {
    callers.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        // Runs from 1 to 37 pieces, so a round has fewer pieces than the pool's 4 threads or many
        // more.
        const int count = 1 + round % 37;
        std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
        std::vector<std::atomic<bool>> done(static_cast<size_t>(count));
        // The pieces use this round's vectors by reference, so run may return only when every
        // piece has ended. Pieces must also be taken in rising order: if the threads all held
        // later pieces while piece 0 was still waiting, they would spin for ever.
        pool.run(count, [&](int i) {
          // Each piece waits for the one before it, as the skewed sweeps do.
          if (i > 0)
            while (!done[size_t(i - 1)].load()) std::this_thread::yield();
          calls[size_t(i)]++;
          done[size_t(i)] = true;
        });
        // Counts pieces that were skipped as well as those run twice.
        for (auto& n : calls) wrong += n.load() != 1;
      }
    });
  }
  // The threads use the pool and the counter by reference, so they are joined before the counter
  // is read and the pool goes.
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(BandPool, BandsCoverTheRowsOnTheirMultiples) {
  for (int height : {1, 7, 64, 720, 1081}) {
    for (int count : {1, 3, 16}) {
      for (int multiple : {1, 2, 5}) {
        int next = 0;
        for (int i = 0; i < count; ++i) {
          const RowBand band = rowBand(i, count, height, multiple);
          // Each band begins where the one before ended, so no row is left out or done twice.
          // Empty bands are allowed, as 16 bands over 1 row need them.
          EXPECT_EQ(band.begin, next);
          EXPECT_LE(band.begin, band.end);
          // An empty band at the bottom may begin off the multiple: height 7 with multiple 5 gives
          // begin 7.
          if (band.begin < height) {
            EXPECT_EQ(band.begin % multiple, 0);
          }
          next = band.end;
        }
        // The last band takes the remainder, such as the one row over when 1081 is cut in
        // multiples of 5.
        EXPECT_EQ(next, height) << height << " " << count << " " << multiple;
      }
    }
  }
}

}  // namespace
