// Each effect and the chain on one 1280x720 BGR frame, beside FFmpeg's
// filters on the same frame through libavfilter, all on one thread.
// Every iteration starts from the untouched frame: ours copy it into the
// working picture, the filters read it and write a frame of their own.
#include "effects/EffectChain.h"
#include "effects/NeighbourhoodEffects.h"
#include "media/probe/OldFilmClip.h"
#include "effects/OldFilmLook.h"
#include "effects/PixelEffects.h"
#include "effects/ToneEffects.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace ferrowind;

// Both sides work at this size: a BGR row holds kWidth * 3 = 3840 bytes, the filter graph declares
// the same width and height, and the scratch lines are built for this width.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A frame with gradients, edges and texture, so that no effect meets a
// trivially uniform picture.
const Frame24& sourceFrame() {
  // Built on the first call and shared by every benchmark afterwards, so the two sides get
  // identical pixels. The fixed seed below makes the picture the same from run to run as well.
  static const Frame24 frame = [] {
    Frame24 f(kWidth, kHeight);
    uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // A linear congruential step that relies on unsigned overflow wrapping modulo 2^32. Its
        // low bits repeat after short periods, so the grain comes from the top four bits and lies
        // in 0..15.
        state = state * 1664525u + 1013904223u;
        uint8_t* p = f.pixel(x, y);
        const int grain = static_cast<int>(state >> 28);
        // The ramp alone ends at 1279 * 255 / 1280 = 254; with a grain of 15 that makes 269, which
        // the mask wraps to 13. The other two channels cannot wrap: they peak at 200 + 15 = 215
        // and 127 + 64 = 191.
        p[0] = static_cast<uint8_t>((x * 255 / kWidth + grain) & 0xFF);
        p[1] = static_cast<uint8_t>(((y / 45) % 2 ? 200 : 40) + grain);
        p[2] = static_cast<uint8_t>(((x ^ y) & 0x7F) + 64);
      }
    return f;
  }();
  return frame;
}

// The copy into the working picture is inside the timed loop, so every figure includes it;
// "ours/Copy" runs this with an empty effect and shows how much that is.
void runOurs(benchmark::State& state, const std::function<void(Frame24&)>& effect) {
  const Frame24& source = sourceFrame();
  Frame24 picture;
  for (auto _ : state) {
    picture.assign(source.bits(), kWidth, kHeight, source.stride(), 3);
    effect(picture);
    // Nothing reads the finished pixels, so without these two barriers the compiler would be free
    // to drop the writes being measured.
    benchmark::DoNotOptimize(picture.bits());
    benchmark::ClobberMemory();
  }
  // One item is one frame, so the items per second read as frames per second.
  state.SetItemsProcessed(state.iterations());
}

