/*
 * Builds small DVDs for tests, as a folder and as an ISO image, from generated pictures and tones.
 * For each title ffmpeg makes a clip and spumux adds its subtitles; dvdauthor then joins the clips
 * into a disc and genisoimage packs it. The sample disc is kept in a cache that test processes
 * share under a lock. Further helpers copy a disc tree and damage a cell address in it. Failures
 * come back as false, from the building steps with an optional error text.
 */
#include "support/DvdFixture.h"

#include "support/TestMedia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

namespace dvdfixture {
namespace {

// Raise when the recipe changes, so that cached discs are made anew.
constexpr int kRecipeVersion = 1;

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
  // The entries are added to the system environment, since a bare one would take PATH and the like
  // from the tool.
  if (!environment.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Everything after the first '=' is the value, so a value may itself contain '='.
    for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
  }
  process.start(program, args);
  if (!process.waitForStarted(10000)) {
    setError(errorText, program + " could not be started");
    return false;
  }
  // The exit code means nothing after a crash, so the exit status is tested first. After a timeout
  // the destructor of QProcess kills the tool.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    setError(errorText, program + " failed: " + QString::fromUtf8(process.readAllStandardError()).right(2000));
    return false;
  }
  return true;
}

bool makeTitleClip(const QString& path, const TitleSpec& title, QString* errorText) {
  const bool pal = title.system == TvSystem::Pal;
  const QString seconds = QString::number(title.seconds);
  // Input 0 is the picture: 576 lines at 25 fps for PAL, 480 at 30000/1001 for NTSC. The tones
  // follow as inputs 1, 2 and so on, at 440, 550, 660 Hz, so the tracks can be told apart by ear.
  QStringList args{"-f", "lavfi", "-i",
                   QString("testsrc=size=720x%1:rate=%2:duration=%3")
                       .arg(pal ? 576 : 480).arg(pal ? "25" : "30000/1001", seconds)};
  for (std::size_t i = 0; i < title.audio.size(); ++i)
    args += {"-f", "lavfi", "-i", QString("sine=frequency=%1:duration=%2").arg(440 + 110 * int(i)).arg(seconds)};
  // Without explicit maps ffmpeg would take just one audio stream. Tone i is input i + 1 because
  // the picture comes first.
  args += {"-map", "0:v"};
  for (std::size_t i = 0; i < title.audio.size(); ++i) args += {"-map", QString("%1:a").arg(i + 1)};
  args += {"-target", pal ? "pal-dvd" : "ntsc-dvd", "-b:v", "800k", "-g", "12",
           "-aspect", title.wide ? "16:9" : "4:3"};
  for (std::size_t i = 0; i < title.audio.size(); ++i) {
    const AudioSpec& audio = title.audio[i];
    const QString n = QString::number(i);
    // The suffix ":a:n" addresses the n-th audio stream of the output, so codec, channels and rate
    // can differ per track.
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
  if (title.subtitleLanguages.isEmpty()) return true;
  const QString png = workDir + "/subtitle.png";
  // The picture is the same for all titles, so it is made once per work folder.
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
  // Each spumux run adds one stream and writes a new file, which is the input of the next:
  // title1.mpg, title1.mpg.sub0.mpg, title1.mpg.sub0.mpg.sub1.mpg. clipPath ends up naming the
  // last one, and the caller has to use that.
  for (int s = 0; s < title.subtitleLanguages.size(); ++s) {
    const QString next = clipPath + QString(".sub%1.mpg").arg(s);
    const QStringList environment{title.system == TvSystem::Pal ? "VIDEO_FORMAT=PAL" : "VIDEO_FORMAT=NTSC"};
    if (!runTool("spumux", {"-s", QString::number(s), xml}, errorText, clipPath, next, environment)) return false;
    clipPath = next;
  }
  return true;
}

// Each title gets a titleset of its own, because the TV system and the aspect hold for a whole
// titleset. The audio and subpicture lines must keep the order of the streams in the clip, as they
// are matched by position.
QString authorXml(const QString& dvdFolder, const std::vector<TitleSpec>& titles, const QStringList& clips) {
  QString xml = QString("<dvdauthor dest=\"%1\">\n <vmgm/>\n").arg(dvdFolder);
  for (std::size_t k = 0; k < titles.size(); ++k) {
    const TitleSpec& title = titles[k];
    xml += " <titleset>\n  <titles>\n";
    xml += QString("   <video format=\"%1\" aspect=\"%2\"/>\n")
               .arg(title.system == TvSystem::Pal ? "pal" : "ntsc", title.wide ? "16:9" : "4:3");
    for (const AudioSpec& audio : title.audio)
      xml += audio.language.isEmpty() ? QString("   <audio/>\n") : QString("   <audio lang=\"%1\"/>\n").arg(audio.language);
    for (const QString& language : title.subtitleLanguages)
      xml += QString("   <subpicture lang=\"%1\"/>\n").arg(language);
    xml += QString("   <pgc><vob file=\"%1\" chapters=\"%2\"/></pgc>\n").arg(clips[int(k)], title.chapters);
    xml += "  </titles>\n </titleset>\n";
  }
  return xml + "</dvdauthor>\n";
}

// Names the cache folder after the content of the sample titles, so a changed title leads to a new
// disc. Changes to the building code do not alter the text and need a higher kRecipeVersion.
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

// The samples differ on purpose: several tracks and subtitles in the first, wide picture in the
// second, NTSC with MP2 sound and no language in the third. Their order gives the title numbers.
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
  third.audio = {{AudioCodec::Mp2, 2, ""}};
  return {first, second, third};
}

