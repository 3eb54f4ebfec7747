/*
 * Turns the two-letter language codes in a DVD title's description into three-letter ones by a
 * binary search in a sorted constant table. For a title item, the audio choice picks a stream, the
 * stream's fixed-size language field becomes a string, and that string goes through the same table
 * lookup. Nothing is kept between calls, and an empty string is the single answer for no sound, a
 * bad index or an unknown code.
 */
#include "dvdtitles/DvdLanguage.h"

#include "sources/TDVDItem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace ferrowind {
namespace {

struct LanguageCode {
  const char* alpha2;
  const char* alpha3;
};

// ISO 639-1 codes in order, each with its ISO 639-2/T code.
constexpr LanguageCode kLanguages[] = {
    {"aa", "aar"}, {"ab", "abk"}, {"ae", "ave"}, {"af", "afr"}, {"ak", "aka"}, {"am", "amh"},
    {"an", "arg"}, {"ar", "ara"}, {"as", "asm"}, {"av", "ava"}, {"ay", "aym"}, {"az", "aze"},
    {"ba", "bak"}, {"be", "bel"}, {"bg", "bul"}, {"bh", "bih"}, {"bi", "bis"}, {"bm", "bam"},
    {"bn", "ben"}, {"bo", "bod"}, {"br", "bre"}, {"bs", "bos"}, {"ca", "cat"}, {"ce", "che"},
    {"ch", "cha"}, {"co", "cos"}, {"cr", "cre"}, {"cs", "ces"}, {"cu", "chu"}, {"cv", "chv"},
    {"cy", "cym"}, {"da", "dan"}, {"de", "deu"}, {"dv", "div"}, {"dz", "dzo"}, {"ee", "ewe"},
    {"el", "ell"}, {"en", "eng"}, {"eo", "epo"}, {"es", "spa"}, {"et", "est"}, {"eu", "eus"},
    {"fa", "fas"}, {"ff", "ful"}, {"fi", "fin"}, {"fj", "fij"}, {"fo", "fao"}, {"fr", "fra"},
    {"fy", "fry"}, {"ga", "gle"}, {"gd", "gla"}, {"gl", "glg"}, {"gn", "grn"}, {"gu", "guj"},
    {"gv", "glv"}, {"ha", "hau"}, {"he", "heb"}, {"hi", "hin"}, {"ho", "hmo"}, {"hr", "hrv"},
    {"ht", "hat"}, {"hu", "hun"}, {"hy", "hye"}, {"hz", "her"}, {"ia", "ina"}, {"id", "ind"},
    {"ie", "ile"}, {"ig", "ibo"}, {"ii", "iii"}, {"ik", "ipk"}, {"io", "ido"}, {"is", "isl"},
    {"it", "ita"}, {"iu", "iku"}, {"ja", "jpn"}, {"jv", "jav"}, {"ka", "kat"}, {"kg", "kon"},
    {"ki", "kik"}, {"kj", "kua"}, {"kk", "kaz"}, {"kl", "kal"}, {"km", "khm"}, {"kn", "kan"},
    {"ko", "kor"}, {"kr", "kau"}, {"ks", "kas"}, {"ku", "kur"}, {"kv", "kom"}, {"kw", "cor"},
    {"ky", "kir"}, {"la", "lat"}, {"lb", "ltz"}, {"lg", "lug"}, {"li", "lim"}, {"ln", "lin"},
    {"lo", "lao"}, {"lt", "lit"}, {"lu", "lub"}, {"lv", "lav"}, {"mg", "mlg"}, {"mh", "mah"},
    {"mi", "mri"}, {"mk", "mkd"}, {"ml", "mal"}, {"mn", "mon"}, {"mr", "mar"}, {"ms", "msa"},
    {"mt", "mlt"}, {"my", "mya"}, {"na", "nau"}, {"nb", "nob"}, {"nd", "nde"}, {"ne", "nep"},
    {"ng", "ndo"}, {"nl", "nld"}, {"nn", "nno"}, {"no", "nor"}, {"nr", "nbl"}, {"nv", "nav"},
    {"ny", "nya"}, {"oc", "oci"}, {"oj", "oji"}, {"om", "orm"}, {"or", "ori"}, {"os", "oss"},
    {"pa", "pan"}, {"pi", "pli"}, {"pl", "pol"}, {"ps", "pus"}, {"pt", "por"}, {"qu", "que"},
    {"rm", "roh"}, {"rn", "run"}, {"ro", "ron"}, {"ru", "rus"}, {"rw", "kin"}, {"sa", "san"},
    {"sc", "srd"}, {"sd", "snd"}, {"se", "sme"}, {"sg", "sag"}, {"si", "sin"}, {"sk", "slk"},
    {"sl", "slv"}, {"sm", "smo"}, {"sn", "sna"}, {"so", "som"}, {"sq", "sqi"}, {"sr", "srp"},
    {"ss", "ssw"}, {"st", "sot"}, {"su", "sun"}, {"sv", "swe"}, {"sw", "swa"}, {"ta", "tam"},
    {"te", "tel"}, {"tg", "tgk"}, {"th", "tha"}, {"ti", "tir"}, {"tk", "tuk"}, {"tl", "tgl"},
    {"tn", "tsn"}, {"to", "ton"}, {"tr", "tur"}, {"ts", "tso"}, {"tt", "tat"}, {"tw", "twi"},
    {"ty", "tah"}, {"ug", "uig"}, {"uk", "ukr"}, {"ur", "urd"}, {"uz", "uzb"}, {"ve", "ven"},
    {"vi", "vie"}, {"vo", "vol"}, {"wa", "wln"}, {"wo", "wol"}, {"xh", "xho"}, {"yi", "yid"},
    {"yo", "yor"}, {"za", "zha"}, {"zh", "zho"}, {"zu", "zul"}
};

}  // namespace

