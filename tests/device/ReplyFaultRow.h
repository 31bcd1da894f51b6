#pragma once

// A reply fault of the simulated instrument as columns of a QtTest data
// table: the commands it hits (a pattern), its kind (OmbrelSim_FaultReply),
// which occurrence (0: every one) and whether the instrument carries the
// command out; with the outcome a run must have under it.

#include "OmbrelSimControl.h"

#include <QtTest>

namespace ReplyFaultRow {

inline void addColumns()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<bool>("succeeds");
}

// Puts the current row's fault in force; false when the simulator refuses it.
inline bool apply(const OmbrelSimControl& control)
{
    const QByteArray pattern = *static_cast<QByteArray*>(QTest::qData("pattern", qMetaTypeId<QByteArray>()));
    const int kind = *static_cast<int*>(QTest::qData("kind", qMetaTypeId<int>()));
    const int occurrence = *static_cast<int*>(QTest::qData("occurrence", qMetaTypeId<int>()));
    const bool carriedOut = *static_cast<bool*>(QTest::qData("carriedOut", qMetaTypeId<bool>()));
    return control.FaultReply(pattern.constData(), kind, occurrence, carriedOut ? 1 : 0, nullptr) != 0;
}

} // namespace ReplyFaultRow