bool makeDvd(const QString& workDir, const std::vector<TitleSpec>& titles, const QString& label,
             DvdPaths& out, QString* errorText) {
  if (!QDir().mkpath(workDir)) {
    setError(errorText, "cannot create " + workDir);
    return false;
  }
  QStringList clips;
  for (std::size_t k = 0; k < titles.size(); ++k) {
    // Not const, as addSubtitles replaces it with the name of the finished clip.
    QString clip = QString("%1/title%2.mpg").arg(workDir).arg(k + 1);
    if (!makeTitleClip(clip, titles[k], errorText) || !addSubtitles(workDir, clip, titles[k], errorText)) return false;
    clips += clip;
  }
  const QString dvdFolder = workDir + "/dvd";
  const QString xmlPath = workDir + "/dvd.xml";
  testmedia::writeFile(xmlPath, authorXml(dvdFolder, titles, clips).toUtf8());
  // The variable gives dvdauthor a default TV system; the titles state their own in the XML.
  if (!runTool("dvdauthor", {"-x", xmlPath}, errorText, {}, {}, {"VIDEO_FORMAT=PAL"})) return false;
  QDir().mkpath(dvdFolder + "/AUDIO_TS");
  const QString iso = workDir + "/dvd.iso";
  if (!runTool("genisoimage", {"-quiet", "-dvd-video", "-V", label, "-o", iso, dvdFolder}, errorText)) return false;
  for (const QString& clip : clips) QFile::remove(clip);
  // The paths are set only after every step has succeeded.
  out.folder = dvdFolder;
  out.iso = iso;
  return true;
}

bool cachedSampleDvd(const QString& cacheRoot, DvdPaths& out, QString* errorText) {
  const QString folder = cacheRoot + "/sample-" + recipeKey();
  QDir().mkpath(cacheRoot);
  QLockFile lock(cacheRoot + "/sample.lock");
  // 0 turns off the age limit, 30 s by default, which a disc build can outlast; another process
  // would then take over the lock in the middle of it.
  lock.setStaleLockTime(0);
  if (!lock.lock()) {
    setError(errorText, "cannot lock " + cacheRoot);
    return false;
  }
  // Written as the last step, so a build that broke off has no marker and is made anew. The lock
  // covers both the test and the build: a waiting process finds the finished disc.
  const QString done = folder + "/complete";
  if (QFileInfo::exists(done)) {
    out.folder = folder + "/dvd";
    out.iso = folder + "/dvd.iso";
    return true;
  }
  // Leftovers must go first, since makeDvd would reuse an old subtitle picture.
  QDir(folder).removeRecursively();
  if (!makeDvd(folder, sampleTitles(), "FERROWIND_SAMPLE", out, errorText)) return false;
  return testmedia::writeFile(done, "1");
}

bool copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  if (!QDir().mkpath(to)) return false;
  while (it.hasNext()) {
    const QString path = it.next();
    // Keeps the part below the source folder with its leading slash: "/a/dvd/VIDEO_TS" copied to
    // "/b" becomes "/b/VIDEO_TS". The source path must therefore not end in a slash.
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

// Reads up to four bytes, highest first, without a bounds check. The cast to uint8_t keeps bytes
// from 0x80 up from being sign-extended.
uint32_t readBigEndian(const QByteArray& bytes, qsizetype at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | uint8_t(bytes[at + i]);
  return value;
}

void writeBigEndian(QByteArray& bytes, qsizetype at, uint32_t value) {
  for (int i = 3; i >= 0; --i) {
    bytes[at + i] = char(value & 0xff);
    value >>= 8;
  }
}

// Follows the offsets in an IFO file to one cell of the first program chain and overwrites its
// addresses. Cells count from 1.
bool patchCell(const QString& path, int cellNumber) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = file.readAll();
  constexpr qsizetype kBlock = 2048;
  // This pointer counts blocks of 2048 bytes; the later offsets are in bytes, relative to the
  // table they stand in.
  const qsizetype chains = qsizetype(readBigEndian(bytes, 0xCC, 4)) * kBlock;  // VTS_PGCIT
  // Must precede the next read, which takes the four bytes up to chains + 16.
  if (chains + 16 > bytes.size()) return false;
  const qsizetype chain = chains + readBigEndian(bytes, chains + 8 + 4, 4);  // first program chain
  if (chain + 0xEA > bytes.size()) return false;
  const qsizetype cells = chain + readBigEndian(bytes, chain + 0xE8, 2);
  // Entries are 24 bytes long, so cell 2 starts 24 bytes into the table.
  const qsizetype cell = cells + qsizetype(cellNumber - 1) * 24;
  if (cell + 24 > bytes.size()) return false;
  // Block 15,728,640, or 30 GiB into the disc, far beyond what a DVD holds.
  constexpr uint32_t kFarBlock = 0x00F00000;
  writeBigEndian(bytes, cell + 8, kFarBlock);       // first sector
  writeBigEndian(bytes, cell + 12, 0);              // first ILVU end
  writeBigEndian(bytes, cell + 16, kFarBlock + 8);  // last VOBU start
  writeBigEndian(bytes, cell + 20, kFarBlock + 9);  // last sector
  // readAll left the position at the end, where write would append a second copy.
  file.seek(0);
  return file.write(bytes) == bytes.size();
}

}  // namespace

// Patches the backup as well, so that a reader falling back to it meets the same bad cell. A
// missing backup is no failure. The path must end in a three-letter extension, which is swapped
// for BUP.
bool moveCellPastEnd(const QString& ifoPath, int cellNumber) {
  QString backup = ifoPath;
  backup.replace(backup.size() - 3, 3, QStringLiteral("BUP"));
  return patchCell(ifoPath, cellNumber) && (!QFileInfo::exists(backup) || patchCell(backup, cellNumber));
}

}  // namespace dvdfixture
