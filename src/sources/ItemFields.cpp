/*
 * Builds one table that pairs field names of an item with member pointers, so that other code can
 * walk or look up the fields without listing them itself. The table is made on the first call of
 * itemFields() and not changed afterwards. itemFieldNamed() searches that same table, so both hand
 * out entries that live as long as the program's static data.
 */
#include "sources/ItemFields.h"

#include <vector>

namespace ferrowind {
namespace {

// The name and the pointer come from the same token, so they cannot drift apart; renaming a member
// therefore also renames its JSON key.
#define ITEM_FIELD(name) ItemField{#name, &TDVDItem::name}

std::vector<ItemField> listItemFields() {
  std::vector<ItemField> fields{
      ITEM_FIELD(TitleInfo),        ITEM_FIELD(FromChapter),       ITEM_FIELD(ToChapter),
      ITEM_FIELD(AudioId),          ITEM_FIELD(SubtitleId),        ITEM_FIELD(AudioChannels),
      ITEM_FIELD(Deinterlace),      ITEM_FIELD(TitleNumber),       ITEM_FIELD(DurationText),
      ITEM_FIELD(OutputBaseName),   ITEM_FIELD(Checked),           ITEM_FIELD(AudioTrackChoice),
      ITEM_FIELD(SubtitleChoice),   ITEM_FIELD(Angle),             ITEM_FIELD(ForcedSubtitlesOnly),
      ITEM_FIELD(Thumbnail),        ITEM_FIELD(SourcePath),
      ITEM_FIELD(FileSizeText),     ITEM_FIELD(ProfileName),       ITEM_FIELD(EstimatedSizeText),
      ITEM_FIELD(StatusText),       ITEM_FIELD(OutputFileName),    ITEM_FIELD(DurationMicros),
      ITEM_FIELD(ProfileIndex),     ITEM_FIELD(SourceWidth),       ITEM_FIELD(SourceHeight),
      ITEM_FIELD(Extension),        ITEM_FIELD(OutputWidth),       ITEM_FIELD(OutputHeight),
      ITEM_FIELD(AspectText),       ITEM_FIELD(ProgressPercent),   ITEM_FIELD(PositionMicros),
      ITEM_FIELD(TotalMicros),      ITEM_FIELD(ElapsedMicros),     ITEM_FIELD(ProgressText),
      ITEM_FIELD(SourceExtension),  ITEM_FIELD(SourceBitrate),     ITEM_FIELD(SourceFrameRate),
      ITEM_FIELD(SourceSampleRate), ITEM_FIELD(SourceAudioBitrate), ITEM_FIELD(SourceChannels),
      ITEM_FIELD(SourceAspectText), ITEM_FIELD(SourceAudioCodec),  ITEM_FIELD(SourceVideoCodec),
      ITEM_FIELD(VideoBitrate),     ITEM_FIELD(FrameRate),         ITEM_FIELD(SampleRate),
      ITEM_FIELD(AudioBitrate),     ITEM_FIELD(ChannelCount),      ITEM_FIELD(AudioEncoder),
      ITEM_FIELD(VideoEncoder),     ITEM_FIELD(Volume),            ITEM_FIELD(HasEffects),
  };
  // The effect values carry pointers into EffectValues, not TDVDItem. That variant alternative is
  // what makes visitItemField go through item.Effects.
  for (const EffectValueInfo& effect : kEffectValues) fields.push_back(ItemField{effect.name, effect.field});
  // These follow in a second list because the effect values belong between HasEffects and
  // FlipVertical in record order.
  fields.insert(fields.end(), {
      ITEM_FIELD(FlipVertical),   ITEM_FIELD(FlipHorizontal),
      ITEM_FIELD(TrimStart),      ITEM_FIELD(TrimEnd),         ITEM_FIELD(CropEnabled),
      ITEM_FIELD(CropSavedLeft),  ITEM_FIELD(CropSavedRight),  ITEM_FIELD(CropSavedTop),
      ITEM_FIELD(CropSavedBottom), ITEM_FIELD(CropViewLeft),   ITEM_FIELD(CropViewRight),
      ITEM_FIELD(CropViewTop),    ITEM_FIELD(CropViewBottom),  ITEM_FIELD(CropScaleX),
      ITEM_FIELD(CropScaleY),     ITEM_FIELD(CropLeft),        ITEM_FIELD(CropRight),
      ITEM_FIELD(CropTop),        ITEM_FIELD(CropBottom),
      ITEM_FIELD(AudioTracks),    ITEM_FIELD(SubtitleTracks),  ITEM_FIELD(BurnSubtitle),
      ITEM_FIELD(ChaptersOff),
  });
  return fields;
}

#undef ITEM_FIELD

}  // namespace

std::span<const ItemField> itemFields() {
  // Being static, the vector outlives the call, so the returned span and pointers to its entries
  // do not dangle. Its initialisation runs once even when threads make the first call together.
  static const std::vector<ItemField> fields = listItemFields();
  return fields;
}

const ItemField* itemFieldNamed(QStringView name) {
  for (const ItemField& field : itemFields()) {
    // The comparison is exact and case-sensitive: "Angle" finds its field, "angle" gives null.
    if (name == QLatin1String(field.name)) return &field;
  }
  return nullptr;
}

}  // namespace ferrowind
