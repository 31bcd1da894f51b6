#include "DropFollowUp.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QtTest>

#include <memory>

// What a drop leaves for after its drag: when it runs, in which order, and
// what becomes of it when its object goes first.
class tst_DropFollowUp : public QObject
{
    Q_OBJECT

private slots:
    void runsFromTheEventLoopNotWithinThePost();
    void waitsForTheRunningDrag_data();
    void waitsForTheRunningDrag();
    void forgottenWhenItsObjectGoes_data();
    void forgottenWhenItsObjectGoes();
    void oneThatShowsABoxKeepsTheNextWaiting();
};

void tst_DropFollowUp::runsFromTheEventLoopNotWithinThePost()
{
    QObject context;
    QStringList ran;
    DropFollowUp::post(&context, [&] { ran << QStringLiteral("first"); });
    DropFollowUp::post(&context, [&] { ran << QStringLiteral("second"); });
    QVERIFY(ran.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QCoreApplication::processEvents();
    QCOMPARE(ran.size(), 2);
}

void tst_DropFollowUp::waitsForTheRunningDrag_data()
{
    QTest::addColumn<int>("drags"); // drags marked at once (a drag within a drag's loop)
    QTest::newRow("one drag") << 1;
    QTest::newRow("two drags") << 2;
}

void tst_DropFollowUp::waitsForTheRunningDrag()
{
    QFETCH(int, drags);
    QObject context;
    QStringList ran;
    std::vector<std::unique_ptr<DropFollowUp::Drag>> running;
    for (int i = 0; i < drags; ++i)
        running.push_back(std::make_unique<DropFollowUp::Drag>());
    QVERIFY(DropFollowUp::dragRunning());
    DropFollowUp::post(&context, [&] { ran << QStringLiteral("copy"); });
    DropFollowUp::post(&context, [&] { ran << QStringLiteral("detail"); });
    // The drag's own event loop runs meanwhile.
    QCoreApplication::processEvents();
    QVERIFY(ran.isEmpty());
    while (running.size() > 1) {
        running.pop_back();
        QCoreApplication::processEvents();
        QVERIFY(ran.isEmpty());
    }
    running.clear();
    QVERIFY(!DropFollowUp::dragRunning());
    // Not within the drag's end either: from the event loop.
    QVERIFY(ran.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(ran, (QStringList{QStringLiteral("copy"), QStringLiteral("detail")}));
}

void tst_DropFollowUp::forgottenWhenItsObjectGoes_data()
{
    QTest::addColumn<bool>("duringADrag");
    QTest::newRow("posted after the drag") << false;
    QTest::newRow("posted during the drag") << true;
}

void tst_DropFollowUp::forgottenWhenItsObjectGoes()
{
    QFETCH(bool, duringADrag);
    auto gone = std::make_unique<QObject>();
    QObject stays;
    QStringList ran;
    {
        std::unique_ptr<DropFollowUp::Drag> running(duringADrag ? new DropFollowUp::Drag : nullptr);
        DropFollowUp::post(gone.get(), [&] { ran << QStringLiteral("gone"); });
        DropFollowUp::post(&stays, [&] { ran << QStringLiteral("stays"); });
        if (duringADrag)
            gone.reset();
    }
    gone.reset();
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList{QStringLiteral("stays")});
}

// A box that the first shows runs an event loop; the second, left by the
// same drag, waits until the first is done.
void tst_DropFollowUp::oneThatShowsABoxKeepsTheNextWaiting()
{
    QObject context;
    QStringList ran;
    {
        DropFollowUp::Drag running;
        DropFollowUp::post(&context, [&] {
            ran << QStringLiteral("copy asks");
            QCoreApplication::processEvents();
            ran << QStringLiteral("copy done");
        });
        DropFollowUp::post(&context, [&] { ran << QStringLiteral("detail"); });
    }
    QCoreApplication::processEvents();
    QCOMPARE(ran, (QStringList{QStringLiteral("copy asks"), QStringLiteral("copy done"), QStringLiteral("detail")}));
}

QTEST_MAIN(tst_DropFollowUp)
#include "tst_DropFollowUp.moc"
