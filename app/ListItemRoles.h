#pragma once

#include <Qt>

// The data a row of a list page carries beside its text (the item name), its
// icon and its tool tip (the description).
namespace ListItemRoles {

// GeneralListItem::EListItemType as an integer.
constexpr int Type = Qt::UserRole;
// True for a read-only item and for a cloud colour library: neither is edited
// from its row.
constexpr int ReadOnlyOrCloud = Qt::StatusTipRole;
// True for a cloud colour library whose palette file is in the cache.
constexpr int Cloud = 30;

} // namespace ListItemRoles
