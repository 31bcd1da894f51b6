/*
 * Checks that InstrumentModel::fromKey turns a complete reply into its model number and the near
 * misses in the table into -1.
 */
#include "InstrumentModel.h"

#include <QtTest>

// The instrument editions looked up by the exact key the instrument answers.
class tst_InstrumentModel : public QObject
{
    Q_OBJECT

private slots:
    void fromKey_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("model");
        // The numbers are the model values as int, so a change to their order shows up here.
        QTest::newRow("density-only") << "Ombrel_Dorrin" << 0;
        QTest::newRow("Mirel") << "Ombrel_Mirel" << 1;
        QTest::newRow("Ravin") << "Ombrel_Ravin" << 2;
        // Neither letter case nor surrounding blanks are evened out before the comparison.
        QTest::newRow("letter case") << "ombrel_dorrin" << -1;
        QTest::newRow("trailing blank") << "Ombrel_Dorrin " << -1;
        QTest::newRow("part of a key") << "Dorrin" << -1;
        QTest::newRow("another edition") << "Ombrel_Corla" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void fromKey()
    {
        QFETCH(QString, reply);
        QFETCH(int, model);
        QCOMPARE(Ombrel::InstrumentModel::fromKey(reply), model);
        // Independent of the row: the enum must be known to the meta-object system under its
        // unscoped name.
        QCOMPARE(QString::fromLatin1(QMetaEnum::fromType<Ombrel::InstrumentModel::InstrumentModels>().name()),
                 QStringLiteral("InstrumentModels"));
    }
};

QTEST_MAIN(tst_InstrumentModel)
#include "tst_InstrumentModel.moc"
