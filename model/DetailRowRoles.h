#pragma once

#include <Qt>

// The data a row of a library's detail table carries beside what it shows.
namespace DetailRowRoles {

// Which colour the row shows, as the library's reader finds it again (an int,
// above 0): the row id of a stored colour, the position (from 1) of a cloud
// colour among its palette's objects. A library may hold several colours of
// one name: the row picked is the one read.
constexpr int RowId = Qt::UserRole + 1;

} // namespace DetailRowRoles
