/*
 * Checks how the Kolvane cache turns outside names into paths on disk and how it is emptied.
 * Palette ids are either accepted or rejected as a whole, while server and user names are
 * rewritten until each forms exactly one folder name. The folder tests then put these pieces
 * together below the root folder. The last test builds a small tree with files and links, empties
 * it and compares what is left with an exact list.
 */
#include "KolvaneCache.h"
#include "Preferences.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

class tst_KolvaneCache : public QObject
{
    Q_OBJECT

private slots:
    void paletteIds_data();
    void paletteIds();
    void namesBecomeOnePathSegment_data();
    void namesBecomeOnePathSegment();
    void folderPerServerAndUser();
    void removeAllFilesKeepsFoldersAndFollowsNoLink();
};

void tst_KolvaneCache::paletteIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("guid in braces") << "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}" << true;
    QTest::newRow("letters digits dot underscore") << "Pal_01.v2" << true;
    // Together with the next row this fixes the length limit: 128 characters are accepted, 129 are
    // not.
    QTest::newRow("128 characters") << QString(128, QLatin1Char('a')) << true;
    QTest::newRow("129 characters") << QString(129, QLatin1Char('a')) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("leading dot") << ".hidden" << false;
    // A dot is allowed inside an id, as in "Pal_01.v2", but not at its start, which also rules out
    // the names for the current and the parent folder.
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("parent path") << "../evil" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("space") << "a b" << false;
    QTest::newRow("non-ASCII letter") << QStringLiteral("caf\u00e9") << false;
}

void tst_KolvaneCache::paletteIds()
{
    QFETCH(QString, id);
    QFETCH(bool, valid);
    QCOMPARE(KolvaneCache::isValidPaletteId(id), valid);
}

void tst_KolvaneCache::namesBecomeOnePathSegment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("segment");
    QTest::newRow("ordinary") << "cloud.example.com:8443" << "cloud.example.com:8443";
    QTest::newRow("user with at") << "anna@print.example" << "anna@print.example";
    // An empty name would make the path segment vanish, and "." or ".." would name an existing
    // folder instead of a new one, so all three become "_".
    QTest::newRow("empty") << "" << "_";
    QTest::newRow("dot") << "." << "_";
    QTest::newRow("dot dot") << ".." << "_";
    // Only the separators are replaced. The two dots may stay because "host_.._x" is one ordinary
    // name once no slash surrounds them.
    QTest::newRow("slashes") << "host/../x" << "host_.._x";
    QTest::newRow("backslash") << "dom\\user" << "dom_user";
}

void tst_KolvaneCache::namesBecomeOnePathSegment()
{
    QFETCH(QString, name);
    QFETCH(QString, segment);
    QCOMPARE(KolvaneCache::pathSegment(name), segment);
}

void tst_KolvaneCache::folderPerServerAndUser()
{
    const QString root = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).first()
        + QStringLiteral("/Morvex/Ombrel Manager/Kolvane/");
    QCOMPARE(KolvaneCache::rootFolder(), root);
    QCOMPARE(KolvaneCache::folder(QStringLiteral("cloud.example"), QStringLiteral("anna")),
             root + QStringLiteral("cloud.example/anna/"));
    // The folder is built from rewritten segments: the user ".." becomes "_", so the result stays
    // below the server's folder instead of climbing out of it.
    QCOMPARE(KolvaneCache::folder(QStringLiteral("cloud.example"), QStringLiteral("..")),
             root + QStringLiteral("cloud.example/_/"));
    QCOMPARE(KolvaneCache::paletteFileName(QStringLiteral("P1")), QStringLiteral("Palettes/P1.cxf"));

    Preferences preferences;
    // The preference holds a URL, yet the expected folder is plain "cloud.example": the scheme
    // must be dropped before the name becomes a segment.
    preferences.m_KolvaneServer = QStringLiteral("https://cloud.example");
    preferences.m_KolvaneUser = QStringLiteral("anna");
    QCOMPARE(KolvaneCache::folder(preferences), root + QStringLiteral("cloud.example/anna/"));
}

void tst_KolvaneCache::removeAllFilesKeepsFoldersAndFollowsNoLink()
{
    const QString data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).first();
    const QString root = KolvaneCache::rootFolder();
    QDir(root).removeRecursively();
    const QString palettes = root + QStringLiteral("cloud.example/anna/Palettes/");
    const QString outside = data + QStringLiteral("/outside/");
    QVERIFY(QDir().mkpath(palettes));
    QVERIFY(QDir().mkpath(outside));
    // The local QFile closes when the lambda returns, so the content is written out before the
    // cleanup runs.
    const auto write = [](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    write(palettes + QStringLiteral("P1.cxf"));
    write(root + QStringLiteral("cloud.example/anna/BrandOwner.xml"));
    write(root + QStringLiteral("cloud.example/.hidden"));
    write(outside + QStringLiteral("keep.txt"));
    QVERIFY(QFile::link(outside + QStringLiteral("keep.txt"), root + QStringLiteral("cloud.example/file-link")));
    // cleanPath drops the trailing slash, so the link target names the folder itself.
    QVERIFY(QFile::link(QDir::cleanPath(outside), root + QStringLiteral("cloud.example/folder-link")));

    QVERIFY(KolvaneCache::removeAllFiles());

    // The filter includes hidden and system entries so that a leftover ".hidden" or a link would
    // show up in the list. Without a follow flag the iterator does not descend into linked
    // folders.
    QDirIterator left(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    QStringList entries;
    // The root ends in a slash, so cutting off its length leaves relative paths such as
    // "cloud.example/anna".
    while (left.hasNext())
        entries << left.next().mid(root.size());
    // The iterator promises no order, so the list is sorted before the exact comparison.
    entries.sort();
    QCOMPARE(entries, (QStringList{"cloud.example", "cloud.example/anna", "cloud.example/anna/Palettes"}));
    // What the links pointed at is untouched.
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("keep.txt")));
}

QTEST_GUILESS_MAIN(tst_KolvaneCache)
#include "tst_KolvaneCache.moc"