// One filter graph: buffer (bgr24) -> filters -> buffersink (bgr24).
class FilterRun {
 public:
  explicit FilterRun(const std::string& filters) {
    m_graph = avfilter_graph_alloc();
    // The thread count has to be set before the first filter is added to the graph.
    m_graph->nb_threads = 1;
    const std::string args = "video_size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                             ":pix_fmt=" + std::to_string(AV_PIX_FMT_BGR24) + ":time_base=1/25:pixel_aspect=1/1";
    check(avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr, m_graph));
    check(avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, m_graph));
    // AV_PIX_FMT_NONE ends the list. Holding the sink to BGR24 makes a filter that works in
    // another format pay for the conversion back, as ours hand back BGR too.
    const enum AVPixelFormat formats[] = {AV_PIX_FMT_BGR24, AV_PIX_FMT_NONE};
    check(av_opt_set_int_list(m_sink, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN));
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    // The lists are named from the side of the existing endpoints: the source's output feeds the
    // open input of the filter string, and the string's open output feeds the sink. The names are
    // duplicated because avfilter_inout_free releases them.
    outputs->name = av_strdup("in");
    outputs->filter_ctx = m_source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;
    check(avfilter_graph_parse_ptr(m_graph, filters.c_str(), &inputs, &outputs, nullptr));
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    // Configuring settles the formats between the filters and inserts conversions where they
    // disagree, which is why chain() can only give the full list after this.
    check(avfilter_graph_config(m_graph, nullptr));

    m_frame = av_frame_alloc();
    m_frame->format = AV_PIX_FMT_BGR24;
    m_frame->width = kWidth;
    m_frame->height = kHeight;
    // The format and size must be set by now, since the allocation reads them. The library picks
    // the alignment, so a line may be longer than 3840 bytes and the picture is copied row by row.
    check(av_frame_get_buffer(m_frame, 0));
    const Frame24& source = sourceFrame();
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(m_frame->data[0] + y * m_frame->linesize[0], source.row(y), kWidth * 3);
    m_out = av_frame_alloc();
  }
  // The graph owns its filter contexts, so m_source and m_sink go with it and are not freed
  // separately.
  ~FilterRun() {
    av_frame_free(&m_frame);
    av_frame_free(&m_out);
    avfilter_graph_free(&m_graph);
  }

  // Sends one frame and takes one back, so a filter string must give a frame for each frame it
  // gets; one that holds frames back makes the second check throw. KEEP_REF leaves m_frame with
  // its data for the next call, and the extra reference makes a filter that works in place copy it
  // first.
  void once() {
    m_frame->pts = m_pts++;
    check(av_buffersrc_add_frame_flags(m_source, m_frame, AV_BUFFERSRC_FLAG_KEEP_REF));
    check(av_buffersink_get_frame(m_sink, m_out));
    benchmark::DoNotOptimize(m_out->data[0]);
    // Gives the buffer back before the next call reuses m_out.
    av_frame_unref(m_out);
  }

  // The filters the graph ended up with, conversions included.
  std::string chain() const {
    // Names come in the order of the graph's array, which need not be the order the picture passes
    // through; inserted conversions appear among them.
    std::string names;
    for (unsigned i = 0; i < m_graph->nb_filters; ++i) {
      const std::string name = m_graph->filters[i]->filter->name;
      if (name == "buffer" || name == "buffersink") continue;
      names += (names.empty() ? "" : ",") + name;
    }
    return names;
  }

 private:
  static void check(int rc) {
    if (rc < 0) throw std::runtime_error("libavfilter error " + std::to_string(rc));
  }
  AVFilterGraph* m_graph = nullptr;
  AVFilterContext* m_source = nullptr;
  AVFilterContext* m_sink = nullptr;
  AVFrame* m_frame = nullptr;
  AVFrame* m_out = nullptr;
  int64_t m_pts = 0;
};

// The graph is built before the loop starts the clock, so parsing and configuring are not part of
// the figure.
void runFilter(benchmark::State& state, const std::string& filters) {
  FilterRun run(filters);
  for (auto _ : state) run.once();
  state.SetLabel(run.chain());
  state.SetItemsProcessed(state.iterations());
}

EffectSettings midRangeSettings() {
  EffectSettings s;
  s.Brightness = 40;
  s.Contrast = 40;
  s.Saturation = 40;
  s.Mosaic = 4;
  s.Blur = 3;
  s.Sharpen = 3;
  s.Emboss = 1;
  s.Red = 20;
  s.Green = 20;
  s.Blue = 20;
  s.FlipHorizontal = true;
  return s;
}

