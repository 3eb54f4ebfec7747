/*
 * Opens one file with a decoder and turns what it learns into a new list item, or into a reason
 * why the file is left out. `probeFileItem` runs its refusals first, in the order open, picture,
 * length, and builds the item after the last of them, so a skipped result has no half-filled item.
 * The one decoder carries its position through the call: the picture test moves it into the film
 * and `grabPicture` reads on from there for the thumbnail. Profile values go in before the source
 * facts, which therefore win wherever both write a field.
 */
#include "media/addvideo/FileItemProbe.h"

#include "media/addvideo/SoundPicture.h"

#include "common/FileIdentity.h"
#include "media/probe/SourceFactsOf.h"
#include "media/probe/TFFDecoder.h"
#include "mediatext/MediaInfoText.h"
#include "sources/SourceRowValues.h"
#include "profiles/ProfileApply.h"
#include "effects/Resample.h"

#include <vector>

namespace ferrowind {

namespace {

constexpr int64_t kThumbnailSeekMicros = 100000;

// The next picture as a 24-bit copy, through a 32-bit picture as the prober
// hands it over. Empty when there is none.
Frame24 grabPicture(TFFDecoder& decoder) {
  // The caller has already decoded one picture to test the file, so this asks for the one after
  // it. The answer is not tested here: a missing size or a refused copy leads to the empty frame.
  decoder.decodeNextPicture();
  const int width = decoder.pictureWidth();
  const int height = decoder.pictureHeight();
  if (width <= 0 || height <= 0) return Frame24();
  // Widened to size_t before multiplying, so that the byte count is not worked out in int. At four
  // bytes a pixel, 1920 x 1080 needs 8294400 bytes.
  std::vector<uint8_t> bgrx(size_t(width) * size_t(height) * 4);
  const BitmapView view{bgrx.data(), width, height, width * 4, 4};
  if (!decoder.copyPicture(view)) return Frame24();
  return Frame24::copyOf(view);
}

}  // namespace

QString fileSkipText(FileSkip reason) {
  switch (reason) {
    case FileSkip::Duplicate: return QStringLiteral("already in the list");
    case FileSkip::CannotOpen: return QStringLiteral("cannot be opened");
    case FileSkip::NoPicture: return QStringLiteral("no picture can be decoded");
    case FileSkip::StillPicture: return QStringLiteral("a still picture, not a video");
    case FileSkip::NoLength: return QStringLiteral("sound without a length");
    case FileSkip::None: break;
  }
  // Reached for `None`, which has nothing to tell. With no default label in the switch, a compiler
  // can warn when a new reason lacks its text.
  return QString();
}

FileProbeResult probeFileItem(const QString& path, const TFormat* profile, int profileIndex,
                              int itemsBefore, Thumbnail thumbnail) {
  FileProbeResult result;
  // Taken before reading, so that a change made while the file is read makes
  // the record stale rather than wrong.
  const std::optional<FileIdentity> identity = fileIdentityOf(path);
  TFFDecoder decoder;
  if (!decoder.open(path)) {
    result.skipped = FileSkip::CannotOpen;
    result.detail = decoder.lastError();
    return result;
  }
  const MediaFacts& facts = decoder.facts();
  // A file with sound and no picture stream is a sound source: it converts
  // through the profiles as sound alone.
  const bool soundOnly = facts.videoStreamIndex < 0 && facts.audioStreamIndex >= 0;
  // The seek must come before the decode, so that the picture tested lies at the thumbnail's
  // place. Sound alone skips both, having no picture to find.
  if (!soundOnly && (!decoder.seek(kThumbnailSeekMicros) || !decoder.decodeNextPicture())) {
    result.skipped = FileSkip::NoPicture;
    return result;
  }
  if (soundOnly ? facts.durationMicros <= 0 : isStillPictureLength(facts.durationMicros)) {
    result.skipped = soundOnly ? FileSkip::NoLength : FileSkip::StillPicture;
    return result;
  }

  auto item = std::make_unique<TDVDItem>();
  item->SourcePath = path;
  // Without an identity there is nothing to compare the file with later, so the facts are not
  // recorded and `SourceProbe` stays empty.
  if (identity) item->SourceProbe = KnownInput{*identity, sourceFactsOf(facts)};
  item->Checked = true;
  item->DurationMicros = facts.durationMicros;
  item->DurationText = fileDurationText(facts.durationMicros);
  item->FileSizeText = formatFileSizeText(facts.fileSizeBytes).toUpper();
  if (thumbnail == Thumbnail::Make) {
    item->Thumbnail = soundOnly ? soundPicture(kFileThumbnailWidth, kFileThumbnailHeight)
                                : fitOnBlack(grabPicture(decoder), kFileThumbnailWidth, kFileThumbnailHeight,
                                             ResampleFilter::Bell);
  }
  if (profile) applyProfileToNewItem(*item, *profile, profileIndex);
  // The upright size: a picture stored turned is shown and converted upright.
  item->SourceWidth = facts.width;
  item->SourceHeight = facts.height;
  item->SourcePicture = StoredPicture{facts.rotationDegrees, facts.bitDepth, facts.colorTransfer};
  item->TitleInfo.VideoWidth = facts.width;
  item->TitleInfo.VideoHeight = facts.height;
  item->TitleInfo.AspectCode = 999;
  item->Volume = -1;
  item->ProgressPercent = 0;
  item->SubtitleChoice = 0;
  item->TrimStart = 0;
  // A start of 0 and an end equal to the duration is how `takeSourceFacts` recognises an untrimmed
  // row.
  item->TrimEnd = item->DurationMicros;
  // The helper's name and the factor go together: a result of 1500 kbit/s is stored as 1500000.
  item->SourceBitrate = sourceBitrateKbps(facts.bitRate, facts.videoBitRate) * 1000;
  item->SourceVideoCodec = facts.videoCodec.toLower();
  item->SourceAudioCodec = facts.audioCodec.toLower();
  item->SourceFrameRate = facts.frameRate;
  item->SourceSampleRate = facts.sampleRate;
  item->SourceAudioBitrate = facts.audioBitRate;
  item->SourceChannels = facts.channels;
  item->SourceAspectText = sourceAspectText(facts.displayAspect, item->SourceWidth, item->SourceHeight);
  item->EstimatedSizeText = estimatedSizeText(*item, SourceKind::File);
  item->StatusText = QStringLiteral("Ready");
  item->OutputBaseName = outputBaseNameFor(path, itemsBefore);
  item->OutputFileName = item->OutputBaseName;
  item->SourceExtension = sourceExtensionOf(path);
  result.item = std::move(item);
  return result;
}

}  // namespace ferrowind
