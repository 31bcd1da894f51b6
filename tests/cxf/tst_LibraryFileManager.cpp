/*
 * Runs loads and saves through the one shared LibraryFileManager and checks the signals it sends
 * and the message boxes it opens. initTestCase writes a CxF file that later tests load both as a
 * job template and as a colour library. A modal box blocks the call that opened it, so a BoxCloser
 * has to exist before that call; its timer notes and closes the box, and the test looks at the
 * notes afterwards. The manager outlives the single tests, so connections and the parent widget
 * set on it are taken back.
 */
#include "ColorLibraryFile.h"
#include "CxF.h"
#include "CxfFixtures.h"
#include "JobTemplate.h"
#include "KolvaneColorLibrary.h"
#include "LibraryFileManager.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Ombrel;

// The library file manager, offscreen: labels and progress resets per call,
// one error box per failed file operation, none for a cloud library.

namespace {

// Holds copies of the texts, because the box may be gone when a test looks at them. The parent is
// kept for comparing addresses only.
struct SeenBox
{
    QString title;
    QString text;
    QWidget* parent;
};

// Closes every modal message box that opens while it lives, noting each.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        // Timer events are still delivered in the event loop of a modal box, so this runs while
        // the tested call is waiting inside it.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Noted before done(), which ends the box's loop and lets the waiting call go on. A
            // second box would add a second entry, so the size of the list counts the boxes.
            seen.append({box->windowTitle(), box->text(), box->parentWidget()});
            box->done(QMessageBox::Ok);
        });
        m_timer.start(20);
    }
    QList<SeenBox> seen;

private:
    QTimer m_timer;
};

} // namespace

class tst_LibraryFileManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelThenResetPerCall();
    void colourLibraryAsJobTemplateShowsOneBox_data();
    void colourLibraryAsJobTemplateShowsOneBox();
    void failingCloudLoadShowsNoBox();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
    void cancelChangesNothing();

private:
    QTemporaryDir m_dir;
    QString m_colourLibraryFile;
};

void tst_LibraryFileManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    cc::CxF d = fixtures::document({L"Red"});
    cc::SingleAngle& angle = d.get_Resources()
                                 .get_ColorSpecificationCollection()
                                 .get_ColorSpecification(0)
                                 .get_MeasurementSpec()
                                 .get_GeometryChoice()
                                 .get_SingleAngle();
    angle.set_SingleAngleConfiguration(L"Annular");
    angle.set_IlluminationAngle(45);
    angle.set_MeasurementAngle(0);
    // cancelChangesNothing loads this file as a colour library;
    // colourLibraryAsJobTemplateShowsOneBox expects the same file to be refused as a job template.
    cc::Tag& tag = d.get_FileInformation().append_Tag();
    tag.set_Name(L"FileType");
    tag.set_Value(L"Zuvid Erurary");
    m_colourLibraryFile = m_dir.filePath(QStringLiteral("Library.cxf"));
    QVERIFY(fixtures::write(m_colourLibraryFile, d));
    ColorLibraryFile::setPaletteIdLookup({});
}

void tst_LibraryFileManager::labelThenResetPerCall()
{
    LibraryFileManager* manager = LibraryFileManager::Instance();
    QCOMPARE(LibraryFileManager::Instance(), manager);
    QStringList events;
    connect(manager, &LibraryFileManager::setProgressDialogLabelText, this,
            [&events](const QString& label) { events << label; });
    connect(manager, &LibraryFileManager::progressReset, this, [&events] { events << QStringLiteral("reset"); });

    BoxCloser closer;
    const QString missing = m_dir.filePath(QStringLiteral("missing.cxf"));
    JobTemplate jobTemplate;
    // A missing file makes the load fail, but the label and the reset are still expected, and no
    // box.
    QVERIFY(!manager->DidGetJobTemplate(jobTemplate, missing));
    QString target = m_dir.filePath(QStringLiteral("Out.cxf"));
    QVERIFY(manager->DidSetJobTemplate(jobTemplate, target));
    QVERIFY(QFile::exists(target));
    // The lambdas refer to the local list and the manager lives on after this function, so they
    // have to be cut off here.
    disconnect(manager, nullptr, this, nullptr);

    QCOMPARE(events, (QStringList{"Loading Job Template", "reset", "Saving Job Template", "reset"}));
    QVERIFY(closer.seen.isEmpty());
}

void tst_LibraryFileManager::colourLibraryAsJobTemplateShowsOneBox_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::newRow("top-level box") << false;
    QTest::newRow("box of the main window") << true;
}

