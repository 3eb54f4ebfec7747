/*
 * Builds small DVD-Video discs for tests, each as a folder and an ISO image. Synthetic clips are
 * encoded by ffmpeg, given subtitles by spumux, authored by dvdauthor and packed by genisoimage,
 * and each step reads the files the step before left in one work folder. One disc follows a list
 * of title specs; a more complex one also has the tables in its IFO files edited as bytes between
 * authoring and packing. Both are cached under a lock file, with a "complete" marker written last,
 * so a half-built folder is made anew. The remaining helpers copy a disc folder or damage a cell's
 * addresses.
 */
#include "support/DvdFixture.h"

#include "support/TestMedia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <functional>

namespace dvdfixture {
namespace {

// Raise when the recipe changes, so that cached discs are made anew.
constexpr int kRecipeVersion = 1;

// A null errorText drops the message, so callers can pass their own pointer on unchecked.
void setError(QString* errorText, const QString& text) {
  if (errorText) *errorText = text;
}

// Runs a tool with optional stdin/stdout files and extra environment.
bool runTool(const QString& program, const QStringList& args, QString* errorText,
             const QString& inputFile = {}, const QString& outputFile = {},
             const QStringList& environment = {}) {
  QProcess process;
  if (!inputFile.isEmpty()) process.setStandardInputFile(inputFile);
  if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
  if (!environment.isEmpty()) {
    // setProcessEnvironment replaces the whole environment, so the system's entries (PATH among
    // them) are the starting point.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Splits at the first '=' only: "VIDEO_FORMAT=PAL" gives the name VIDEO_FORMAT and the value
    // PAL, and a value may itself hold '='.
    for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
  }
  process.start(program, args);
  if (!process.waitForStarted(10000)) {
    setError(errorText, program + " could not be started");
    return false;
  }
  // The exit code means something only after a normal exit, so a crash is checked for first. A
  // tool still running after two minutes counts as failed too.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    // Only the last 2000 characters are kept, since tools tend to name the cause at the end of
    // their output.
    setError(errorText, program + " failed: " + QString::fromUtf8(process.readAllStandardError()).right(2000));
    return false;
  }
  return true;
}

// Encodes a test picture and one sine tone per audio track into a DVD program stream. Input 0 is
// the picture and input i + 1 is audio track i; the maps and the per-stream options below rely on
// that order.
bool makeTitleClip(const QString& path, const TitleSpec& title, QString* errorText) {
  const bool pal = title.system == TvSystem::Pal;
  const QString seconds = QString::number(title.seconds);
  QStringList args{"-f", "lavfi", "-i",
                   QString("testsrc=size=720x%1:rate=%2:duration=%3")
                       .arg(pal ? 576 : 480).arg(pal ? "25" : "30000/1001", seconds)};
  // Each track gets its own pitch (440, 550, 660 Hz and so on), so that tracks can be told apart.
  for (std::size_t i = 0; i < title.audio.size(); ++i)
    args += {"-f", "lavfi", "-i", QString("sine=frequency=%1:duration=%2").arg(440 + 110 * int(i)).arg(seconds)};
  args += {"-map", "0:v"};
  // Without explicit maps ffmpeg would pick a single audio stream and drop the others.
  for (std::size_t i = 0; i < title.audio.size(); ++i) args += {"-map", QString("%1:a").arg(i + 1)};
  // The target preset sets codecs, picture size and multiplexing for the TV system; the options
  // after it override single values and so must follow it.
  args += {"-target", pal ? "pal-dvd" : "ntsc-dvd", "-b:v", "800k", "-g", "12",
           "-aspect", title.wide ? "16:9" : "4:3"};
  for (std::size_t i = 0; i < title.audio.size(); ++i) {
    const AudioSpec& audio = title.audio[i];
    const QString n = QString::number(i);
    // The stream number in "-c:a:0" or "-b:a:1" limits an option to one track, so a stereo and a
    // 5.1 track can sit in the same clip.
    args += {"-c:a:" + n, audio.codec == AudioCodec::Ac3 ? "ac3" : "mp2", "-ac:a:" + n,
             QString::number(audio.channels), "-b:a:" + n, audio.channels > 2 ? "384k" : "192k"};
  }
  if (title.audio.empty()) args += "-an";
  args += {"-t", seconds, path};
  QString ffmpegError;
  if (!testmedia::runFfmpeg(args, &ffmpegError)) {
    setError(errorText, "ffmpeg failed: " + ffmpegError);
    return false;
  }
  return true;
}

// Adds one subpicture stream per language: a white box shown from 0.5 s to 1.5 s.
bool addSubtitles(const QString& workDir, QString& clipPath, const TitleSpec& title, QString* errorText) {
  // clipPath stays as it is here, so the caller goes on with the plain clip.
  if (title.subtitleLanguages.isEmpty()) return true;
  const QString png = workDir + "/subtitle.png";
  // The picture is made once per work folder and shared by all its titles.
  if (!QFileInfo::exists(png)) {
    QString ffmpegError;
    if (!testmedia::runFfmpeg({"-f", "lavfi", "-i", "color=c=white:s=160x32", "-frames:v", "1", png}, &ffmpegError)) {
      setError(errorText, "ffmpeg failed: " + ffmpegError);
      return false;
    }
  }
  const QString xml = workDir + "/subtitle.xml";
  testmedia::writeFile(xml, QString("<subpictures><stream><spu start=\"00:00:00.50\" end=\"00:00:01.50\" "
                                    "image=\"%1\" xoffset=\"100\" yoffset=\"400\"/></stream></subpictures>\n")
                                .arg(png).toUtf8());
  // spumux adds one stream per run, so each run reads the output of the one before: title1.mpg
  // becomes title1.mpg.sub0.mpg, then title1.mpg.sub0.mpg.sub1.mpg. clipPath ends up naming the
  // file that holds all the streams.
  for (int s = 0; s < title.subtitleLanguages.size(); ++s) {
    const QString next = clipPath + QString(".sub%1.mpg").arg(s);
    const QStringList environment{title.system == TvSystem::Pal ? "VIDEO_FORMAT=PAL" : "VIDEO_FORMAT=NTSC"};
    if (!runTool("spumux", {"-s", QString::number(s), xml}, errorText, clipPath, next, environment)) return false;
    clipPath = next;
  }
  return true;
}

// Writes one title set with one program chain per title, so title k of the disc is the only title
// of set k. clips must run parallel to titles.
QString authorXml(const QString& dvdFolder, const std::vector<TitleSpec>& titles, const QStringList& clips) {
  QString xml = QString("<dvdauthor dest=\"%1\">\n <vmgm/>\n").arg(dvdFolder);
  for (std::size_t k = 0; k < titles.size(); ++k) {
    const TitleSpec& title = titles[k];
    xml += " <titleset>\n  <titles>\n";
    xml += QString("   <video format=\"%1\" aspect=\"%2\"/>\n")
               .arg(title.system == TvSystem::Pal ? "pal" : "ntsc", title.wide ? "16:9" : "4:3");
    // The elements are matched to the clip's streams by position, so they must come in the order
    // the tracks were encoded. A track without a language gets a bare element, which leaves its
    // language unset on the disc.
    for (const AudioSpec& audio : title.audio)
      xml += audio.language.isEmpty() ? QString("   <audio/>\n") : QString("   <audio lang=\"%1\"/>\n").arg(audio.language);
    for (const QString& language : title.subtitleLanguages)
      xml += QString("   <subpicture lang=\"%1\"/>\n").arg(language);
    xml += QString("   <pgc><vob file=\"%1\" chapters=\"%2\"/></pgc>\n").arg(clips[int(k)], title.chapters);
    xml += "  </titles>\n </titleset>\n";
  }
  return xml + "</dvdauthor>\n";
}

// Names the cache folder after the content of sampleTitles(), so editing a title there leads to a
// new folder by itself. Encoder options, subtitle timing and the disc label are not hashed; a
// change to those needs a higher kRecipeVersion.
QString recipeKey() {
  QByteArray text = QByteArray::number(kRecipeVersion);
  for (const TitleSpec& title : sampleTitles()) {
    text += QString("|%1,%2,%3,%4,%5").arg(title.seconds).arg(int(title.system)).arg(title.wide)
                .arg(title.subtitleLanguages.join('+'), title.chapters).toUtf8();
    for (const AudioSpec& audio : title.audio)
      text += QString(";%1,%2,%3").arg(int(audio.codec)).arg(audio.channels).arg(audio.language).toUtf8();
  }
  return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(12));
}

}  // namespace

