/*
 * Checks that PrivateFolder::make gives back a folder only its owner can enter, creating the
 * missing parent on the way, and returns an empty path with an error text for whatever else it
 * meets. Each refusal row names a kind of obstacle or bad name, which the test sets up in a fresh
 * temporary folder. One pair of checks at the end then serves every row.
 */
#include "PrivateFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class tst_PrivateFolder : public QObject
{
    Q_OBJECT

private slots:
    void madeOwnerOnly();
    void refusesWhatIsNotPrivate_data();
    void refusesWhatIsNotPrivate();
};

void tst_PrivateFolder::madeOwnerOnly()
{
    QTemporaryDir base;
    const QString path = PrivateFolder::make(base.path() + QStringLiteral("/deeper"), QStringLiteral("updates"));
    QCOMPARE(path, base.path() + QStringLiteral("/deeper/updates"));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries; what is left must be exactly
    // 0700.
    QCOMPARE(int(info.st_mode & 0777), 0700);
    // Made again: the same folder.
    QCOMPARE(PrivateFolder::make(base.path() + QStringLiteral("/deeper"), QStringLiteral("updates")), path);
}

void tst_PrivateFolder::refusesWhatIsNotPrivate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("open to others") << "open";
    QTest::newRow("a link to a private folder") << "link";
    QTest::newRow("a file") << "file";
    QTest::newRow("a name with a slash") << "slash";
    QTest::newRow("dot-dot") << "dotdot";
}

void tst_PrivateFolder::refusesWhatIsNotPrivate()
{
    QFETCH(QString, kind);
    QTemporaryDir base;
    QString name = QStringLiteral("target");
    const QString path = base.path() + QStringLiteral("/target");
    if (kind == QLatin1String("open")) {
        QVERIFY(QDir().mkdir(path));
        // Mode 0705: the owner has everything, but others can list and enter.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther));
    } else if (kind == QLatin1String("link")) {
        // The link's target passes as private, so only the link itself can be the reason for
        // refusing.
        QVERIFY(!PrivateFolder::make(base.path(), QStringLiteral("real")).isEmpty());
        QVERIFY(QFile::link(base.path() + QStringLiteral("/real"), path));
    } else if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("slash")) {
        name = QStringLiteral("a/b");
    } else {
        name = QStringLiteral("..");
    }
    QString error;
    QVERIFY(PrivateFolder::make(base.path(), name, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_APPLESS_MAIN(tst_PrivateFolder)
#include "tst_PrivateFolder.moc"
