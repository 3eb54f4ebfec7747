#pragma once

#include "sources/TDVDItem.h"

#include <QStringView>

#include <span>
#include <type_traits>
#include <variant>

namespace ferrowind {

// Where one field of the item lives. The effect values are members of the
// item's Effects and are reached through the effects table's pointers.
using ItemFieldPointer =
    std::variant<TDVDTitleInfo TDVDItem::*, Frame24 TDVDItem::*, int TDVDItem::*, int64_t TDVDItem::*,
                 double TDVDItem::*, bool TDVDItem::*, QString TDVDItem::*, std::vector<int> TDVDItem::*,
                 int EffectValues::*>;

struct ItemField {
  const char* name;  // the record's field name, also the JSON key
  ItemFieldPointer pointer;
};

// Every field of TDVDItem once, in record order; Effects as its twelve values
// under their own names.
std::span<const ItemField> itemFields();

// The field of that name, or null.
const ItemField* itemFieldNamed(QStringView name);

// Calls visit with a reference to the field's value in item, const when item
// is, and returns what visit returns.
template <typename Item, typename Visit>
decltype(auto) visitItemField(Item& item, const ItemField& field, Visit&& visit) {
  return std::visit(
      [&](auto pointer) -> decltype(auto) {
        if constexpr (std::is_same_v<decltype(pointer), int EffectValues::*>) {
          return visit(item.Effects.*pointer);
        } else {
          return visit(item.*pointer);
        }
      },
      field.pointer);
}

}  // namespace ferrowind