QString iso639Alpha3(const QString& alpha2) {
  // Lower case first, because the table holds lower-case codes and the comparison is by byte: "EN"
  // is found as "en".
  const QByteArray key = alpha2.toLower().toLatin1();
  // Empty text and codes that already have three letters stop here, so "eng" gives an empty result
  // and is not passed through.
  if (key.size() != 2) return {};
  // The search halves the table, so the rows must stay in ascending order of alpha2. A row added
  // out of place could make itself or other codes impossible to find.
  const auto found = std::lower_bound(std::begin(kLanguages), std::end(kLanguages), key,
                                      [](const LanguageCode& code, const QByteArray& wanted) {
                                        return std::strcmp(code.alpha2, wanted.constData()) < 0;
                                      });
  // The search gives the first row not below the key, which may be another language: "xx" lands on
  // "yi", so the codes must be compared again. "zz" lies past the last row, and the end test has
  // to come first because that position can't be read.
  if (found == std::end(kLanguages) || key != found->alpha2) return {};
  return QString::fromLatin1(found->alpha3);
}

QString chosenAudioLanguage(const TDVDItem& item) {
  // Choice 1 is the first stream, so choice 0, no sound, becomes -1 and is refused below.
  const int stream = item.AudioTrackChoice - 1;
  // The stream count is capped at the size of the stream table, so a larger count in the
  // description can't lead to a read past the array.
  if (item.AudioId == 0 || stream < 0 || stream >= std::min(item.TitleInfo.AudioStreamCount, DVD_MAX_AUDIO_STREAMS)) {
    return {};
  }
  // Binding a reference to the whole array keeps its size, so sizeof gives 64 and not the size of
  // a pointer. The length search then stops at 64 characters even if the field has no terminating
  // null.
  const char (&field)[64] = item.TitleInfo.AudioStreams[stream].Language;
  return iso639Alpha3(QString::fromLatin1(field, int(qstrnlen(field, sizeof field))));
}

}  // namespace ferrowind
