// DVD titles through the batch runner, as the Convert button and the command
// line run them: loaded from real DVD structures, converted, read back.
#include "support/TypedJob.h"
#include "support/CoreApp.h"
#include "support/SampleDisc.h"

#include "media/batch/BatchRunner.h"
#include "media/dvdload/DvdTitleLoader.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "media/dvd/DVDPlugIn.h"
#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DvdTitleStream.h"
#include "media/transcode/EncoderLibav.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"
#include "profiles/FormatCatalogue.h"
#include "support/TestMedia.h"

#include "support/ShippedCatalogue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

using testcatalogue::shippedCatalogue;
using testcatalogue::profileByName;

// What ffprobe says of the first audio stream: "channels,language".
QString audioStreamSummary(const QString& file) {
  // Asks for bare CSV without a section name, so a stereo German track reads "2,deu" once the line
  // end is trimmed.
  QString out;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                    "stream=channels:stream_tags=language", "-of", "csv=p=0", file},
                        &out);
  return out.trimmed();
}

// load() fills the item list from a disc and run() converts what is checked in it, in that order,
// since run() also needs the profile that load() looked up.
class DvdBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testapp::coreApplication();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
    // One plug-in object serves the whole process, while load() is called on it again for each
    // test. The fixture keeps a plain pointer and does not own it.
    static DVDPlugIn plugIn;
    ASSERT_TRUE(plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data")));
    m_plugIn = &plugIn;
  }

  void load(const QString& source) {
    DvdLoadSetup setup;
    setup.source = source;
    m_profile = profileByName("MP4 Video (*.mp4)");
    ASSERT_GE(m_profile, 0);
    setup.profile = &shippedCatalogue()[size_t(m_profile)];
    setup.profileIndex = m_profile;
    // The titles are enumerated first because describeTitles takes the count and reads the plug-in
    // that did the enumerating.
    const int count = m_plugIn->enumTitles(source);
    ASSERT_GT(count, 0);
    DvdLoadResult result = loadDvdTitles(describeTitles(*m_plugIn, count), setup, {});
    // The items move into the fixture's list, which owns them from then on.
    for (auto& item : result.items) m_items.add(std::move(item));
  }

  struct Run {
    QStringList messages, failures, outputs;
    bool ended = false;
  };

  Run run(bool merge = false) {
    Run record;
    BatchRunner runner(m_items, m_encoder, m_lookup);
    QEventLoop loop;
    QObject::connect(&runner, &BatchRunner::message, [&](const QString& t) { record.messages << t; });
    QObject::connect(&runner, &BatchRunner::taskFailed, [&](const QString& t) { record.failures << t; });
    QObject::connect(&runner, &BatchRunner::taskFinished, [&](int, const QString& o) { record.outputs << o; });
    QObject::connect(&runner, &BatchRunner::runEnded, [&](bool, const QString&) {
      record.ended = true;
      loop.quit();
    });
    BuildContext context;
    context.OutputFolder = m_dir.filePath("out");
    context.Merge = merge;
    context.Processors = 2;
    // Reads the profile by the index load() set. Before that it is -1, which is no valid index.
    context.Norm = shippedCatalogue()[size_t(m_profile)].Norm;
    RunSettings settings;
    settings.batchCountPosition = 2;
    if (runner.start(context, settings) == 0) return record;
    // After 180 s the loop gives up and ended stays false, so a hang shows as a failed assertion.
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    loop.exec();
    return record;
  }

  // Converts one input as one task and returns the total its progress named.
  int64_t totalOfOneRun(const QString& input, const KnownInput& known, const QString& output) {
    // Goes to the encoder directly, without a runner. Emptying the task list makes the new task
    // number 0, which the AddTask check and SetOutput rely on.
    m_encoder.ClearTasks();
    if (m_encoder.AddTask(testjob::inputOf(input, {}, parseDvdInputText(input, nullptr)), known) != 0) return -1;
    if (m_encoder.SetOutput(0, testjob::outputOf(output, " -c:v libx264 -preset ultrafast -c:a aac")) < 0) return -1;
    int64_t total = -1;
    QEventLoop loop;
    // Each report overwrites the total, so the last one counts; with no report at all the result
    // is -1.
    const auto progress = QObject::connect(&m_encoder, &TFFEncoder::OnProgress,
                                           [&](const ProgressInfo& info) { total = info.TotalMicros; });
    const auto end = QObject::connect(&m_encoder, &TFFEncoder::runEnded, [&] { loop.quit(); });
    m_encoder.StartTask(1);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // The encoder outlives this call and is used again, while the lambdas refer to locals. Left
    // connected, the next run would write through dead references.
    QObject::disconnect(progress);
    QObject::disconnect(end);
    return total;
  }

  static double secondsOf(const QString& file) {
    TFFDecoder decoder;
    // A file that can't be opened gives -1, which fails the length checks of the callers.
    if (!decoder.open(file)) return -1;
    return double(decoder.facts().durationMicros) / 1e6;
  }

  QTemporaryDir m_dir;
  DVDPlugIn* m_plugIn = nullptr;
  int m_profile = -1;
  ItemList m_items;
  TFFEncoder m_encoder;
  FfmpegEncoderLookup m_lookup;
};

