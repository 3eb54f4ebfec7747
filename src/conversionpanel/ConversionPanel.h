#pragma once

#include "batch/BatchRunner.h"
#include "media/player/CompletionSound.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"
#include "sources/ItemList.h"

#include <QObject>
#include <functional>
#include <memory>

class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QWidget;

namespace ferrowind {

class EnabledStates;
class TForm_wait;
class TVelButton;

// The main window's conversion controls: Convert and Cancel, the status line,
// the output folder buttons, the completion menu and "Merge into one file".
// The run itself is the BatchRunner's; this class only shows it.
class ConversionPanel : public QObject {
  Q_OBJECT
 public:
  ConversionPanel(QWidget* form, ItemList& items, QLineEdit* outputFolderField, QTimer* closeTimer,
                  TForm_wait& waitWindow);
  ~ConversionPanel() override;

  TVelButton* RUN_Button = nullptr;
  TVelButton* cancel_Button = nullptr;
  QLabel* lblStatus = nullptr;
  TVelButton* VelButton1 = nullptr;  // choose the output folder
  TVelButton* VelButton2 = nullptr;  // open the output folder
  TVelButton* VelButton3 = nullptr;  // the completion menu
  QMenu* PopupMenu_done = nullptr;
  QCheckBox* Join_check = nullptr;

  // What the window supplies: the parameter panel's state for the builder, and
  // what a run start and end do to the rest of the window.
  std::function<void(BuildContext&)> fillContext;
  std::function<void()> repaintList;
  std::function<void()> closeProfileMenu;
  std::function<void()> stopPreview;

  bool mergeSetting() const { return m_merge; }
  int completionAction() const { return m_completionAction; }
  void setCompletionAction(int position);
  const QString& lastOutput() const { return m_runner->state().lastOutput; }
  BatchRunner& runner() { return *m_runner; }
  TFFEncoder& encoder() { return m_encoder; }
  CompletionSound& sound() { return m_sound; }

  void RUN_ButtonClick();
  void cancel_ButtonClick();
  void VelButton1Click();
  void VelButton2Click();
  void VelButton3Click();
  void Join_checkClick();

 signals:
  void completionActionChanged(int position);

 private:
  void runEnded(bool cancelled, const QString& lastOutput);
  void runCompletion(const QString& lastOutput);
  void openOutputFolder(const QString& lastOutput);
  void restoreControls();
  void showRunButton();

  QWidget* m_form;
  TForm_wait& m_waitWindow;
  ItemList& m_items;
  QLineEdit* m_outputFolderField;
  QTimer* m_closeTimer;
  TFFEncoder m_encoder;
  FfmpegEncoderLookup m_lookup;
  std::unique_ptr<BatchRunner> m_runner;
  std::unique_ptr<EnabledStates> m_savedStates;
  CompletionSound m_sound;
  QActionGroup* m_doneGroup = nullptr;
  int m_completionAction = 2;
  bool m_merge = false;
};

}  // namespace ferrowind
