#include "ExportFileName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The file name an export proposes: what a file name cannot hold replaced,
// and cut so that the file and the writer's temporary file beside it can be
// made, checked with real files.
class tst_ExportFileName : public QObject
{
    Q_OBJECT

private slots:
    void proposals_data();
    void proposals();
};

namespace {

QString n(int count)
{
    return QString(count, QLatin1Char('n'));
}

} // namespace

void tst_ExportFileName::proposals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proposed");
    const QString e(QChar(0xE9));
    // U+1F3A8, four bytes in UTF-8, two UTF-16 units.
    const QString palette = QString::fromUcs4(U"\U0001F3A8");

    QTest::newRow("plain") << "Spot Colours" << "Spot Colours";
    QTest::newRow("a slash") << "Brand/2024" << "Brand_2024";
    QTest::newRow("two dots only") << ".." << "__";
    QTest::newRow("238 bytes, as it is") << n(238) << n(238);
    QTest::newRow("239 bytes, cut") << n(239) << n(238);
    QTest::newRow("300 bytes, cut") << n(300) << n(238);
    QTest::newRow("130 accented letters") << e.repeated(130) << e.repeated(119);
    QTest::newRow("an accented letter across the limit")
        << n(237) + e.repeated(2) << n(237);
    QTest::newRow("a four-byte character across the limit")
        << n(236) + palette + QLatin1Char('x') << n(236);
    QTest::newRow("a four-byte character at the limit")
        << n(234) + palette + QLatin1Char('x') << n(234) + palette;
}

void tst_ExportFileName::proposals()
{
    QFETCH(QString, name);
    QFETCH(QString, proposed);
    const QString extension = QStringLiteral(".cxf");
    QCOMPARE(ExportFileName::proposal(name, extension), proposed);
    QVERIFY(ExportFileName::fits(proposed + extension));
    // A name is cut only when it does not fit.
    QCOMPARE(ExportFileName::fits(name + extension), proposed.size() == name.size());

    // The file and the writer's temporary file can both be made.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& file : {proposed + extension, proposed + extension + QStringLiteral(".0123abcd.tmp")}) {
        QFile made(folder.filePath(file));
        QVERIFY2(made.open(QIODevice::WriteOnly), qPrintable(made.errorString()));
    }
    // Past the limit, the temporary file cannot.
    if ((name + extension).toUtf8().size() + ExportFileName::TemporarySuffixBytes > 255) {
        QFile tooLong(folder.filePath(name + extension + QStringLiteral(".0123abcd.tmp")));
        QVERIFY(!tooLong.open(QIODevice::WriteOnly));
    }
}

QTEST_GUILESS_MAIN(tst_ExportFileName)
#include "tst_ExportFileName.moc"