TEST_F(DvdBatchTest, SecondAudioTrackAndSubtitleReachTheOutput) {
  REQUIRE_SAMPLE_DISC(disc);
  load(disc->iso);
  ASSERT_EQ(m_items.count(), 3);
  TDVDItem& title = *m_items.at(0);
  EXPECT_TRUE(title.Checked);
  chooseAudio(title, 2);     // "de", 5.1: delivered as stereo
  chooseSubtitle(title, 1);  // "en"
  // Just the first title is checked after loading, so one output is expected although the disc
  // lists three.
  const Run record = run();
  ASSERT_TRUE(record.ended);
  EXPECT_TRUE(record.messages.isEmpty()) << record.messages.join('\n').toStdString();
  EXPECT_TRUE(record.failures.isEmpty()) << record.failures.join('\n').toStdString();
  ASSERT_EQ(record.outputs.size(), 1);
  // The choices travel in the address itself: the second audio track is AudioID 129, the first
  // subtitle SubtitleID 32, and AudioChannels=2 asks for stereo from the six-channel track.
  EXPECT_EQ(title.SourcePath, "opendvd:" + disc->iso +
                                  "|Title=1,FromChapter=1,ToChapter=4,AudioID=129,SubtitleID=32,AudioChannels=2,"
                                  "Deinterlace=0");
  EXPECT_EQ(audioStreamSummary(record.outputs[0]), "2,deu");
  EXPECT_NEAR(secondsOf(record.outputs[0]), 4.0, 0.3);
}

TEST_F(DvdBatchTest, TitleFailingInChapterOneConvertsFromChapterTwo) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  // The damage is done to a copy, because other tests read the same sample disc.
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  ASSERT_TRUE(dvdfixture::moveCellPastEnd(copy + "/VIDEO_TS/VTS_01_0.IFO", 1));
  load(copy);
  ASSERT_GE(m_items.count(), 1);
  const Run record = run();
  ASSERT_TRUE(record.ended);
  EXPECT_TRUE(record.failures.isEmpty()) << record.failures.join('\n').toStdString();
  ASSERT_EQ(record.outputs.size(), 1);
  // The runner has rewritten the address to begin at chapter 2, the first that can be read.
  EXPECT_TRUE(m_items.at(0)->SourcePath.contains("|Title=1,FromChapter=2,ToChapter=4,"))
      << m_items.at(0)->SourcePath.toStdString();
  const double seconds = secondsOf(record.outputs[0]);
  // The undamaged title lasts 4 s. Less than 3.7 s shows that chapter 1 is missing, more than 2 s
  // that the other chapters are there.
  EXPECT_GT(seconds, 2.0);
  EXPECT_LT(seconds, 3.7);
  EXPECT_EQ(audioStreamSummary(record.outputs[0]), "2,eng");
}

TEST_F(DvdBatchTest, TitlesMergeIntoOneFile) {
  REQUIRE_SAMPLE_DISC(disc);
  load(disc->folder);
  ASSERT_EQ(m_items.count(), 3);
  // Loading left this title unchecked, and an unchecked title would not join the merge.
  m_items.at(1)->Checked = true;  // titles 1 (4 s) and 2 (2 s, 16:9)
  const Run record = run(true);
  ASSERT_TRUE(record.ended);
  EXPECT_TRUE(record.messages.isEmpty()) << record.messages.join('\n').toStdString();
  EXPECT_TRUE(record.failures.isEmpty()) << record.failures.join('\n').toStdString();
  ASSERT_EQ(record.outputs.size(), 1);
  // 4 s and 2 s make 6 s, with 0.4 s of tolerance.
  EXPECT_NEAR(secondsOf(record.outputs[0]), 6.0, 0.4);
}

}  // namespace