// Three titles that differ in length, picture shape, sound, subtitles and chapters; fields not set
// here keep the defaults of TitleSpec. Chapters are start times in seconds, so "0,1,2,3" cuts the
// four second title into four chapters.
std::vector<TitleSpec> sampleTitles() {
  TitleSpec first;
  first.seconds = 4;
  first.audio = {{AudioCodec::Ac3, 2, "en"}, {AudioCodec::Ac3, 6, "de"}};
  first.subtitleLanguages = {"en", "fr"};
  first.chapters = "0,1,2,3";

  TitleSpec second;
  second.seconds = 2;
  second.wide = true;
  second.audio = {{AudioCodec::Ac3, 2, "fr"}};
  second.chapters = "0,1";

  TitleSpec third;
  third.seconds = 3;
  third.system = TvSystem::Ntsc;
  // The empty language is deliberate input: it takes the bare audio element path in authorXml().
  third.audio = {{AudioCodec::Mp2, 2, ""}};
  return {first, second, third};
}

// Leaves "dvd" and "dvd.iso" in workDir, names that cachedSampleDvd() relies on. out is filled
// only once everything has succeeded.
bool makeDvd(const QString& workDir, const std::vector<TitleSpec>& titles, const QString& label,
             DvdPaths& out, QString* errorText) {
  if (!QDir().mkpath(workDir)) {
    setError(errorText, "cannot create " + workDir);
    return false;
  }
  QStringList clips;
  for (std::size_t k = 0; k < titles.size(); ++k) {
    QString clip = QString("%1/title%2.mpg").arg(workDir).arg(k + 1);
    // addSubtitles() may change clip to another file, so the path is stored only afterwards.
    if (!makeTitleClip(clip, titles[k], errorText) || !addSubtitles(workDir, clip, titles[k], errorText)) return false;
    clips += clip;
  }
  const QString dvdFolder = workDir + "/dvd";
  const QString xmlPath = workDir + "/dvd.xml";
  testmedia::writeFile(xmlPath, authorXml(dvdFolder, titles, clips).toUtf8());
  // Each title set states its own format in the XML; the variable gives dvdauthor a default for
  // the parts of the disc that state none.
  if (!runTool("dvdauthor", {"-x", xmlPath}, errorText, {}, {}, {"VIDEO_FORMAT=PAL"})) return false;
  QDir().mkpath(dvdFolder + "/AUDIO_TS");
  const QString iso = workDir + "/dvd.iso";
  if (!runTool("genisoimage", {"-quiet", "-dvd-video", "-V", label, "-o", iso, dvdFolder}, errorText)) return false;
  // By now the clips' data is in the disc's VOB files, so they only take up space.
  for (const QString& clip : clips) QFile::remove(clip);
  out.folder = dvdFolder;
  out.iso = iso;
  return true;
}

