#pragma once

#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "controls/TVelImage.h"
#include "editor/CropBandLayer.h"
#include "editor/EffectPagePanel.h"
#include "editor/PicturePane.h"
#include "editor/TForm_EDIT.h"
#include "editor/ThumbnailStripView.h"
#include "media/probe/TFFDecoder.h"
#include "sources/ItemList.h"
#include "sources/TDVDItem.h"
#include "support/PlayerMedia.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace editortest {

// A file item as adding the file makes it, as far as the editor reads it:
// source, length, the whole span kept, a thumbnail.
inline bool addFileItem(ferrowind::ItemList& items, const QString& path) {
  ferrowind::TFFDecoder probe;
  if (path.isEmpty() || !probe.open(path)) return false;
  ferrowind::TDVDItem& item = items.addNew();
  item.SourcePath = path;
  item.DurationMicros = probe.facts().durationMicros;
  item.TrimEnd = item.DurationMicros;
  item.SourceWidth = probe.facts().width;
  item.SourceHeight = probe.facts().height;
  item.Thumbnail = ferrowind::Frame24(50, 38);
  if (probe.decodeNextPicture()) probe.copyPicture(item.Thumbnail.view());
  if (items.currentRow() < 0) items.setCurrentRow(0);
  return true;
}

// Presses a widget at `from`, moves the pointer by `dx`, `dy` in steps and
// releases it. The widget may move under the pointer, as a marker does.
inline void drag(QWidget* widget, const QPoint& from, int dx, int dy = 0, int steps = 4) {
  const QPoint startGlobal = widget->mapToGlobal(from);
  auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, startGlobal, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= steps; ++i) {
    send(QEvent::MouseMove, startGlobal + QPoint(dx * i / steps, dy * i / steps), Qt::NoButton, Qt::LeftButton);
  }
  send(QEvent::MouseButtonRelease, startGlobal + QPoint(dx, dy), Qt::LeftButton, Qt::NoButton);
}

// Waits until what was queued for `target` before this call has run, and what
// that queued in turn: two rounds of a queued marker.
inline bool queueDrained(QObject* target) {
  for (int round = 0; round < 2; ++round) {
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(target, [reached] { *reached = true; }, Qt::QueuedConnection);
    if (!QTest::qWaitFor([&] { return *reached; }, 5000)) return false;
  }
  return true;
}

// The editor on its own items, created as the program creates it.
class EditorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testapp::application(); }

  void SetUp() override {
    m_wait = std::make_unique<ferrowind::TForm_wait>();
    m_form = std::make_unique<ferrowind::TForm_EDIT>(m_items, *m_wait);
    const QString appDir = QStringLiteral(FERROWIND_APP_DIR);
    ASSERT_EQ(m_form->FormCreate(appDir + "/Data", appDir + "/Data/oldfilm.dat"), ferrowind::EditorFailure::None);
  }
  void TearDown() override {
    if (m_form) m_form->close();
    m_form.reset();
    m_wait.reset();
  }

  void add(const QString& clipName) { ASSERT_TRUE(addFileItem(m_items, playermedia::clip(clipName))) << clipName.toStdString(); }

  // Shows the editor and waits until it shows the current item's frame.
  void open() {
    m_form->prepareShowing();
    m_form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->activated() && !m_form->editedFrame().isEmpty(); }, 20000));
  }

  // Shows the editor and waits for its opening to end with a message.
  void openExpectingBox(testapp::BoxAnswerer& answerer) {
    m_form->prepareShowing();
    m_form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.boxes.isEmpty(); }, 20000));
  }

  ferrowind::ItemList m_items;
  std::unique_ptr<ferrowind::TForm_wait> m_wait;
  std::unique_ptr<ferrowind::TForm_EDIT> m_form;
};

}  // namespace editortest