void tst_LibraryFileManager::colourLibraryAsJobTemplateShowsOneBox()
{
    QFETCH(bool, withParent);
    QWidget window;
    LibraryFileManager* manager = LibraryFileManager::Instance();
    manager->parentWidget = withParent ? &window : nullptr;

    BoxCloser closer;
    JobTemplate jobTemplate;
    QVERIFY(!manager->DidGetJobTemplate(jobTemplate, m_colourLibraryFile));
    // Taken back ahead of the comparisons: a failing QCOMPARE returns at once, and window is
    // destroyed on return.
    manager->parentWidget = nullptr;

    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen.first().title, QStringLiteral("Error"));
    QCOMPARE(closer.seen.first().text, QStringLiteral("Zuvid erurary is not allowed"));
    QCOMPARE(closer.seen.first().parent, withParent ? &window : nullptr);
}

void tst_LibraryFileManager::failedSaveSaysWhy_data()
{
    QTest::addColumn<bool>("library");
    QTest::addColumn<QString>("fileName"); // within the test folder
    QTest::addColumn<QString>("reason");
    // 239 bytes and the extension: the file fits the system's 255 bytes, the
    // writer's temporary "<file>.<8 hex>.tmp" beside it does not.
    const QString longName = QString(239, QLatin1Char('n')) + QStringLiteral(".cxf");
    // 0xE9 takes two bytes in UTF-8: 130 letters make 260 bytes, 264 with the extension, though
    // the name has only 134 characters.
    const QString accented = QString(130, QChar(0xE9)) + QStringLiteral(".cxf");
    const QString tooLong = QStringLiteral("the file name is too long");
    // 239 + 4 bytes give a 243-byte name. The temporary adds a dot, 8 digits and .tmp, 13 bytes,
    // which makes 256, one too many.
    QTest::newRow("library, 239 bytes") << true << longName << tooLong;
    QTest::newRow("library, 130 accented letters") << true << accented << tooLong;
    QTest::newRow("job template, 239 bytes") << false << longName << tooLong;
    // %1 stands for the row's temporary folder, whose path is known only once the test has made
    // it.
    QTest::newRow("library, folder gone") << true << "gone/Press.cxf" << "the folder %1/gone does not exist";
    QTest::newRow("job template, folder gone") << false << "gone/Press.cxf" << "the folder %1/gone does not exist";
}

// A save that cannot be written says why in its box, and leaves no file.
void tst_LibraryFileManager::failedSaveSaysWhy()
{
    QFETCH(bool, library);
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    // New for each row, so whatever is found in it at the end comes from this save.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString target = folder.filePath(fileName);
    LibraryFileManager* manager = LibraryFileManager::Instance();
    BoxCloser closer;
    if (library) {
        ColorLibrary written;
        written.setName(QStringLiteral("Press"));
        QVERIFY(!manager->DidSetColorLibrary(written, target));
    } else {
        JobTemplate written;
        written.setName(QStringLiteral("Press"));
        QVERIFY(!manager->DidSetJobTemplate(written, target));
    }
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen.first().title, QStringLiteral("Error"));
    // The box may break a long path anywhere (zero-width spaces).
    QCOMPARE(QString(closer.seen.first().text).remove(QChar(0x200B)),
             QStringLiteral("The %1 Press could not be exported to %2: %3.")
                                           .arg(library ? "library" : "job template", target,
                                                reason.contains(QLatin1String("%1")) ? reason.arg(folder.path())
                                                                                     : reason));
    // Hidden entries count too, so a leftover temporary with a leading dot would show up, and so
    // would a folder "gone" made on the way.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void tst_LibraryFileManager::failingCloudLoadShowsNoBox()
{
    LibraryFileManager* manager = LibraryFileManager::Instance();
    QSignalSpy labels(manager, &LibraryFileManager::setProgressDialogLabelText);
    BoxCloser closer;
    KolvaneColorLibrary library;
    // Here the failure is reported by the return value alone; the label is still sent once.
    QVERIFY(!manager->DidGetKolvaneColorLibrary(library, QStringLiteral("Not subscribed")));
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().at(0).toString(), QStringLiteral("Loading Kolvane Library"));
    QVERIFY(closer.seen.isEmpty());
}

void tst_LibraryFileManager::cancelChangesNothing()
{
    LibraryFileManager* manager = LibraryFileManager::Instance();
    QSignalSpy cancelled(manager, &LibraryFileManager::progressCancel);
    // Cancelling while nothing runs must neither send progressCancel nor stop the load that
    // follows.
    manager->cancel();
    ColorLibrary library;
    BoxCloser closer;
    QVERIFY(manager->DidGetColorLibrary(library, m_colourLibraryFile));
    QCOMPARE(library.colorCount(), 1);
    QVERIFY(cancelled.isEmpty());
    QVERIFY(closer.seen.isEmpty());
}

QTEST_MAIN(tst_LibraryFileManager)
#include "tst_LibraryFileManager.moc"
