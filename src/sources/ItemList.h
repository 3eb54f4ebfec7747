#pragma once

#include "sources/TDVDItem.h"

#include <memory>
#include <vector>

namespace ferrowind {

// The task list's items in row order, with the current row and whether the
// list holds DVD titles. A list never mixes files and titles.
class ItemList {
 public:
  int count() const { return int(m_items.size()); }
  bool isEmpty() const { return m_items.empty(); }
  // nullptr for a row outside the list.
  TDVDItem* at(int row);
  const TDVDItem* at(int row) const;
  TDVDItem& add(std::unique_ptr<TDVDItem> item);
  TDVDItem& addNew();
  // Deletes the row; the current row moves so that it keeps pointing at a
  // row (or -1 when the list becomes empty).
  bool removeAt(int row);
  void clear();
  // Empties the list, handing its items over in row order (for an undo).
  std::vector<std::unique_ptr<TDVDItem>> takeAll();

  int currentRow() const { return m_currentRow; }
  // Rows outside the list make it -1.
  void setCurrentRow(int row);
  TDVDItem* current() { return at(m_currentRow); }

  bool dvdMode() const { return m_dvdMode; }
  void setDvdMode(bool on) { m_dvdMode = on; }
  SourceKind kind() const { return m_dvdMode ? SourceKind::DvdTitle : SourceKind::File; }

  // True when a file item already has this source path.
  bool containsSource(const QString& path) const;

  auto begin() { return m_items.begin(); }
  auto end() { return m_items.end(); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<std::unique_ptr<TDVDItem>> m_items;
  int m_currentRow = -1;
  bool m_dvdMode = false;
};

}  // namespace ferrowind
