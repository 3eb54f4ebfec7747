#include "EditorFixture.h"

#include "media/addvideo/AddVideoFiles.h"
#include "media/batch/BatchRunner.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"
#include "sources/ItemJson.h"
#include "support/ShippedCatalogue.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ferrowind;
using editortest::EditorTest;

namespace {

Frame24 chainOf(const Frame24& working, const EffectSettings& settings) {
  Frame24 copy = working;
  EffectRenderer renderer;
  renderer.renderInPlace(settings, copy.view());
  return copy;
}

// Mean difference per channel of a shown picture and a converted one, whose
// picture is the shown one fitted between bars.
double meanDifference(const Frame24& a, const Frame24& b) {
  const PictureRect fitted = pictureRectInPane(a.width(), a.height(), b.width(), b.height());
  const QImage bView(b.bits(), b.width(), b.height(), b.stride(), QImage::Format_BGR888);
  const QImage scaled = bView.copy(fitted.left, fitted.top, fitted.width(), fitted.height())
                            .scaled(a.width(), a.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_BGR888);
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* p = a.row(y);
    const uint8_t* q = scaled.constScanLine(y);
    for (int x = 0; x < a.width() * 3; ++x) sum += std::abs(int(p[x]) - int(q[x]));
  }
  return sum / (double(a.width()) * a.height() * 3);
}

Frame24 pictureAt(const QString& file, int64_t micros) {
  TFFDecoder decoder;
  if (!decoder.open(file) || !decoder.seek(micros) || !decoder.decodeNextPicture()) return {};
  Frame24 picture(decoder.pictureWidth(), decoder.pictureHeight());
  if (!decoder.copyPicture(picture.view())) return {};
  return picture;
}

class FlipTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
    // The test pattern is lopsided, so a mirrored picture differs from it.
    for (const char* name : {"first.mp4", "second.mp4"}) {
      ASSERT_TRUE(testmedia::makeClip(m_dir.filePath(name), 2, 320, 240, 25, false));
    }
    const AddFilesResult added =
        addVideoFiles(m_items, {m_dir.filePath("first.mp4"), m_dir.filePath("second.mp4")},
                      testcatalogue::shippedCatalogue(), testcatalogue::profileByName("MP4 Video (*.mp4)"));
    ASSERT_EQ(m_items.count(), 2);
    for (const auto& item : m_items) item->Checked = true;
    m_items.setCurrentRow(0);
  }

  // Converts the checked rows and returns the written files by row.
  QStringList convert() {
    TFFEncoder encoder;
    FfmpegEncoderLookup lookup;
    BatchRunner runner(m_items, encoder, lookup);
    QSignalSpy ended(&runner, &BatchRunner::runEnded);
    BuildContext context;
    context.OutputFolder = m_dir.filePath("out");
    context.Processors = 2;
    if (runner.start(context, RunSettings()) == 0) return {};
    if (!ended.wait(120000)) return {};
    QStringList written;
    for (const auto& item : m_items) written << item->WrittenFile;
    return written;
  }

  QTemporaryDir m_dir;
};

// The flips are the item's: each item shows its own, its JSON holds them, and
// its conversion is what the edited pane showed (cropped, then flipped), with
// the hook before or after the scale.
TEST_F(FlipTest, EachItemShowsAndConvertsItsOwnFlip) {
  ASSERT_NO_FATAL_FAILURE(open());
  QTest::mouseClick(m_form->SpeedButton2, Qt::LeftButton);
  EffectSettings mirrored;
  mirrored.FlipHorizontal = true;
  EXPECT_TRUE(m_items.at(0)->FlipHorizontal);
  EXPECT_EQ(m_form->editedFrame(), chainOf(m_form->workingFrame(), mirrored));
  // A crop off the left only: the conversion crops, then flips, as shown.
  QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  m_form->crop().NEdit1->setValue(100);
  EXPECT_EQ(m_form->editedFrame(), chainOf(cropFrame(m_form->workingFrame(), m_form->shownCrop()), mirrored));
  const Frame24 shownFirst = m_form->editedFrame();

  // The other item shows its own flips: none.
  QWidget* strip = m_form->bsSkinScrollBox2->paintBox();
  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(80, 20));
  ASSERT_EQ(m_items.currentRow(), 1);
  EXPECT_FALSE(m_form->SpeedButton2->isChecked());
  EXPECT_FALSE(m_form->SpeedButton1->isChecked());
  EXPECT_EQ(m_form->editedFrame(), m_form->workingFrame());
  const Frame24 shownSecond = m_form->editedFrame();
  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(10, 20));
  EXPECT_TRUE(m_form->SpeedButton2->isChecked());
  // Pressing the other toggle lets this one up, on the item too.
  QTest::mouseClick(m_form->SpeedButton1, Qt::LeftButton);
  EXPECT_TRUE(m_items.at(0)->FlipVertical);
  EXPECT_FALSE(m_items.at(0)->FlipHorizontal);
  QTest::mouseClick(m_form->SpeedButton2, Qt::LeftButton);
  m_form->VelButton1->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->isVisible(); }, 5000));

  const QJsonObject json = itemToJson(*m_items.at(0));
  EXPECT_TRUE(json["FlipHorizontal"].toBool());
  EXPECT_FALSE(json["FlipVertical"].toBool());
  EXPECT_FALSE(itemToJson(*m_items.at(1))["FlipHorizontal"].toBool());

  // The output keeps the source's size (the hook after the scale), and a
  // larger one (the hook before it).
  for (const int outputWidth : {320, 640}) {
    SCOPED_TRACE(outputWidth);
    for (const auto& item : m_items) {
      item->OutputWidth = outputWidth;
      item->OutputHeight = outputWidth * 3 / 4;
    }
    const QStringList written = convert();
    ASSERT_EQ(written.size(), 2);
    const Frame24 convertedFirst = pictureAt(written[0], 200000);
    const Frame24 convertedSecond = pictureAt(written[1], 200000);
    ASSERT_FALSE(convertedFirst.isEmpty());
    ASSERT_FALSE(convertedSecond.isEmpty());
    EXPECT_EQ(convertedFirst.width(), outputWidth);
    // What was shown, up to the encoder's loss; far from the other look.
    EXPECT_LT(meanDifference(shownFirst, convertedFirst), 8.0);
    EXPECT_GT(meanDifference(shownSecond, convertedFirst), 20.0);
    EXPECT_LT(meanDifference(shownSecond, convertedSecond), 8.0);
    for (const QString& file : written) QFile::remove(file);
  }
}

}  // namespace
