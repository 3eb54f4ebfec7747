// effects IN OUT [--seed N] [--oldfilm CLIP] [NAME=VALUE ...]: runs the effect
// chain once in output mode on a picture file.
#include "cli/CliVerbs.h"
#include "effects/EffectChain.h"
#include "effects/EffectSettings.h"
#include "media/probe/OldFilmClip.h"
#include "media/probe/PictureFile.h"

#include <memory>
#include <optional>

namespace {

using namespace ferrowind;
using ferrowind::cli::fail;

int runEffectsVerb(const cli::ParsedOptions& options) {
  QStringList files;
  EffectSettings settings;
  std::optional<quint64> seed;
  const QString clipPath = options.has("--oldfilm") ? options.value("--oldfilm") : OldFilmClip::defaultPath();
  if (options.has("--seed")) {
    const QString value = options.value("--seed");
    bool ok = false;
    // A minus sign or other text that is no whole number clears `ok`. The optional stays empty
    // without --seed, so 0 is a usable seed.
    seed = value.toULongLong(&ok);
    if (!ok) return fail(QStringLiteral("--seed needs a non-negative integer, got \"%1\"").arg(value));
  }
  for (const QString& arg : options.operands) {
    // An '=' marks an operand as a setting, so a picture path cannot hold one. Settings and paths
    // may be mixed; the paths keep their order as IN and OUT.
    if (arg.contains(QLatin1Char('='))) {
      const QString error = applyEffectSetting(settings, arg);
      if (!error.isEmpty()) return fail(error);
    } else {
      files << arg;
    }
  }
  if (files.size() != 2) return fail(QStringLiteral("effects needs IN and OUT"));
  if (settings.FlipVertical && settings.FlipHorizontal)
    return fail(QStringLiteral("FlipVertical and FlipHorizontal cannot both be on"));
  // Checked before any picture is read, so a wrong ending costs no rendering.
  if (!isWritablePictureName(files[1]))
    return fail(QStringLiteral("OUT must end in .bmp or .png: \"%1\"").arg(files[1]));

  Frame24 image;
  QString error;
  if (!readPictureFile(files[0], &image, &error))
    return fail(QStringLiteral("cannot read a picture from \"%1\": %2").arg(files[0], error));

  EffectRenderer renderer;
  // Seeded ahead of the scratch lines and the render, so that what they draw from this generator
  // follows the seed.
  if (seed) renderer.random().seedRepeatable(*seed);
  if (settings.OldFilm != 0) {
    // The clip is opened when the effect is on; otherwise its path goes unchecked. The renderer
    // takes ownership of it.
    auto clip = std::make_unique<OldFilmClip>();
    if (!clip->open(clipPath))
      return fail(QStringLiteral("cannot use the old-film clip: %1").arg(clip->lastError()));
    renderer.setOldFilmClip(std::move(clip));
  }
  // Needs the picture's width, so it has to follow the reading.
  renderer.rebuildScratchLines(settings.OldFilm, image.width());
  renderer.renderInPlace(settings, image.view());
  if (!writePictureFile(files[1], image, &error)) return fail(error);
  return 0;
}

}  // namespace

static ferrowind::cli::VerbRegistration kEffects("effects", &runEffectsVerb);
