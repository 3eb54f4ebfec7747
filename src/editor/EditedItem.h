#pragma once

#include "sources/ItemList.h"

#include <cstdint>

namespace ferrowind {

class EditorFrameSource;
class PicturePane;

// What the editor's parts work on together: the item being edited, its
// source, its length and the two picture panes. Owned by the editor window,
// handed to each part by reference.
struct EditedItem {
  ItemList& items;
  EditorFrameSource& source;
  PicturePane& sourcePane;  // Image32
  PicturePane& editedPane;  // Image
  int row = -1;
  int64_t lengthMicros = 0;
  // A render of the edited pane is running.
  bool renderBusy = false;

  TDVDItem* item() const { return items.at(row); }
};

}  // namespace ferrowind