// One 24 second title with chapters at 0 and 12 seconds. The disc is built in a temporary folder
// and only the image is copied out, which has to happen before work goes out of scope and deletes
// the folder.
QString longTitleImage() {
  return testmedia::fixtureFile("long-title-24s.iso", [](const QString& path) {
    QTemporaryDir work;
    TitleSpec spec;
    spec.seconds = 24;
    spec.audio = {AudioSpec{AudioCodec::Ac3, 2, "en"}};
    spec.chapters = "0,12";
    DvdPaths paths;
    return work.isValid() && makeDvd(work.path(), {spec}, "LONG_TITLE", paths) && QFile::copy(paths.iso, path);
  });
}

// Returns the cached sample disc, building it on first use. The lock is held until the function
// returns, so of several test processes one builds while the others wait and then find the marker.
bool cachedSampleDvd(const QString& cacheRoot, DvdPaths& out, QString* errorText) {
  const QString folder = cacheRoot + "/sample-" + recipeKey();
  QDir().mkpath(cacheRoot);
  QLockFile lock(cacheRoot + "/sample.lock");
  // Zero turns off the age limit (30 seconds by default) after which another process may take the
  // lock over; a build can last longer than that.
  lock.setStaleLockTime(0);
  if (!lock.lock()) {
    setError(errorText, "cannot lock " + cacheRoot);
    return false;
  }
  const QString done = folder + "/complete";
  if (QFileInfo::exists(done)) {
    out.folder = folder + "/dvd";
    out.iso = folder + "/dvd.iso";
    return true;
  }
  // Without the marker, anything here is left from a build that did not finish, and its files
  // could get in the way of the new one.
  QDir(folder).removeRecursively();
  if (!makeDvd(folder, sampleTitles(), "FERROWIND_SAMPLE", out, errorText)) return false;
  // The marker must come last: its presence is the only thing the check above looks at.
  return testmedia::writeFile(done, "1");
}

