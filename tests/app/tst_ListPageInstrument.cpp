#include "CommandChannel.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TestListPage.h"

#include <QStandardPaths>
#include <QtTest>

// A selection on a page of the main window's frames puts a connected
// instrument on its sync screen and back home; pages elsewhere (the colour
// entry dialog's picker) and pages without an instrument send nothing.
class tst_ListPageInstrument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void selectionSendsScreenCommands_data();
    void selectionSendsScreenCommands();
    void cleanupTestCase();

private:
    OmbrelSimControl m_sim;
};

void tst_ListPageInstrument::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_ListPageInstrument::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_ListPageInstrument::selectionSendsScreenCommands_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("commands");
    const QStringList screens{QStringLiteral("menu go sync"), QStringLiteral("menu go home")};
    QTest::newRow("local frame") << "ContextView1" << true << screens;
    QTest::newRow("instrument frame") << "ContextView2" << true << screens;
    QTest::newRow("outside the frames") << "ColorEntryPicker" << true << QStringList();
    QTest::newRow("not connected") << "ContextView1" << false << QStringList();
}

void tst_ListPageInstrument::selectionSendsScreenCommands()
{
    QFETCH(QString, frame);
    QFETCH(bool, connected);
    QFETCH(QStringList, commands);

    m_sim.Reset();
    if (connected)
        QVERIFY(SimulatedInstrument::connect());
    else if (SpectroTestAccess::IsConnected(spectro)())
        CommandChannel::disconnect();
    m_sim.ClearCommandLog();

    FakeDataSource source(QStringLiteral("Database"));
    source.colorLibraries = {GeneralListItem{QStringLiteral("Reds"), QString(), GeneralListItem::E_ColorLibrary, false}};
    QWidget context;
    context.setObjectName(frame);
    TestListPage page(source, &context);
    page.Initialize(false);
    page.setListData();
    page.listWidget()->setCurrentRow(0);

    QCOMPARE(SimulatedInstrument::commands(m_sim), commands);
}

QTEST_MAIN(tst_ListPageInstrument)
#include "tst_ListPageInstrument.moc"
