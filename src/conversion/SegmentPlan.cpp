#include "conversion/SegmentPlan.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

namespace ferrowind {

namespace {

// The distance in pictures the source's encoder keeps between key pictures
// when no scene cut interferes: the most common one.
int regularKeyDistance(const std::vector<int>& keys) {
  std::map<int, int> counts;
  for (size_t k = 1; k < keys.size(); ++k) ++counts[keys[k] - keys[k - 1]];
  int best = 0;
  int bestCount = 0;
  for (const auto& [distance, count] : counts) {
    if (count > bestCount || (count == bestCount && distance > best)) {
      best = distance;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace

SegmentRules segmentRulesFor(int64_t thresholdMicros) {
  return {thresholdMicros, thresholdMicros / 6, thresholdMicros / 4, thresholdMicros / 2};
}

std::vector<Segment> planSegments(const std::vector<SourcePicture>& pictures, int64_t endMicros,
                                  const SegmentRules& rules) {
  std::vector<Segment> segments;
  if (pictures.empty()) return segments;
  const int64_t firstTime = pictures.front().timeMicros;
  std::vector<int> cuts{0};
  if (endMicros - firstTime >= rules.thresholdMicros) {
    std::vector<int> keys;
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i)
      if (pictures[i].key || i == 0) keys.push_back(i);
    const int regular = regularKeyDistance(keys);
    // A key picture sooner than the encoder's rhythm asks was placed for a scene cut.
    auto sceneCut = [&](size_t k) { return k > 0 && regular > 2 && keys[k] - keys[k - 1] < regular - 1; };
    size_t startKey = 0;
    while (endMicros - pictures[keys[startKey]].timeMicros > rules.longestMicros) {
      const int64_t startTime = pictures[keys[startKey]].timeMicros;
      const int64_t aim = startTime + rules.aimMicros;
      size_t chosen = 0;
      bool chosenIsCut = false;
      int64_t chosenMiss = 0;
      for (size_t k = startKey + 1; k < keys.size(); ++k) {
        const int64_t t = pictures[keys[k]].timeMicros;
        if (t > startTime + rules.longestMicros) break;
        if (t < startTime + rules.shortestMicros || endMicros - t < rules.shortestMicros) continue;
        const bool isCut = sceneCut(k);
        const int64_t miss = std::llabs(t - aim);
        if (chosen == 0 || (isCut && !chosenIsCut) || (isCut == chosenIsCut && miss < chosenMiss)) {
          chosen = k;
          chosenIsCut = isCut;
          chosenMiss = miss;
        }
      }
      if (chosen == 0) {
        // Key pictures too far apart for the longest length: the next one that leaves enough.
        for (size_t k = startKey + 1; k < keys.size(); ++k) {
          const int64_t t = pictures[keys[k]].timeMicros;
          if (t > startTime + rules.longestMicros && endMicros - t >= rules.shortestMicros) {
            chosen = k;
            break;
          }
        }
      }
      if (chosen == 0) break;
      cuts.push_back(keys[chosen]);
      startKey = chosen;
    }
  }
  for (size_t c = 0; c < cuts.size(); ++c) {
    const int first = cuts[c];
    const int next = c + 1 < cuts.size() ? cuts[c + 1] : static_cast<int>(pictures.size());
    Segment segment;
    segment.firstPicture = first;
    segment.pictureCount = next - first;
    segment.startMicros = pictures[first].timeMicros;
    segment.durationMicros =
        (next < static_cast<int>(pictures.size()) ? pictures[next].timeMicros : endMicros) - segment.startMicros;
    for (int i = first; i < next; ++i) segment.sourceBytes += pictures[i].bytes;
    segments.push_back(segment);
  }
  return segments;
}

QString whyNotSegmented(const SegmentableTask& task, const SegmentRules& rules) {
  if (!task.hasVideo) return QStringLiteral("no picture");
  if (task.videoEncoder == QLatin1String("copy")) return QStringLiteral("stream copy");
  if (task.twoPass) return QStringLiteral("two-pass");
  if (task.mergeOfUnlikeInputs) return QStringLiteral("a merge of several inputs");
  if (task.durationMicros < rules.thresholdMicros) return QStringLiteral("shorter than the threshold");
  if (!task.seeksLandOnKeyPictures) return QStringLiteral("the input has no index of its key pictures");
  // Encoders whose streams join by stream copy: closed picture groups, no
  // state carried from one piece into the next.
  static const QStringList joinable{QStringLiteral("libx264"), QStringLiteral("libx265"),
                                    QStringLiteral("libsvtav1"), QStringLiteral("libaom-av1"),
                                    QStringLiteral("libvpx-vp9"), QStringLiteral("libvpx"),
                                    QStringLiteral("mpeg4"), QStringLiteral("libxvid")};
  if (!joinable.contains(task.videoEncoder)) return QStringLiteral("the encoder ") + task.videoEncoder;
  static const QStringList containers{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"),
                                      QStringLiteral("mkv"), QStringLiteral("webm")};
  if (!containers.contains(task.container.toLower())) return QStringLiteral("the container ") + task.container;
  return {};
}

std::vector<int64_t> segmentBitRates(int64_t targetBitsPerSecond, const std::vector<Segment>& segments) {
  std::vector<int64_t> rates;
  int64_t totalMicros = 0;
  int64_t totalBytes = 0;
  for (const Segment& s : segments) {
    totalMicros += s.durationMicros;
    totalBytes += s.sourceBytes;
  }
  if (segments.empty() || totalMicros <= 0) return rates;
  std::vector<double> weights;
  for (const Segment& s : segments) {
    double w = 1.0;
    if (totalBytes > 0 && s.durationMicros > 0 && s.sourceBytes > 0)
      w = (static_cast<double>(s.sourceBytes) / s.durationMicros) / (static_cast<double>(totalBytes) / totalMicros);
    weights.push_back(std::clamp(w, 0.5, 2.0));
  }
  // Bring the weights back to an average of one over the length, so that the bits add up.
  double weighted = 0;
  for (size_t i = 0; i < segments.size(); ++i) weighted += weights[i] * segments[i].durationMicros;
  const double scale = static_cast<double>(totalMicros) / weighted;
  for (size_t i = 0; i < segments.size(); ++i) {
    rates.push_back(std::max<int64_t>(std::llround(targetBitsPerSecond * weights[i] * scale), 1));
  }
  return rates;
}

int usefulEncoderThreads(const QString& videoEncoder, int pictureHeight) {
  const int size = pictureHeight >= 1000 ? 2 : pictureHeight >= 700 ? 1 : 0;
  if (videoEncoder == QLatin1String("libx265")) return std::array{4, 6, 8}[size];
  if (videoEncoder == QLatin1String("libsvtav1")) return std::array{4, 6, 8}[size];
  if (videoEncoder == QLatin1String("libaom-av1")) return std::array{2, 4, 4}[size];
  if (videoEncoder == QLatin1String("libvpx-vp9") || videoEncoder == QLatin1String("libvpx"))
    return std::array{2, 4, 4}[size];
  if (videoEncoder == QLatin1String("mpeg4") || videoEncoder == QLatin1String("libxvid"))
    return std::array{2, 2, 4}[size];
  // libx264 as the profiles set it (the default preset, threads = processors),
  // measured on 15 cores: 7.0 busy at 480p, 6.7 at 720p, 7.6 at 1080p,
  // decoding and sound included.
  if (videoEncoder == QLatin1String("libx264")) return std::array{7, 7, 8}[size];
  return 16;  // the rest keep a whole machine busy
}

SegmentWorkers autoSegmentWorkers(const QString& videoEncoder, int pictureHeight, int processors,
                                  int tasksAtOnce, int segmentCount) {
  SegmentWorkers result;
  const int share = std::max(1, processors / std::max(1, tasksAtOnce));
  // x264's own threads are left to fill the share: its pieces running apart
  // are not shown to beat one process, so it is cut only on very large machines.
  const int useful = videoEncoder == QLatin1String("libx264") ? 16 : usefulEncoderThreads(videoEncoder, pictureHeight);
  // Rounded to the nearest: a worker more for half an encoder's worth of idle cores.
  int workers = (2 * share + useful) / (2 * useful);
  workers = std::clamp(workers, 1, std::max(1, segmentCount));
  result.workers = workers;
  result.threadsPerWorker = std::max(1, share / workers);
  return result;
}

int64_t segmentSeekMicros(const std::vector<SourcePicture>& pictures, const Segment& segment) {
  const int first = segment.firstPicture;
  if (first <= 0 || first >= static_cast<int>(pictures.size())) return segment.startMicros;
  const int64_t gap = pictures[first].timeMicros - pictures[first - 1].timeMicros;
  return segment.startMicros - std::max<int64_t>(gap / 4, 0);
}

}  // namespace ferrowind