// The runner's own open of a title is the last: what the prober found of the
// input that opened goes to the transcoder with the identity of the disc, and
// a disc that changed since is opened again.
TEST_F(DvdBatchTest, TheTitleThatOpenedIsHandedToTheTranscoderWithTheDiscsIdentity) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  const QString source = copy + "/";
  // An image is identified by its own file. A folder goes by its VIDEO_TS.IFO, whether the path
  // names the disc folder or VIDEO_TS inside it, and a folder that isn't there has no identity.
  EXPECT_EQ(dvdSourceIdentity(disc->iso), fileIdentityOf(disc->iso));
  EXPECT_EQ(dvdSourceIdentity(source), fileIdentityOf(copy + "/VIDEO_TS/VIDEO_TS.IFO"));
  EXPECT_EQ(dvdSourceIdentity(copy + "/VIDEO_TS"), fileIdentityOf(copy + "/VIDEO_TS/VIDEO_TS.IFO"));
  EXPECT_FALSE(dvdSourceIdentity(dir.path() + "/none/").has_value());

  load(source);
  ASSERT_EQ(m_items.count(), 3);
  TDVDItem& title = *m_items.at(0);
  // Another track than the one probed on loading, so the load's facts can't be reused and the
  // title has to be opened.
  chooseAudio(title, 2);
  const std::optional<OpenedTitle> opened = openTitleInput(title);
  ASSERT_TRUE(opened && opened->known);
  EXPECT_FALSE(opened->fromLoad) << "the load probed another audio stream";
  const std::optional<KnownInput>& known = opened->known;
  EXPECT_EQ(known->identity, fileIdentityOf(copy + "/VIDEO_TS/VIDEO_TS.IFO"));
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(title.SourcePath));
  EXPECT_EQ(known->facts, sourceFactsOf(decoder.facts()));
  // Six is the count on the disc. The stereo delivered to the output is a matter of conversion and
  // must not leak into the source's facts.
  EXPECT_EQ(known->facts.channels, 6) << "the chosen stream's own channels";

  // Handed facts with another length show in the task's total: the title was
  // not opened again. Once the disc changed, it is.
  KnownInput handed = *known;
  // A marker that can't come from the disc, whose title lasts 4 s. A total of exactly 1500000
  // proves that the handed facts were used.
  handed.facts.durationMicros = 1500000;
  EXPECT_EQ(totalOfOneRun(title.SourcePath, handed, m_dir.filePath("out/handed.mp4")), 1500000);
  QFile ifo(copy + "/VIDEO_TS/VIDEO_TS.IFO");
  ASSERT_TRUE(ifo.open(QIODevice::ReadWrite));
  // Moving the modification time 60 s ahead changes the file's identity but not its content, so
  // the title still opens.
  ASSERT_TRUE(ifo.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  ifo.close();
  // The identity handed over no longer matches, so the false 1.5 s is dropped and the real 4 s is
  // measured again.
  EXPECT_NEAR(double(totalOfOneRun(title.SourcePath, handed, m_dir.filePath("out/reopened.mp4"))), 4e6, 3e5);
}

TEST_F(DvdBatchTest, ATitleJustLoadedIsNotOpenedAgainUntilItsAudioOrItsDiscChanges) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  load(copy + "/");
  ASSERT_EQ(m_items.count(), 3);
  TDVDItem& title = *m_items.at(0);

  // The subtitle drawn is the worker's business: the load's facts still hold.
  chooseSubtitle(title, 2);
  std::optional<OpenedTitle> opened = openTitleInput(title);
  ASSERT_TRUE(opened && opened->known);
  EXPECT_TRUE(opened->fromLoad);
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(title.SourcePath));
  EXPECT_EQ(opened->known->facts, sourceFactsOf(decoder.facts()));

  // Another audio stream has facts of its own.
  chooseAudio(title, 2);
  opened = openTitleInput(title);
  ASSERT_TRUE(opened && opened->known);
  EXPECT_FALSE(opened->fromLoad);
  EXPECT_EQ(opened->known->facts.channels, 6);

  // A disc that changed since is opened again.
  chooseAudio(title, 1);
  QFile ifo(copy + "/VIDEO_TS/VIDEO_TS.IFO");
  ASSERT_TRUE(ifo.open(QIODevice::ReadWrite));
  ASSERT_TRUE(ifo.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  ifo.close();
  opened = openTitleInput(title);
  ASSERT_TRUE(opened && opened->known);
  EXPECT_FALSE(opened->fromLoad);
}
