#pragma once

#include "profiles/ParameterValues.h"
#include "sources/ItemList.h"

#include <QObject>

#include <vector>

class QCheckBox;
class QComboBox;
class QWidget;

namespace ferrowind {

// The output parameter controls in the lower part of the expanded main
// window. The controls are children of the main window itself; every change
// the user makes is written into every item at once.
class ParameterPanel : public QObject {
  Q_OBJECT
 public:
  ParameterPanel(QWidget* form, ItemList& items);

  QComboBox* Video_size1 = nullptr;
  QComboBox* Video_Encoder = nullptr;
  QComboBox* video_quality1 = nullptr;
  QCheckBox* VBR_CHECK = nullptr;
  QComboBox* Vbr_value = nullptr;
  QComboBox* Video_FrameRate = nullptr;
  QComboBox* AspectRatio = nullptr;
  QComboBox* Channels = nullptr;
  QComboBox* Audio_Encoder = nullptr;
  QComboBox* audio_quality1 = nullptr;
  QComboBox* Audio_SampleRate = nullptr;
  QComboBox* Audio_Volume = nullptr;
  QComboBox* Norm = nullptr;

  // Fills the combos from a profile's lists and an item's values (its aspect
  // and volume too) without writing anything back to the items.
  void fill(const TFormat& profile, TDVDItem& item);
  // Writes what the controls show into the rows from `firstRow` on, so that
  // rows added to a list convert with what the panel shows.
  void applyTo(int firstRow);
  // The choices no profile fills (aspect, volume, norm, VBR) back at their
  // start: the list was emptied, and the next rows start afresh.
  void resetChoices();
  // The choices a recorded batch ran with (VBR, norm, sound encoder), shown
  // without writing anything to the items.
  void showRunChoices(bool vbrChecked, int vbrValue, int norm, int audioEncoderPosition);
  bool filling() const { return m_filling; }

  // What the controls show now.
  PanelTexts texts() const;

  // Disabled while the list is empty.
  void setControlsEnabled(bool enabled);
  std::vector<QWidget*> controls() const;

  // Change of any of the eleven combos.
  void Video_size1Change();
  void VBR_CHECKClick();

 signals:
  // A control changed, also while the panel fills: converting becomes possible.
  void changed();
  // The items took the controls' values.
  void itemsChanged();

 private:
  QComboBox* addCombo(QWidget* form, const char* name, const QRect& place);
  void addLabel(QWidget* form, const QString& text, const QRect& place);
  void selectVolume(int volume);

  ItemList& m_items;
  bool m_filling = false;
};

}  // namespace ferrowind
