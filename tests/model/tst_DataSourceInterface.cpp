/*
 * Exercises one data source object through the base types it can be reached by, and the key lookup
 * of enums that carry meta information. The tests that need a source build their own
 * FakeDataSource on the stack, so no state passes from one to the next and their order is free. A
 * slot with a _data partner runs once per row of the table the partner fills; QtTest pairs the two
 * by name, and QFETCH finds a column by the name given to addColumn.
 */
#include "DataSourceJobTemplateValues.h"
#include "DataSourceListValues.h"
#include "FakeDataSource.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QtTest>

class tst_DataSourceInterface : public QObject
{
    Q_OBJECT

private slots:
    void castsToEachInterfaceByName();
    void castByNameAnswersEachBase_data();
    void castByNameAnswersEachBase();
    void defaultsDoNothing();
    void progressSignalsAndCancelSlot();
    void validatorThroughItsInterface();
    void listValueKeys_data();
    void listValueKeys();
};

void tst_DataSourceInterface::castsToEachInterfaceByName()
{
    FakeDataSource source(QStringLiteral("Database"));
    // The static type is dropped to QObject, so each cast below has to be answered at run time by
    // the object itself. Comparing with static_cast checks the address too: with several bases,
    // each can sit at its own offset in the object, and a non-null pointer to the wrong one would
    // crash later.
    QObject* object = &source;

    QCOMPARE(qobject_cast<DataSourceInterface*>(object), static_cast<DataSourceInterface*>(&source));
    QCOMPARE(qobject_cast<Ombrel::UserProfileImportExport*>(object),
             static_cast<Ombrel::UserProfileImportExport*>(&source));
    QCOMPARE(qobject_cast<Ombrel::ColorLibraryImportExport*>(object),
             static_cast<Ombrel::ColorLibraryImportExport*>(&source));
    QCOMPARE(qobject_cast<Ombrel::JobTemplateImportExport*>(object),
             static_cast<Ombrel::JobTemplateImportExport*>(&source));
    QCOMPARE(qobject_cast<Ombrel::ToolImportExport*>(object), static_cast<Ombrel::ToolImportExport*>(&source));
    QCOMPARE(qobject_cast<CopyToolValidator*>(object), static_cast<CopyToolValidator*>(&source));

    // A bare QObject implements none of the interfaces and must give null; otherwise the casts
    // above could pass by answering yes to everything.
    QObject plain;
    QVERIFY(!qobject_cast<CopyToolValidator*>(&plain));
    QVERIFY(!qobject_cast<Ombrel::ColorLibraryImportExport*>(&plain));
}

void tst_DataSourceInterface::castByNameAnswersEachBase_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("answers");

    QTest::newRow("interface") << QByteArray("DataSourceInterface") << true;
    QTest::newRow("profiles") << QByteArray("Ombrel::UserProfileImportExport") << true;
    QTest::newRow("colour libraries") << QByteArray("Ombrel::ColorLibraryImportExport") << true;
    QTest::newRow("job templates") << QByteArray("Ombrel::JobTemplateImportExport") << true;
    QTest::newRow("tools") << QByteArray("Ombrel::ToolImportExport") << true;
    QTest::newRow("validator") << QByteArray("CopyToolValidator") << true;
    // The lookup passes on up the class chain, so the name of the root class is answered as well.
    QTest::newRow("QObject") << QByteArray("QObject") << true;
    QTest::newRow("unknown") << QByteArray("Ombrel::SomethingElse") << false;
}

void tst_DataSourceInterface::castByNameAnswersEachBase()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, answers);
    FakeDataSource source(QStringLiteral("Instrument"));
    // Only null or not null is compared here, because qt_metacast returns an untyped pointer;
    // castsToEachInterfaceByName covers the addresses.
    QCOMPARE(source.qt_metacast(name.constData()) != nullptr, answers);
}

void tst_DataSourceInterface::defaultsDoNothing()
{
    FakeDataSource source(QStringLiteral("Database"));
    DataSourceInterface& base = source;
    QString name = QStringLiteral("Library");
    // A named variable is passed so that the next line can show that a refusal leaves the caller's
    // name as it was.
    QVERIFY(!base.DidCreateColorLibrary(name));
    QCOMPARE(name, QStringLiteral("Library"));
    QVERIFY(!base.deleteColor(QStringLiteral("Library"), 1));
    // These two calls return nothing to compare; the test asks only that they come back and that
    // the source still answers its name afterwards.
    base.SubmitUserProfile();
    base.cancel();
    QCOMPARE(base.SourceName(), QStringLiteral("Database"));
}