namespace {

// This number alone names the cache folder of the complex disc, whose recipe is not hashed. Raise
// it with any change to makeComplexDvd() or its helpers, or old discs stay in use.
constexpr int kComplexRecipeVersion = 3;

// Reads size bytes, at most 4, with the highest first: 01 02 gives 258. Bounds are the caller's
// concern.
uint32_t readBigEndian(const QByteArray& bytes, qsizetype at, int size) {
  uint32_t value = 0;
  // The cast to uint8_t matters: a char of 0x80 or more may be negative and would set all the
  // higher bits of the result.
  for (int i = 0; i < size; ++i) value = (value << 8) | uint8_t(bytes[at + i]);
  return value;
}

// Overwrites exactly four bytes, filling from the last one backwards: 0x00F00000 is stored as 00
// F0 00 00.
void writeBigEndian(QByteArray& bytes, qsizetype at, uint32_t value) {
  for (int i = 3; i >= 0; --i) {
    bytes[at + i] = char(value & 0xff);
    value >>= 8;
  }
}


// A clip with the running time stamp, NTSC at 30000/1001.
bool makeStampedClip(const QString& path, double seconds, bool pal, bool wide, const QList<std::pair<QString, int>>& audio,
                     QString* errorText) {
  const int height = pal ? 576 : 480;
  const QString rate = pal ? "25" : "30000/1001";
  // A white bar moves 50 pixels per second along a black band near the bottom, so its left edge
  // divided by 50 is the time: x = 300 means 6 s. It stays fully inside the 720 pixels until 14.2
  // s, which limits useful clip lengths. The colour source never ends, so shortest=1 stops the
  // overlay with the test picture.
  const QString band = QString("[0:v]drawbox=x=0:y=%1:w=720:h=36:color=black:t=fill[band];"
                               "color=c=white:s=10x36:r=%2[bar];[band][bar]overlay=x=50*t:y=%1:shortest=1")
                           .arg(height - 40).arg(rate);
  // The backslash keeps the colon inside the pts expression from ending the drawtext option.
  const QString clock = ",drawtext=text='%{pts\\:hms}':fontsize=40:x=20:y=20:fontcolor=white:box=1:boxcolor=black";
  for (const QString& stamp : {band + clock, band}) {  // drawtext needs a font; the bar alone still stamps the time
    QStringList args{"-f", "lavfi", "-i",
                     QString("testsrc=size=720x%1:rate=%2:duration=%3").arg(height).arg(rate).arg(seconds)};
    for (int i = 0; i < audio.size(); ++i)
      args += {"-f", "lavfi", "-i", QString("sine=frequency=%1:duration=%2").arg(440 + 110 * i).arg(seconds)};
    args += {"-filter_complex", stamp + "[v]", "-map", "[v]"};
    for (int i = 0; i < audio.size(); ++i) args += {"-map", QString("%1:a").arg(i + 1)};
    // Groups of 12 pictures at 25 fps or 15 at 29.97 fps put a key picture about every half
    // second.
    args += {"-target", pal ? "pal-dvd" : "ntsc-dvd", "-b:v", "1500k", "-g", pal ? "12" : "15", "-aspect",
             wide ? "16:9" : "4:3"};
    for (int i = 0; i < audio.size(); ++i) {
      const QString n = QString::number(i);
      args += {"-c:a:" + n, "ac3", "-ac:a:" + n, QString::number(audio[i].second), "-b:a:" + n, "192k"};
    }
    if (audio.isEmpty()) args += "-an";
    args += {"-t", QString::number(seconds), path};
    if (testmedia::runFfmpeg(args, errorText)) return true;
  }
  return false;
}

// One subtitle: its start and end as "hh:mm:ss.cc", the position of the picture's top left corner,
// and whether it is marked as forced.
struct SubEntry {
  QString start, end;
  int x = 0, y = 0;
  bool forced = false;
};

// Adds a single subtitle stream with freely timed entries. On success the old clip is deleted and
// clip names the new file, so callers must go on with clip and not with the path they first had;
// on failure clip is unchanged.
bool addSubpicture(const QString& workDir, QString& clip, int stream, const QList<SubEntry>& entries, bool pal,
                   QString* errorText) {
  const QString png = workDir + "/yellow.png";
  if (!QFileInfo::exists(png) &&
      !testmedia::runFfmpeg({"-f", "lavfi", "-i", "color=c=yellow:s=200x40", "-frames:v", "1", png}, errorText)) {
    return false;
  }
  QString xml = "<subpictures><stream>";
  for (const SubEntry& entry : entries) {
    xml += QString("<spu start=\"%1\" end=\"%2\" image=\"%3\" xoffset=\"%4\" yoffset=\"%5\"%6/>")
               .arg(entry.start, entry.end, png).arg(entry.x).arg(entry.y)
               .arg(entry.forced ? " force=\"yes\"" : "");
  }
  xml += "</stream></subpictures>\n";
  const QString xmlPath = QString("%1/sub%2.xml").arg(workDir).arg(stream);
  testmedia::writeFile(xmlPath, xml.toUtf8());
  const QString next = clip + QString(".s%1.mpg").arg(stream);
  if (!runTool("spumux", {"-s", QString::number(stream), xmlPath}, errorText, clip, next,
               {pal ? "VIDEO_FORMAT=PAL" : "VIDEO_FORMAT=NTSC"})) {
    return false;
  }
  QFile::remove(clip);
  clip = next;
  return true;
}

// The byte offset of program chain `pgcNumber` (from 1) of a title set's IFO.
qsizetype chainOffset(const QByteArray& bytes, int pgcNumber) {
  constexpr qsizetype kBlock = 2048;
  // The header gives the table's position in 2048-byte sectors, hence the multiplication.
  const qsizetype chains = qsizetype(readBigEndian(bytes, 0xCC, 4)) * kBlock;  // VTS_PGCIT
  // After an 8-byte table header come 8 bytes per chain, the last four being the chain's offset
  // from the table's start. For chain 2 that offset is read at chains + 20. An entry beyond the
  // end of the file gives -1; the offset found is left for the caller to check.
  if (chains + 8 + 8 * pgcNumber > bytes.size()) return -1;
  return chains + readBigEndian(bytes, chains + 8 + 8 * (pgcNumber - 1) + 4, 4);
}

// Both numbers count from 1.
struct CellRef {
  int pgc;
  int cell;
};

// Makes the cells of chain `pgcNumber` play the given cells instead (their
// playback and position entries copied), as a play all or a repeat does.
bool replayCells(QByteArray& bytes, int pgcNumber, const QList<CellRef>& cells) {
  struct Entry {
    QByteArray playback, position;
  };
  // All entries are copied out before any is written, because a chain may take cells from itself.
  // With cells 3, 1, 1 of its own, writing the first at once would destroy cell 1 before it is
  // read.
  QList<Entry> entries;
  for (const CellRef& ref : cells) {
    const qsizetype chain = chainOffset(bytes, ref.pgc);
    if (chain < 0 || chain + 0xEC > bytes.size()) return false;
    // The chain holds two-byte offsets, relative to its own start, to the playback table (at 0xE8,
    // 24 bytes per cell) and the position table (at 0xEA, 4 bytes per cell).
    const qsizetype playback = chain + readBigEndian(bytes, chain + 0xE8, 2) + qsizetype(ref.cell - 1) * 24;
    const qsizetype position = chain + readBigEndian(bytes, chain + 0xEA, 2) + qsizetype(ref.cell - 1) * 4;
    entries.append({bytes.mid(playback, 24), bytes.mid(position, 4)});
  }
  const qsizetype chain = chainOffset(bytes, pgcNumber);
  // Entries are replaced in place and the tables cannot grow, so the chain must already have as
  // many cells as it is to play.
  if (chain < 0 || uint8_t(bytes[chain + 3]) != cells.size()) return false;  // the chain's cell count
  const qsizetype playback = chain + readBigEndian(bytes, chain + 0xE8, 2);
  const qsizetype position = chain + readBigEndian(bytes, chain + 0xEA, 2);
  for (int i = 0; i < entries.size(); ++i) {
    bytes.replace(playback + i * 24, 24, entries[i].playback);
    bytes.replace(position + i * 4, 4, entries[i].position);
  }
  return true;
}

// Applies the edit to the IFO and to its BUP copy, which must stay identical because readers fall
// back on the copy. The edit therefore runs twice, on separate bytes, and must do the same each
// time. It must also keep the size, since the file is not truncated.
bool editTitleSet(const QString& ifoPath, const std::function<bool(QByteArray&)>& edit) {
  QString backup = ifoPath;
  backup.replace(backup.size() - 3, 3, QStringLiteral("BUP"));
  for (const QString& path : {ifoPath, backup}) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    if (!edit(bytes)) return false;
    // readAll() left the position at the end, where a write would append.
    file.seek(0);
    if (file.write(bytes) != bytes.size()) return false;
  }
  return true;
}

