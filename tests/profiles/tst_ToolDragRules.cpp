/*
 * Checks the decision table for tool drags without any widget or event. A data row describes one
 * drag as plain values; outcome() copies them into a Situation, calls decide() and then maps the
 * outcome through signalOf() and dropActionOf(). Every row is repeated for several keyboard
 * modifiers and proposed actions, which must not alter the result. The rows mostly differ from a
 * neighbour in one respect, so a failing row points to the rule that broke.
 */
#include "ToolDragRules.h"

#include <QtTest>

// addColumn() and QFETCH carry values in a QVariant, so both enums must be declared as metatypes,
// at global scope and ahead of their first use there.
Q_DECLARE_METATYPE(ToolDragRules::Container)
Q_DECLARE_METATYPE(ToolDragRules::Outcome)

using C = ToolDragRules::Container;
using O = ToolDragRules::Outcome;

// The outcome of every kind of tool drag: moves stay within one store of
// tools, everything else copies where the target's validator takes the type,
// the quick-tools screen takes and gives nothing, a taken square refuses; the
// control modifier and the proposed action change nothing.
class tst_ToolDragRules : public QObject
{
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
};

void tst_ToolDragRules::outcome_data()
{
    // Values are streamed into a row by position, and five bools in a row look alike to the
    // compiler. A new column needs its value at the same place in every row and a matching QFETCH
    // in outcome().
    QTest::addColumn<ToolDragRules::Container>("source");
    QTest::addColumn<ToolDragRules::Container>("target");
    QTest::addColumn<bool>("sameContainer");
    QTest::addColumn<bool>("sameParent");
    QTest::addColumn<bool>("targetQuick");
    QTest::addColumn<bool>("tileQuick");
    QTest::addColumn<bool>("validator");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<ToolDragRules::Outcome>("expected");

    // source, target, same container, same parent, target quick, tile quick, validator takes, square taken
    QTest::newRow("own screen, free square") << C::DeviceScreen << C::DeviceScreen << true << true << false << false
                                             << true << false << O::Move;
    QTest::newRow("own tool box, free square") << C::ToolBox << C::ToolBox << true << true << false << false << true
                                               << false << O::Move;
    // A plain container may rearrange its own tiles too; being the same container is enough for a
    // move.
    QTest::newRow("own palette") << C::Plain << C::Plain << true << true << false << false << true << false
                                 << O::Move;
    // Differs from the first row only in the taken square, which overrides the move that the same
    // container would give.
    QTest::newRow("own screen, taken square") << C::DeviceScreen << C::DeviceScreen << true << true << false << false
                                              << true << true << O::Refused;
    QTest::newRow("tool box, taken square") << C::ToolBox << C::ToolBox << true << true << false << false << true
                                            << true << O::Refused;
    // Different containers of the same kind under one parent share a store, so the tile moves.
    QTest::newRow("screen1 to screen2 of one editor") << C::DeviceScreen << C::DeviceScreen << false << true << false
                                                      << false << true << false << O::Move;
    // The validator is asked about tools entering another store. A move brings in nothing new, so
    // its refusal has no effect here.
    QTest::newRow("same store ignores the validator") << C::DeviceScreen << C::DeviceScreen << false << true << false
                                                      << false << false << false << O::Move;
    // One parent alone does not make one store: the kinds differ, so this is a copy, and from here
    // on the validator counts.
    QTest::newRow("tool box to screen") << C::ToolBox << C::DeviceScreen << false << true << false << false << true
                                        << false << O::Copy;
    QTest::newRow("screen to tool box") << C::DeviceScreen << C::ToolBox << false << true << false << false << true
                                        << false << O::Copy;
    QTest::newRow("tool box to screen, validator refuses") << C::ToolBox << C::DeviceScreen << false << true << false
                                                           << false << false << false << O::Refused;
    // Two device screens under different parents belong to different stores. With the validator
    // willing this copies; the next row changes just that flag and is refused.
    QTest::newRow("local screen to instrument screen") << C::DeviceScreen << C::DeviceScreen << false << false
                                                       << false << false << true << false << O::Copy;
    QTest::newRow("local to instrument screen, validator refuses") << C::DeviceScreen << C::DeviceScreen << false
                                                                   << false << false << false << false << false
                                                                   << O::Refused;
    // Tool boxes are one store even with neither container nor parent in common, so this moves
    // where two screens in the same situation would copy.
    QTest::newRow("tool boxes of the two pages") << C::ToolBox << C::ToolBox << false << false << false << false
                                                 << true << false << O::Move;
    QTest::newRow("palette to screen") << C::Plain << C::DeviceScreen << false << false << false << false << true
                                       << false << O::Copy;
    // Same kind, same parent, free square and a willing validator would give a move; the
    // quick-tools target alone turns it into a refusal.
    QTest::newRow("onto the quick-tools screen") << C::DeviceScreen << C::DeviceScreen << false << true << true
                                                 << false << true << false << O::Refused;
    QTest::newRow("tool box onto the quick-tools screen") << C::ToolBox << C::DeviceScreen << false << true << true
                                                          << false << true << false << O::Refused;
    QTest::newRow("quick tool to screen1") << C::DeviceScreen << C::DeviceScreen << false << true << false << true
                                           << true << false << O::Refused;
    QTest::newRow("quick tool to tool box") << C::DeviceScreen << C::ToolBox << false << true << false << true
                                            << true << false << O::Refused;
    // Even rearranging within the quick-tools screen is refused, although it is the same
    // container.
    QTest::newRow("quick tool within its screen") << C::DeviceScreen << C::DeviceScreen << true << true << true
                                                  << true << true << false << O::Refused;
    // Without a source container in the program there is no tile to move or copy, whatever the
    // validator says.
    QTest::newRow("from outside the program") << C::None << C::DeviceScreen << false << false << false << false
                                              << true << false << O::Refused;
}

