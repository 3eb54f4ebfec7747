#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace ferrowind {

class ItemList;
struct TDVDItem;

// The main window's stream choices of the current row: the subtitle list
// `Subtitle_item`, the audio language list `audiochannels_item` and
// `Deinterlace_check`. For DVD titles the lists hold the title's streams; for
// video files the subtitle list offers "Keep original" and "Disable" and the
// other two are disabled.
class StreamChoiceControls : public QObject {
  Q_OBJECT
 public:
  StreamChoiceControls(QWidget* form, ItemList& items);

  QLabel* SubtitleLabel = nullptr;  // "Subtitle:"
  QComboBox* Subtitle_item = nullptr;
  QLabel* LanguageLabel = nullptr;  // "Language:"
  QComboBox* audiochannels_item = nullptr;
  QCheckBox* Deinterlace_check = nullptr;

  // Files were added: "Keep original" and "Disable" with the row's choice, the
  // audio list emptied and disabled, the deinterlace box disabled.
  void showFileChoices(const TDVDItem& row);
  // A row became current, or titles were loaded (a loaded title starts on
  // subtitle entry 0 and audio entry 1): the controls take its streams and
  // choices.
  void followRow(const TDVDItem& row, bool dvdMode);
  // The list was emptied: nothing to choose.
  void clearChoices();

  bool filling() const { return m_filling; }

  void Subtitle_itemChange();
  void audiochannels_itemChange();
  void Deinterlace_checkClick();

 signals:
  // A choice of the current row changed; `reopenPreview` when a playing or
  // paused preview must open the title again with it.
  void choiceChanged(bool reopenPreview);

 private:
  void fillTitleLists(const TDVDItem& title, int subtitleEntry, int audioEntry);
  void setEnabledAll(bool subtitle, bool audio, bool deinterlace);

  ItemList& m_items;
  bool m_filling = false;
};

}  // namespace ferrowind
