#pragma once

#include "conversion/BatchStatus.h"
#include "conversion/ThreadPriority.h"

#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ferrowind {

class UpdateFlow;

// The options dialog: conversion priority and batch count, the completion
// sound, the automatic update check and, hidden, the completion action. The
// controls hold the live values the rest of the program reads; each change
// is written to Se001.ini at once.
class TForm_option : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 434;
  static constexpr int kHeight = 399;
  static constexpr const char* kSoundFileFilter = "Wave File *.wav (*.wav)";

  // `versionText` gives the running version as the about window shows it.
  explicit TForm_option(std::function<QString()> versionText, QWidget* parent = nullptr);
  ~TForm_option() override;

  QGroupBox* grpPriority = nullptr;
  QRadioButton* priorityButtons[6] = {};
  QGroupBox* GroupBox_batch = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QGroupBox* GroupBox_sound = nullptr;
  QLineEdit* Edit3 = nullptr;
  QPushButton* openfolderbutton = nullptr;
  QCheckBox* Sound_complete = nullptr;
  QGroupBox* GroupBox_update = nullptr;
  QCheckBox* update_check = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QPushButton* Button_now = nullptr;
  // Shown in place of the check's controls when the package manager updates the program.
  QLabel* Label_packageUpdates = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* RESETALL_BUTTON = nullptr;
  QPushButton* OK_BUTTON = nullptr;
  QPushButton* CANCEL_BUTTON = nullptr;

  // The values other parts read.
  ThreadPriority priority() const;
  int batchCountPosition() const;
  bool soundOn() const;
  QString soundFile() const;
  bool automaticCheckOn() const;
  int updateFrequencyPosition() const;
  CompletionAction completionAction() const;

  // Picks the sound file; the file dialog by default, tests put their own.
  std::function<QString()> chooseSoundFile;

  UpdateFlow& updateFlow() { return *m_updateFlow; }

  // Centres on the screen and runs modally.
  int showCentred();

 public slots:
  // Puts the radio check of the completion menu's position on ComboBox1.
  void setCompletionAction(ferrowind::CompletionAction action);
  // The automatic check at start-up: the same as "Check Now".
  void runAutomaticCheck();

 signals:
  void completionActionChosen(ferrowind::CompletionAction action);

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  void reject() override;

  void grpPriorityClick(int position);
  void ComboBox2Change();
  void ComboBox3Change();
  void Edit3Change();
  void openfolderbuttonClick();
  void Sound_completeClick();
  void update_checkClick();
  void ComboBox1Change();
  void RESETALL_BUTTONClick();
  void OK_BUTTONClick();
  void CANCEL_BUTTONClick();
  void Button_nowClick();

 private:
  struct Remembered {
    CompletionAction completionAction = CompletionAction::OpenFolder;
    ThreadPriority priority = ThreadPriority::Normal;
    int updateFrequency = 1;
    QString soundFile;
    bool sound = true;
    bool updateCheck = true;
  };

  void createControls();
  void readSettings();
  void setPriority(ThreadPriority priority);

  QButtonGroup* m_priorityGroup = nullptr;
  UpdateFlow* m_updateFlow = nullptr;
  Remembered m_remembered;
  bool m_reading = false;
  // A system installation is updated by its package manager, never by the check.
  bool m_packageUpdates = false;
};

// Sound file default: Complete.wav among the program's data.
QString defaultSoundFile();

}  // namespace ferrowind