void tst_ToolDragRules::outcome()
{
    ToolDragRules::Situation s;
    QFETCH(ToolDragRules::Container, source);
    QFETCH(ToolDragRules::Container, target);
    QFETCH(bool, sameContainer);
    QFETCH(bool, sameParent);
    QFETCH(bool, targetQuick);
    QFETCH(bool, tileQuick);
    QFETCH(bool, validator);
    QFETCH(bool, taken);
    QFETCH(ToolDragRules::Outcome, expected);
    s.source = source;
    s.target = target;
    s.sameContainer = sameContainer;
    s.sameParent = sameParent;
    s.targetIsQuickScreen = targetQuick;
    s.tileFromQuickScreen = tileQuick;
    s.validatorAccepts = validator;
    s.squareTaken = taken;

    // Signal and drop action both follow from the expected outcome, so the rows need no columns
    // for them. The tool box to screen row, for instance, expects Copy and thereby StoreTool and
    // Qt::CopyAction.
    const ToolDragRules::Signal expectedSignal = expected == O::Move   ? ToolDragRules::Signal::UpdatePosition
                                                 : expected == O::Copy ? ToolDragRules::Signal::StoreTool
                                                                       : ToolDragRules::Signal::None;
    const Qt::DropAction expectedAction = expected == O::Move   ? Qt::MoveAction
                                          : expected == O::Copy ? Qt::CopyAction
                                                                : Qt::IgnoreAction;
    // Three modifier sets times two proposed actions make six decisions for each row, all with the
    // same expected outcome.
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        for (Qt::DropAction proposed : {Qt::CopyAction, Qt::MoveAction}) {
            s.modifiers = modifiers;
            s.proposed = proposed;
            const O outcome = ToolDragRules::decide(s);
            // The row's name does not tell which of the six combinations failed, so the message
            // carries both numbers.
            QVERIFY2(outcome == expected, qPrintable(QStringLiteral("modifiers %1, proposed %2")
                                                         .arg(int(modifiers))
                                                         .arg(int(proposed))));
            QCOMPARE(ToolDragRules::signalOf(outcome), expectedSignal);
            QCOMPARE(ToolDragRules::dropActionOf(outcome), expectedAction);
        }
    }
}

QTEST_MAIN(tst_ToolDragRules)
#include "tst_ToolDragRules.moc"
