// ferrowind-cli snapshot SOURCE --at SECONDS [--aspect 4:3|16:9] OUT.jpg|OUT.bmp
#include "cli/CliVerbs.h"
#include "media/player/AudioSetup.h"
#include "media/player/DvdPlayerInput.h"
#include "media/player/SnapshotFile.h"
#include "media/player/TFFPlayer.h"
#include "playback/SnapshotRules.h"

#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

using namespace ferrowind;

struct SnapshotArgs {
  QString source;
  QString output;
  // Stays negative until --at is given. Typed negatives are refused, so parseArgs can read a
  // negative value as a missing option.
  double atSeconds = -1;
  QString aspectText = QStringLiteral("Unknown");
};

std::optional<SnapshotArgs> parseArgs(const cli::ParsedOptions& options, QString* error) {
  SnapshotArgs parsed;
  const QStringList& positional = options.operands;
  if (options.has("--at")) {
    const QString value = options.value("--at");
    bool ok = false;
    parsed.atSeconds = value.toDouble(&ok);
    if (!ok || !std::isfinite(parsed.atSeconds) || parsed.atSeconds < 0) {
      *error = QStringLiteral("--at takes seconds from the start, not \"%1\"").arg(value);
      return std::nullopt;
    }
  }
  if (options.has("--aspect")) {
    const QString value = options.value("--aspect");
    if (value == QLatin1String("4:3")) {
      parsed.aspectText = snapshotAspectText(true, 0);
    } else if (value == QLatin1String("16:9")) {
      parsed.aspectText = snapshotAspectText(true, 1);
    } else {
      *error = QStringLiteral("--aspect takes 4:3 or 16:9, not \"%1\"").arg(value);
      return std::nullopt;
    }
  }
  // Checked after the options, so a malformed --at or --aspect value gets its own message, while a
  // missing --at or a wrong operand count gets the usage lines.
  if (positional.size() != 2 || parsed.atSeconds < 0) {
    *error = cli::usageLines(QStringLiteral("snapshot"));
    return std::nullopt;
  }
  parsed.source = positional[0];
  parsed.output = positional[1];
  return parsed;
}

int runSnapshotVerb(const cli::ParsedOptions& options) {
  QString error;
  const std::optional<SnapshotArgs> parsed = parseArgs(options, &error);
  if (!parsed) return cli::fail(error);
  // An opendvd: source is not a plain file path, so the file check below is skipped for it and a
  // bad one is only noticed when Open fails.
  const bool dvdInput = parsed->source.startsWith(QLatin1String("opendvd:"), Qt::CaseInsensitive);
  if (!dvdInput && !QFileInfo(parsed->source).isFile()) {
    return cli::fail(QStringLiteral("no such file: %1").arg(parsed->source));
  }
  // Set before the player is constructed, so the override is already in place for whatever audio
  // setup the player does.
  media::setAudioOutputOverride("null");
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  if (!player.isReady()) return cli::fail(QStringLiteral("the player engine cannot start"));
  player.setInputOpener(media::dvdTitleInputOpener());
  // Rounded rather than truncated, so a decimal fraction that a double holds slightly low keeps
  // its microsecond; 12.5 s becomes 12500000.
  const auto atMicros = int64_t(std::llround(parsed->atSeconds * 1000000.0));
  player.setStartTime(atMicros);
  if (!player.Open(parsed->source, true)) return cli::fail(QStringLiteral("cannot open %1").arg(parsed->source));
  // The position is given twice: as the start time before Open, and as a seek once the source is
  // open. currentFrame() is read only after both.
  player.Seek(atMicros, SeekFlags::AnyFrame, true);
  player.setHookBitsPerPixel(24);
  const Frame24 picture = snapshotPicture(player.currentFrame(), parsed->aspectText);
  if (picture.isEmpty()) return cli::fail(QStringLiteral("no picture at %1 s").arg(parsed->atSeconds));
  if (!saveSnapshotPicture(picture, parsed->output)) {
    return cli::fail(QStringLiteral("Error, picture has not been saved. (%1)").arg(parsed->output));
  }
  cli::printOut(QStringLiteral("%1 %2x%3\n").arg(parsed->output).arg(picture.width()).arg(picture.height()));
  return 0;
}

}  // namespace

// Registered during static initialisation, before main() looks the verb up. The ParsedVerbFunction
// overload is picked, so runVerb passes sorted options instead of raw words.
static ferrowind::cli::VerbRegistration kSnapshot("snapshot", &runSnapshotVerb);
