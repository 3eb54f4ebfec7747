/*
 * Checks the table that adapts a conversion to its container, and the step that applies one row of
 * it. containerRule finds the row by suffix; applyContainerRule combines that row with the facts
 * about the item, changes the working values in place and returns the settings that concern the
 * output file. Both results are printed as one text, so a case also fails when a value it did not
 * mean to touch changes. Rows are found by exact suffix, which makes unique lower-case suffixes a
 * condition for the rest.
 */
#include "conversion/ContainerRules.h"
#include "support/TestMedia.h"

#include <QSet>
#include <gtest/gtest.h>

#include <functional>

using namespace ferrowind;

namespace {

// Lookup is by the exact text, so the caller has to lower the case first: .DVD finds nothing. An
// unknown suffix gets a row whose own suffix is empty, and callers can apply it without testing
// for null.
TEST(ContainerRules, OneRowPerLowerCaseSuffixAndNoneForOthers) {
  QSet<QString> seen;
  for (const ContainerRule& rule : containerRules()) {
    const QString suffix = QString::fromLatin1(rule.suffix);
    SCOPED_TRACE(suffix.toStdString());
    EXPECT_TRUE(suffix.startsWith('.'));
    EXPECT_EQ(suffix, suffix.toLower());
    EXPECT_FALSE(seen.contains(suffix)) << "a second row would never be read";
    seen.insert(suffix);
    // Addresses are compared, so the lookup must hand out the table's own row and not an equal
    // copy or an earlier duplicate.
    EXPECT_EQ(&containerRule(suffix), &rule);
  }
  // Whole names only: a missing or partial extension is no disc format.
  for (const char* other : {"", ".xyz", "dvd", ".dv.", ".DVD", "_pal_dvd.mpg"}) {
    SCOPED_TRACE(other);
    EXPECT_STREQ(containerRule(QString::fromLatin1(other)).suffix, "");
  }
}

// The working values before the container step, as for a 640x480 item asking
// for its own size at 25 fps.
ContainerWork plainWork(const char* suffix) {
  // norm, audioBitRate and the flags keep their defaults, so a value there in a result was set by
  // the rule. mp2 and 48000 Hz make a replaced codec or sample rate visible.
  ContainerWork work;
  work.videoCodec = QStringLiteral("mpeg4");
  work.audioCodec = QStringLiteral("mp2");
  work.channelText = QStringLiteral("2");
  work.sampleRateText = QStringLiteral("48000");
  work.frameRateText = QStringLiteral("25");
  work.scale = work.target = {640, 480};
  work.suffix = QString::fromLatin1(suffix);
  return work;
}

QString frameText(FrameSize size) { return QStringLiteral("%1x%2").arg(size.width).arg(size.height); }

// Every working value in one line, so that a case states all it expects.
QString describe(const ContainerSettings& settings, const ContainerWork& w) {
  // settings.target is the name of a disc format for -target, while w.target, printed further on,
  // is a frame size. The bit rate comes from the working values, though it is listed among the
  // words.
  QStringList words;
  if (!settings.format.isEmpty()) words << "-f " + settings.format;
  if (w.noVideo) words << "-vn";
  if (w.audioBitRate > 0) words << QStringLiteral("-b:a %1").arg(w.audioBitRate);
  if (settings.indexFirst) words << "-movflags +faststart";
  if (!settings.target.isEmpty()) words << "-target " + settings.target;
  // The arg call binds tighter than the plus, so the second text starts again at %1 without
  // disturbing the first.
  return QStringLiteral("[%1] v=%2 a=%3 ac=%4 ar=%5 r=%6 scale=%7 target=%8 norm=%9")
             .arg(words.join('|'), w.videoCodec, w.audioCodec, w.channelText, w.sampleRateText, w.frameRateText,
                  frameText(w.scale), frameText(w.target), frameText(w.norm)) +
         QStringLiteral(" fixed=%1 force=%2 %3").arg(int(w.fixedFrame)).arg(int(w.forceScale)).arg(w.suffix);
}

// Facts are what the rule may just read; the work is what it rewrites. A case can prepare both.
struct RuleCase {
  const char* suffix;
  std::function<void(ContainerFacts&, ContainerWork&)> setUp;
  const char* result;
};

// Norm 1 gives the PAL target and norm 2 the NTSC one; 0 names neither and leaves the frame size
// alone. A disc row clears the frame rate, since -target brings its own. copy survives where an
// encoder would be filled in: .psp keeps video copy, and .mp4 keeps audio copy while its empty
// video becomes libx264. Some rates are replaced just when unsuitable: .flv turns 48000 into 44100
// but leaves 22050, and .ipod fills an empty frame rate but keeps 25, which .psp overwrites.
TEST(ContainerRules, AppliedRowsForATableOfContainers) {
  auto nothing = [](ContainerFacts&, ContainerWork&) {};
  auto norm = [](int position) { return [=](ContainerFacts& f, ContainerWork&) { f.norm = position; }; };
  const RuleCase cases[] = {
      {".avi", nothing,
       "[] v=mpeg4 a=mp2 ac=2 ar=48000 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 force=0 .avi"},
      {".flv", nothing,
       "[] v=mpeg4 a=mp2 ac=2 ar=44100 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 force=0 .flv"},
      {".flv", [](ContainerFacts&, ContainerWork& w) { w.sampleRateText = "22050"; },
       "[] v=mpeg4 a=mp2 ac=2 ar=22050 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 force=0 .flv"},
      {".psp", [](ContainerFacts&, ContainerWork& w) { w.videoCodec = "copy"; },
       "[-f psp|-movflags +faststart] v=copy a=libfaac ac=2 ar=24000 r=15000/1001 scale=320x240 target=320x240 norm=0x0 fixed=0 "
       "force=1 _psp.mp4"},
      {".ipod", nothing,
       "[-movflags +faststart] v=mpeg4 a=libfaac ac=2 ar=48000 r=25 scale=320x240 target=320x240 norm=0x0 fixed=0 "
       "force=1 _ipod.mp4"},
      {".ipod", [](ContainerFacts&, ContainerWork& w) { w.frameRateText.clear(); },
       "[-movflags +faststart] v=mpeg4 a=libfaac ac=2 ar=48000 r=15000/1001 scale=320x240 target=320x240 norm=0x0 "
       "fixed=0 force=1 "
       "_ipod.mp4"},
      {".mp4", [](ContainerFacts&, ContainerWork& w) { w.videoCodec.clear(), w.audioCodec = "copy"; },
       "[-movflags +faststart] v=libx264 a=copy ac=2 ar=48000 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 "
       "force=0 .mp4"},
      {".mov", [](ContainerFacts& f, ContainerWork&) { f.audioEncoderPosition = 1; },
       "[-movflags +faststart] v=mpeg4 a=mp2 ac=2 ar=48000 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 "
       "force=0 .mov"},
      {".mov", nothing,
       "[-movflags +faststart] v=mpeg4 a=libfaac ac=2 ar=48000 r=25 scale=640x480 target=640x480 norm=0x0 "
       "fixed=0 force=0 .mov"},
      // The speech demands are AMR's; other sound keeps its channels at 22.05 kHz or more.
      {".3g2", nothing,
       "[-movflags +faststart] v=mpeg4 a=mp2 ac=2 ar=48000 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 "
       "force=0 .3g2"},
      {".3gp", [](ContainerFacts&, ContainerWork& w) { w.sampleRateText = "8000"; },
       "[-movflags +faststart] v=mpeg4 a=mp2 ac=2 ar=22050 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 "
       "force=0 .3gp"},
      {".3gp", [](ContainerFacts&, ContainerWork& w) { w.audioCodec = "libopencore_amrnb"; },
       "[-b:a 12200|-movflags +faststart] v=mpeg4 a=libopencore_amrnb ac=1 ar=8000 r=25 scale=640x480 "
       "target=640x480 norm=0x0 fixed=0 force=0 .3gp"},
      {".dv", [](ContainerFacts& f, ContainerWork&) { f.outputHeight = 480; },
       "[] v=mpeg4 a=mp2 ac=2 ar=48000 r=30000/1001 scale=640x480 target=640x480 norm=0x0 fixed=0 force=0 .dv"},
      {".dv", [](ContainerFacts& f, ContainerWork&) { f.outputHeight = 576; },
       "[] v=mpeg4 a=mp2 ac=2 ar=48000 r=25 scale=640x480 target=640x480 norm=0x0 fixed=0 force=0 .dv"},
      {".dvd", norm(1),
       "[-target pal-dvd] v=mpeg4 a=ac3 ac=2 ar=48000 r= scale=640x480 target=720x576 norm=720x576 fixed=1 "
       "force=1 .dvd"},
      {".dvd", norm(0),
       "[-target dvd] v=mpeg4 a=ac3 ac=2 ar=48000 r= scale=640x480 target=640x480 norm=0x0 fixed=1 force=1 .dvd"},
      {".vcd", norm(2),
       "[-target ntsc-vcd] v=mpeg4 a=mp2 ac=2 ar=48000 r= scale=640x480 target=352x240 norm=352x240 fixed=1 "
       "force=1 .vcd"},
      {".svcd", norm(1),
       "[-target pal-svcd] v=mpeg4 a=mp2 ac=2 ar=48000 r= scale=640x480 target=480x576 norm=480x576 fixed=1 "
       "force=1 .svcd"},
      {".vob", norm(1),
       "[-target pal-dvd] v=mpeg4 a=ac3 ac=2 ar=48000 r= scale=640x480 target=640x480 norm=720x576 fixed=1 "
       "force=0 .vob"},
      {".vob", [](ContainerFacts& f, ContainerWork&) { f.norm = 2, f.source = {640, 480}; },
       "[-target ntsc-dvd] v=mpeg4 a=ac3 ac=2 ar=48000 r= scale=640x480 target=640x480 norm=720x480 fixed=0 "
       "force=0 .vob"},
  };
  for (const RuleCase& c : cases) {
    ContainerFacts facts;
    facts.aacEncoder = QStringLiteral("libfaac");
    facts.source = {1280, 720};
    facts.outputHeight = 480;
    ContainerWork work = plainWork(c.suffix);
    // The case's changes come after the common facts so that they can replace them, as .dv does
    // with the output height, which decides between 30000/1001 and 25.
    c.setUp(facts, work);
    // The row is looked up before the rule runs, because the rule may rewrite the suffix: .psp
    // ends as _psp.mp4. The failure message uses the case's own suffix for the same reason.
    const ContainerSettings settings = applyContainerRule(containerRule(work.suffix), facts, work);
    EXPECT_EQ(describe(settings, work), QString::fromLatin1(c.result)) << c.suffix;
  }
}

}  // namespace
