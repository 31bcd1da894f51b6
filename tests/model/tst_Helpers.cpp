/*
 * Checks that Helpers::fromNSUrl hands on a local file URL unchanged and that a web address or an
 * empty URL yields no local path.
 */
#include "Helpers.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_Helpers : public QObject
{
    Q_OBJECT

private slots:
    void droppedFileUrl_data();
    void droppedFileUrl();
};

void tst_Helpers::droppedFileUrl_data()
{
    QTest::addColumn<QUrl>("dropped");
    QTest::addColumn<QString>("localFile");

    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/home/op/Libraries/Spot colours.cxf"))
                                << QStringLiteral("/home/op/Libraries/Spot colours.cxf");
    // The URL keeps its percent form, and toLocalFile decodes it: "a%20b" becomes "a b".
    QTest::newRow("uri-list form") << QUrl(QStringLiteral("file:///tmp/a%20b.cxf")) << QStringLiteral("/tmp/a b.cxf");
    QTest::newRow("web address") << QUrl(QStringLiteral("https://example.com/lib.cxf")) << QString();
    QTest::newRow("empty") << QUrl() << QString();
}

void tst_Helpers::droppedFileUrl()
{
    QFETCH(QUrl, dropped);
    QFETCH(QString, localFile);

    const QUrl url = Helpers::fromNSUrl(dropped);
    QCOMPARE(url.toLocalFile(), localFile);
    // For the other rows only the empty path is required, not a particular URL.
    if (!localFile.isEmpty())
        QCOMPARE(url, dropped);
}

QTEST_GUILESS_MAIN(tst_Helpers)
#include "tst_Helpers.moc"
