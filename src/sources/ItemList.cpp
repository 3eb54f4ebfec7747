/*
 * Owns the items of the rows and keeps the current row at -1 or at an existing row while rows are
 * removed or handed over. Each item has its own allocation, so a reference from add() or at()
 * survives growth of the list and removal of other rows, until its own item is deleted.
 */
#include "sources/ItemList.h"

namespace ferrowind {

TDVDItem* ItemList::at(int row) {
  return row >= 0 && row < count() ? m_items[size_t(row)].get() : nullptr;
}

const TDVDItem* ItemList::at(int row) const {
  return row >= 0 && row < count() ? m_items[size_t(row)].get() : nullptr;
}

TDVDItem& ItemList::add(std::unique_ptr<TDVDItem> item) {
  m_items.push_back(std::move(item));
  return *m_items.back();
}

TDVDItem& ItemList::addNew() { return add(std::make_unique<TDVDItem>()); }

bool ItemList::removeAt(int row) {
  if (row < 0 || row >= count()) return false;
  m_items.erase(m_items.begin() + row);
  if (m_items.empty()) {
    m_currentRow = -1;
  } else if (m_currentRow >= count()) {
    // The current row was the last one. With three rows and row 2 current, removing row 0 gives 1,
    // the same item; removing row 2 also gives 1, now the item before it.
    m_currentRow = count() - 1;
  } else if (m_currentRow > row) {
    // Follows the item down: of five rows with row 3 current, removing row 1 gives 2. Removing row
    // 3 itself leaves 3, which is then the next item.
    --m_currentRow;
  }
  return true;
}

void ItemList::clear() {
  m_items.clear();
  m_currentRow = -1;
}

std::vector<std::unique_ptr<TDVDItem>> ItemList::takeAll() {
  std::vector<std::unique_ptr<TDVDItem>> taken = std::move(m_items);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  m_items.clear();
  m_currentRow = -1;
  return taken;
}

void ItemList::setCurrentRow(int row) { m_currentRow = row >= 0 && row < count() ? row : -1; }

bool ItemList::containsSource(const QString& path) const {
  for (const auto& item : m_items) {
    if (item->SourcePath == path) return true;
  }
  return false;
}

}  // namespace ferrowind