// Makes a disc of ten titles in two sets. Set 1 holds titles 1 (12 seconds, two sounds, two
// subtitle streams) and 2. Set 2 holds titles 3 to 10 as its chains 1 to 8: three episodes, all
// episodes in a row, episode 2 again, three parts, a half second clip and a title with angles. The
// edits below address chains by these numbers, so inserting a title means adjusting them.
bool makeComplexDvd(const QString& workDir, DvdPaths& out, QString* errorText) {
  const QString mainClip = workDir + "/main.mpg";
  const QString extraClip = workDir + "/extra.mpg";
  const QList<std::pair<QString, int>> twoSounds{{"en", 2}, {"de", 6}};
  // Follows the clip through the subtitle runs, which delete the file they read; mainClip no
  // longer exists afterwards.
  QString main = mainClip;
  if (!makeStampedClip(mainClip, 12, true, false, twoSounds, errorText) ||
      !addSubpicture(workDir, main, 0,
                     {{"00:00:01.00", "00:00:02.00", 100, 400, true}, {"00:00:03.00", "00:00:04.00", 100, 300, false}},
                     true, errorText) ||
      !addSubpicture(workDir, main, 1, {{"00:00:01.00", "00:00:02.00", 400, 100, false}}, true, errorText) ||
      !makeStampedClip(extraClip, 2, true, false, {{"en", 2}}, errorText)) {
    return false;
  }
  QStringList episodes;
  for (int k = 1; k <= 3; ++k) {
    episodes << QString("%1/episode%2.mpg").arg(workDir).arg(k);
    if (!makeStampedClip(episodes.last(), 2, false, true, {{"en", 2}}, errorText)) return false;
  }
  QStringList parts;
  for (int k = 1; k <= 3; ++k) {
    parts << QString("%1/part%2.mpg").arg(workDir).arg(k);
    if (!makeStampedClip(parts.last(), 1, false, true, {{"en", 2}}, errorText)) return false;
  }
  const QString shortClip = workDir + "/short.mpg";
  if (!makeStampedClip(shortClip, 0.5, false, true, {{"en", 2}}, errorText)) return false;

  const QString dvdFolder = workDir + "/COMPLEX_FOLDER";
  auto vobs = [](const QStringList& files) {
    QString xml;
    for (const QString& file : files) xml += QString("<vob file=\"%1\"/>").arg(file);
    return xml;
  };
  QString xml = QString("<dvdauthor dest=\"%1\">\n <vmgm/>\n").arg(dvdFolder);
  xml += " <titleset><titles><video format=\"pal\" aspect=\"4:3\"/><audio lang=\"en\"/><audio lang=\"de\"/>"
         "<subpicture lang=\"en\"/><subpicture lang=\"fr\"/>\n";
  xml += QString("  <pgc><vob file=\"%1\" chapters=\"0,1,2,3,4,5,6,7,8,9,10,11\"/></pgc>\n").arg(main);
  xml += QString("  <pgc>%1</pgc>\n </titles></titleset>\n").arg(vobs({extraClip}));
  xml += " <titleset><titles><video format=\"ntsc\" aspect=\"16:9\"/><audio lang=\"en\"/>\n";
  for (const QString& episode : episodes) xml += QString("  <pgc>%1</pgc>\n").arg(vobs({episode}));
  // This chain and the next are authored with their own copies of the episodes, only to get the
  // right number of cells; the edit below redirects them to the cells of chains 1 to 3.
  xml += QString("  <pgc>%1</pgc>\n").arg(vobs(episodes));
  xml += QString("  <pgc>%1</pgc>\n").arg(vobs({episodes[1]}));
  xml += QString("  <pgc>%1</pgc>\n").arg(vobs(parts));
  xml += QString("  <pgc>%1</pgc>\n").arg(vobs({shortClip}));
  // One chapter of three cells, the last two made an angle block below.
  xml += QString("  <pgc><vob file=\"%1\"/><vob file=\"%2\"><cell chapter=\"0\" program=\"0\"/></vob>"
                 "<vob file=\"%3\"><cell chapter=\"0\" program=\"0\"/></vob></pgc>\n")
             .arg(parts[0], parts[1], parts[2]);
  xml += " </titles></titleset>\n</dvdauthor>\n";
  const QString xmlPath = workDir + "/dvd.xml";
  testmedia::writeFile(xmlPath, xml.toUtf8());
  if (!runTool("dvdauthor", {"-x", xmlPath}, errorText, {}, {}, {"VIDEO_FORMAT=PAL"})) return false;
  // dvdauthor cannot make a chain play the cells of others: edit them in.
  const bool edited = editTitleSet(dvdFolder + "/VIDEO_TS/VTS_02_0.IFO", [](QByteArray& bytes) {
    // Chain 4 plays the three episodes' own cells and chain 5 that of episode 2, so titles share
    // cells. Chain 6 plays its third part and then its first part twice, leaving the second out.
    return replayCells(bytes, 4, {{1, 1}, {2, 1}, {3, 1}}) && replayCells(bytes, 5, {{2, 1}}) &&
           replayCells(bytes, 6, {{6, 3}, {6, 1}, {6, 1}});
  });
  // Title 10: cells 2 and 3 are the two angles of one block.
  const bool angles = edited && editTitleSet(dvdFolder + "/VIDEO_TS/VTS_02_0.IFO", [](QByteArray& bytes) {
    const qsizetype chain = chainOffset(bytes, 8);
    if (chain < 0 || uint8_t(bytes[chain + 3]) != 3) return false;
    const qsizetype cells = chain + readBigEndian(bytes, chain + 0xE8, 2);
    // In a cell's first byte the top two bits give its place in a block (1 first, 3 last) and the
    // next two the kind of block (1 for angles). With the low four bits kept, a byte of 0x02
    // becomes 0x52 for the first cell and 0xD2 for the last.
    constexpr int kAngleBlock = 1 << 4, kFirstCell = 1 << 6, kLastCell = 3 << 6;
    bytes[cells + 24] = char((uint8_t(bytes[cells + 24]) & 0x0F) | kAngleBlock | kFirstCell);
    bytes[cells + 48] = char((uint8_t(bytes[cells + 48]) & 0x0F) | kAngleBlock | kLastCell);
    return true;
  }) && editTitleSet(dvdFolder + "/VIDEO_TS/VIDEO_TS.IFO", [](QByteArray& bytes) {
    const qsizetype titles = qsizetype(readBigEndian(bytes, 0xC4, 4)) * 2048;  // TT_SRPT
    // Title entries are 12 bytes long after an 8-byte header, so title 10 starts at 116 and its
    // angle count is at 117. The count of 10 is checked so that a changed title list fails here
    // and does not get the wrong entry edited.
    if (titles + 8 + 12 * 10 > bytes.size() || readBigEndian(bytes, titles, 2) != 10) return false;
    bytes[titles + 8 + 12 * 9 + 1] = 2;  // title 10's number of angles
    return true;
  });
  // angles is also false when the first edit failed, so this one check covers all three.
  if (!angles) {
    setError(errorText, "the program chains of the complex disc could not be edited");
    return false;
  }
  QDir().mkpath(dvdFolder + "/AUDIO_TS");
  const QString iso = workDir + "/complex.iso";
  if (!runTool("genisoimage", {"-quiet", "-dvd-video", "-V", "PAL_COMPLEX", "-o", iso, dvdFolder}, errorText)) {
    return false;
  }
  // The list names main, not mainClip, because that is the file left after the subtitle runs.
  for (const QString& clip : QStringList{main, extraClip, shortClip} + episodes + parts) QFile::remove(clip);
  out.folder = dvdFolder;
  out.iso = iso;
  return true;
}

}  // namespace