void tst_DataSourceInterface::progressSignalsAndCancelSlot()
{
    FakeDataSource source(QStringLiteral("Instrument"));
    // The spies have to exist before the signals are emitted, as a QSignalSpy records only what
    // arrives after it is connected.
    QSignalSpy label(&source, &DataSourceInterface::setProgressDialogLabelText);
    QSignalSpy changed(&source, &DataSourceInterface::progressChanged);
    QSignalSpy reset(&source, &DataSourceInterface::progressReset);
    emit source.setProgressDialogLabelText(QStringLiteral("Preparing Library ..."));
    emit source.progressChanged(40);
    emit source.progressReset();
    QCOMPARE(label.size(), 1);
    // The outer first() is the first recorded emission, the inner one its first argument, so the
    // 40 emitted above comes back out of a QVariant.
    QCOMPARE(changed.first().first().toInt(), 40);
    QCOMPARE(reset.size(), 1);
    // A progress dialog's cancel reaches the slot by name.
    QVERIFY(QMetaObject::invokeMethod(&source, "cancel"));
}

void tst_DataSourceInterface::validatorThroughItsInterface()
{
    FakeDataSource source(QStringLiteral("Instrument"));
    CopyToolValidator* validator = qobject_cast<CopyToolValidator*>(&source);
    // QVERIFY leaves the test on failure, so the calls below never run on a null pointer.
    QVERIFY(validator);
    // One accepted and one refused type show that the answer depends on the argument.
    QVERIFY(validator->AcceptsToolType(Tool::E_Basic));
    QVERIFY(!validator->AcceptsToolType(Tool::E_QuickCIELab));
}

void tst_DataSourceInterface::listValueKeys_data()
{
    QTest::addColumn<QByteArray>("enumeration");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("G7") << QByteArray("ProcessToolTypes") << QByteArray("G7") << 2;
    QTest::newRow("JAPANCOLOR") << QByteArray("ProcessToolTypes") << QByteArray("JAPANCOLOR") << 5;
    // QMetaEnum answers -1 for a key it does not have, which also makes the test skip the way back
    // from value to key.
    QTest::newRow("unknown process key") << QByteArray("ProcessToolTypes") << QByteArray("FOGRA") << -1;
    QTest::newRow("SpectralX") << QByteArray("DensityStatusTypes") << QByteArray("SpectralX") << 6;
    QTest::newRow("APD") << QByteArray("DensityStatusTypes") << QByteArray("APD") << 15;
    QTest::newRow("FandeckColor") << QByteArray("ColorLibraryObjectTypes") << QByteArray("FandeckColor") << 3;
}

void tst_DataSourceInterface::listValueKeys()
{
    QFETCH(QByteArray, enumeration);
    QFETCH(QByteArray, key);
    QFETCH(int, value);
    const QMetaObject& meta = DataSourceListValues::staticMetaObject;
    // An enumeration name that is not found gives an invalid QMetaEnum, and that one answers -1
    // for every key. Without the isValid check, the row that expects -1 would pass even with a
    // misspelt enumeration.
    const QMetaEnum metaEnum = meta.enumerator(meta.indexOfEnumerator(enumeration.constData()));
    QVERIFY(metaEnum.isValid());
    QCOMPARE(metaEnum.keyToValue(key.constData()), value);
    // The way back has to give the same key, for example "G7" to 2 and 2 to "G7". The value -1
    // stands for no key, so there is nothing to look up.
    if (value >= 0)
        QCOMPARE(QByteArray(metaEnum.valueToKey(value)), key);

    // This enum is reached by its type instead of by name. The checks do not depend on the row and
    // simply repeat with each one.
    const QMetaEnum additional = QMetaEnum::fromType<DataSourceJobTemplateValues::JobTemplateAdditionalObjectTypes>();
    QCOMPARE(additional.keyToValue("Substrate"), 0);
    QCOMPARE(additional.keyToValue("Standard"), 1);
}

QTEST_GUILESS_MAIN(tst_DataSourceInterface)
#include "tst_DataSourceInterface.moc"