void registerAll() {
  using benchmark::RegisterBenchmark;
  // The effect is captured by value at both levels because the benchmarks run after registerAll
  // has returned.
  const auto ours = [](const char* name, std::function<void(Frame24&)> effect) {
    RegisterBenchmark(name, [effect](benchmark::State& state) { runOurs(state, effect); })
        ->Unit(benchmark::kMillisecond);
  };
  const auto ffmpeg = [](const char* name, std::string filters) {
    RegisterBenchmark(name, [filters](benchmark::State& state) { runFilter(state, filters); })
        ->Unit(benchmark::kMillisecond);
  };

  ours("ours/Copy", [](Frame24&) {});
  ours("ours/Brightness", [](Frame24& p) { applyBrightness(p, 40); });
  ours("ours/Contrast", [](Frame24& p) { applyContrast(p, 40); });
  ours("ours/Saturation", [](Frame24& p) { applySaturation(p, 40 + 255); });
  ours("ours/AddChannels", [](Frame24& p) { applyAddChannels(p, 20, 20, 20); });
  ours("ours/Mosaic", [](Frame24& p) { applyMosaic(p, 4, 4); });
  ours("ours/Blur", [](Frame24& p) { applyBlur(p, 3); });
  ours("ours/Sharpen", [](Frame24& p) { applySharpen(p, 3); });
  ours("ours/Emboss", [](Frame24& p) { applyEmboss(p); });
  ours("ours/Noise", [](Frame24& p) {
    // Static, so the generator carries on from one iteration to the next instead of being made
    // anew inside the timed part.
    static EffectRandom random;
    applyNoise(p, 40, random);
  });
  ours("ours/FlipHorizontal", [](Frame24& p) { applyFlipHorizontal(p); });
  ours("ours/FlipVertical", [](Frame24& p) { applyFlipVertical(p); });

  RegisterBenchmark("ours/ChainMidRange", [](benchmark::State& state) {
    EffectRenderer renderer;
    const EffectSettings settings = midRangeSettings();
    Frame24 frame = sourceFrame();
    // Rendering changes the frame itself, so it is restored after each pass with the clock
    // stopped. Unlike the single effects above, this figure therefore leaves out the copy.
    for (auto _ : state) {
      renderer.renderInPlace(settings, frame.view());
      benchmark::ClobberMemory();
      state.PauseTiming();
      frame = sourceFrame();
      state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  })->Unit(benchmark::kMillisecond);

  RegisterBenchmark("ours/OldFilm8", [](benchmark::State& state) {
    EffectRenderer renderer;
    auto clip = std::make_unique<OldFilmClip>();
    // A missing clip marks only this benchmark as failed; the others still run.
    if (!clip->open(QStringLiteral(FERROWIND_APP_DIR "/Data/oldfilm.dat"))) {
      state.SkipWithError("no Data/oldfilm.dat in the program folder");
      return;
    }
    renderer.setOldFilmClip(std::move(clip));
    // The level and width must match settings.OldFilm and the frame given to applyChain below.
    renderer.rebuildScratchLines(8, kWidth);
    EffectSettings settings;
    settings.OldFilm = 8;
    const Frame24& source = sourceFrame();
    // All benchmarks share the source frame, so the chain has to leave these pixels as they are
    // and return its own picture.
    for (auto _ : state) benchmark::DoNotOptimize(renderer.applyChain(settings, BitmapView{
        const_cast<uint8_t*>(source.bits()), kWidth, kHeight, source.stride(), 3}).bits());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  })->Unit(benchmark::kMillisecond);

  // A different formula for each channel: a value of 100 gives red 140, green 110 and blue 155,
  // while red 240 is clipped to 255.
  ffmpeg("ffmpeg/lutrgb", "lutrgb=r='clip(val+40,0,255)':g='clip(val*1.1,0,255)':b='255-val'");
  ffmpeg("ffmpeg/boxblur", "boxblur=3:1");
  ffmpeg("ffmpeg/unsharp", "unsharp=7:7:1.0:7:7:1.0");
  ffmpeg("ffmpeg/noise", "noise=alls=40:allf=u");
  ffmpeg("ffmpeg/hflip", "hflip");
  ffmpeg("ffmpeg/vflip", "vflip");
  // These two work in YUV, so their time includes converting from BGR and back; the label lists
  // the conversions.
  ffmpeg("ffmpeg/eq (YUV, information only)", "eq=brightness=0.1:contrast=1.2:saturation=1.3");
  ffmpeg("ffmpeg/hue (YUV, information only)", "hue=s=1.3");
}

}  // namespace

int main(int argc, char** argv) {
  // Benchmarks registered at run time must be in place before RunSpecifiedBenchmarks picks the
  // ones to run.
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
