#include "InstrumentOverwrite.h"
#include "JobTemplate.h"
#include "TransferSweep.h"

#include <QRegularExpression>
#include <QTest>

// A selection the instrument carried out on another item (another library
// or job template, another colour's or patch's index) in place of the one
// sent, answered as that one is: nothing is read from or written to the
// other item, nothing else changes, and the user is told which item the
// instrument took in place of the one meant. The transfer sweep holds every
// path to what the instrument keeps (TransferSweepRows.cpp); this tells what
// the user reads. It runs on the sweep's fixture: the instrument holds the
// libraries Inks and Process Colours, the job templates Job and Coated Proof.
class tst_AnotherItemSelected : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }

    void userIsToldWhichItemWasSelected_data();
    void userIsToldWhichItemWasSelected();

private:
    using T = TransferSweep;
    struct Run
    {
        bool done = false;
        QString message;
    };
    Run run(const QString& path);

    TransferSweep f{QStringList()};
};

void tst_AnotherItemSelected::userIsToldWhichItemWasSelected_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("target"); // the state key of the item the path is about
    QTest::addColumn<QString>("sent");   // the selection as sent
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("other");  // the selection carried out in its place
    QTest::addColumn<QString>("told");   // what the message says of it

    QTest::newRow("read library") << "read library" << "instrument:libraries/Process Colours"
                                  << "LIBRARY SELECT Process\\u0020Colours" << 1 << "LIBRARY SELECT Inks"
                                  << "the library Inks as selected, not Process Colours";
    QTest::newRow("read template") << "read template" << "instrument:jobTemplates/Coated Proof"
                                   << "JOBTEMPLATE SELECT Coated\\u0020Proof" << 1 << "JOBTEMPLATE SELECT Job"
                                   << "the job template Job as selected, not Coated Proof";
    QTest::newRow("copy library") << "copy library" << "instrument:libraries/Fresh Inks"
                                  << "LIBRARY SELECT Fresh\\u0020Inks" << 1 << "LIBRARY SELECT Inks"
                                  << "the library Inks as selected, not Fresh Inks";
    QTest::newRow("overwrite library, the old library's read") << "overwrite library" << "instrument:libraries/Inks"
                                                               << "LIBRARY SELECT Inks" << 1
                                                               << "LIBRARY SELECT Process\\u0020Colours"
                                                               << "the library Process Colours as selected, not Inks";
    QTest::newRow("mark template read-only") << "mark template read-only" << "instrument:jobTemplates/Job"
                                             << "JOBTEMPLATE SELECT Job" << 1
                                             << "JOBTEMPLATE SELECT Coated\\u0020Proof"
                                             << "the job template Coated Proof as selected, not Job";
    // A colour or a patch is named by its position and its name.
    QTest::newRow("read library, a colour") << "read library" << "instrument:libraries/Process Colours"
                                            << "STANDARD SELECT 2 INDEX" << 1 << "STANDARD SELECT 3 INDEX"
                                            << "colour 3 (Yellow) as selected, not 2";
    QTest::newRow("read template, a patch") << "read template" << "instrument:jobTemplates/Coated Proof"
                                            << "PATCH SELECT 2 INDEX" << 1 << "PATCH SELECT 1 INDEX"
                                            << "patch 1 (Paper) as selected, not 2";
}

tst_AnotherItemSelected::Run tst_AnotherItemSelected::run(const QString& path)
{
    Run result;
    InstrumentSource& instrument = *f.m_instrument;
    if (path == QLatin1String("read library")) {
        Ombrel::ColorLibrary library;
        result.done = instrument.DidGetColorLibrary(library, QStringLiteral("Process Colours"));
    } else if (path == QLatin1String("read template")) {
        Ombrel::JobTemplate jobTemplate;
        result.done = instrument.DidGetJobTemplate(jobTemplate, QStringLiteral("Coated Proof"));
    } else if (path == QLatin1String("copy library")) {
        Ombrel::ColorLibrary library;
        T::freshLibrary(library);
        QString name = library.name();
        result.done = instrument.DidSetColorLibrary(library, name);
    } else if (path == QLatin1String("overwrite library")) {
        Ombrel::ColorLibrary incoming;
        T::newLibrary(incoming);
        InstrumentOverwrite overwrite(instrument, f.m_local);
        result.done = overwrite.replaceColorLibrary(incoming, QStringLiteral("Inks"))
                      == InstrumentOverwrite::Outcome::Replaced;
        result.message = overwrite.message();
        return result;
    } else if (path == QLatin1String("mark template read-only")) {
        result.done = instrument.markJobTemplateReadOnly(QStringLiteral("Job"));
    }
    result.message = instrument.lastTransferError();
    return result;
}

void tst_AnotherItemSelected::userIsToldWhichItemWasSelected()
{
    QFETCH(QString, path);
    QFETCH(QString, target);
    QFETCH(QString, sent);
    QFETCH(int, occurrence);
    QFETCH(QString, other);
    QFETCH(QString, told);

    QVERIFY(f.restart());
    const T::State before = f.state();
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(sent) + QLatin1Char('$');
    QVERIFY(f.m_sim.FaultReply(pattern.toUtf8().constData(), 22, occurrence, 1, other.toLatin1().constData()));
    const Run result = run(path);
    QCOMPARE(f.m_sim.ReplyFaultsApplied(), 1);
    f.clearFaults();

    QVERIFY2(!result.done, qPrintable(result.message));
    QVERIFY2(result.message.contains(told), qPrintable(result.message));
    // Nothing else changed; the target is as it was (a copy's new library
    // is removed again, an old library is written back whole).
    const T::State after = f.state();
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    for (const QString& key : qAsConst(keys)) {
        if (key == target && path == QLatin1String("overwrite library")) {
            QVERIFY2(after.contains(key), qPrintable(key));
            continue;
        }
        QVERIFY2(after.value(key) == before.value(key) && after.contains(key) == before.contains(key),
                 qPrintable(key));
    }
}

QTEST_MAIN(tst_AnotherItemSelected)
#include "tst_AnotherItemSelected.moc"