// Works like cachedSampleDvd(), but with a lock file of its own, so building one disc does not
// hold up users of the other.
bool cachedComplexDvd(const QString& cacheRoot, DvdPaths& out, QString* errorText) {
  const QString folder = cacheRoot + QString("/complex-%1").arg(kComplexRecipeVersion);
  QDir().mkpath(cacheRoot);
  QLockFile lock(cacheRoot + "/complex.lock");
  lock.setStaleLockTime(0);
  if (!lock.lock()) {
    setError(errorText, "cannot lock " + cacheRoot);
    return false;
  }
  if (QFileInfo::exists(folder + "/complete")) {
    // These two names must match the ones makeComplexDvd() writes.
    out.folder = folder + "/COMPLEX_FOLDER";
    out.iso = folder + "/complex.iso";
    return true;
  }
  QDir(folder).removeRecursively();
  // Unlike makeDvd(), makeComplexDvd() expects its work folder to exist.
  QDir().mkpath(folder);
  if (!makeComplexDvd(folder, out, errorText)) return false;
  return testmedia::writeFile(folder + "/complete", "1");
}

// Copies a folder with everything below it. QFile::copy() does not overwrite, so a file already
// present at the target makes the copy fail, possibly halfway.
bool copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  if (!QDir().mkpath(to)) return false;
  while (it.hasNext()) {
    const QString path = it.next();
    // The rest of the path keeps its leading slash: from "/a/dvd" to "/b", "/a/dvd/VIDEO_TS"
    // becomes "/b/VIDEO_TS". So from must be given without a trailing slash.
    const QString target = to + path.mid(from.size());
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

namespace {

bool patchCell(const QString& path, int cellNumber) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = file.readAll();
  constexpr qsizetype kBlock = 2048;
  const qsizetype chains = qsizetype(readBigEndian(bytes, 0xCC, 4)) * kBlock;  // VTS_PGCIT
  if (chains + 16 > bytes.size()) return false;
  const qsizetype chain = chains + readBigEndian(bytes, chains + 8 + 4, 4);  // first program chain
  if (chain + 0xEA > bytes.size()) return false;
  const qsizetype cells = chain + readBigEndian(bytes, chain + 0xE8, 2);
  const qsizetype cell = cells + qsizetype(cellNumber - 1) * 24;
  if (cell + 24 > bytes.size()) return false;
  constexpr uint32_t kFarBlock = 0x00F00000;
  writeBigEndian(bytes, cell + 8, kFarBlock);       // first sector
  writeBigEndian(bytes, cell + 12, 0);              // first ILVU end
  writeBigEndian(bytes, cell + 16, kFarBlock + 8);  // last VOBU start
  writeBigEndian(bytes, cell + 20, kFarBlock + 9);  // last sector
  file.seek(0);
  return file.write(bytes) == bytes.size();
}

}  // namespace

bool moveCellPastEnd(const QString& ifoPath, int cellNumber) {
  QString backup = ifoPath;
  backup.replace(backup.size() - 3, 3, QStringLiteral("BUP"));
  return patchCell(ifoPath, cellNumber) && (!QFileInfo::exists(backup) || patchCell(backup, cellNumber));
}

}  // namespace dvdfixture
