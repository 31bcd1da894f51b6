/*
 * Drops colour libraries between pages over a local store and a simulated instrument, then
 * compares the boxes shown, the commands logged and the names and spectra that arrived. All tests
 * share one Sides object, which is opened once, has to pass empty() before each test and is
 * finished after it. A test opens a page, gives the answers for the boxes it expects, and calls
 * dropLibraries on the destination page with the source as first argument. Prompts, log and
 * contents are read only after that call.
 */
#include "ColorLibrariesForm.h"
#include "ColorLibraryPageFixture.h"
#include "CommandChannel.h"
#include "LocalContent.h"
#include "SpectroTestAccess.h"
#include "Utilities.h"

#include <QFile>
#include <QListWidget>
#include <QtTest>

#include <memory>

using ColorLibraryPageFixture::colorNames;
using ColorLibraryPageFixture::Sides;
using ColorLibraryPageFixture::spectraAt400;
using ColorLibraryPageFixture::standardNames;

// Whole roads of a colour library through the pages: a CxF3 file imported on
// the local page, dropped on the instrument page (the commands the instrument
// receives) and dropped back over the local one; cloud libraries; names that
// the instrument's command language must carry unchanged; libraries with
// several colours of one name, which the instrument would not tell apart.
class tst_ColorLibraryRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void importToInstrumentAndBack();
    void cloudLibrariesToInstrument();
    void awkwardNamesSurviveTheCopy_data();
    void awkwardNamesSurviveTheCopy();
    void namesakesToInstrumentAndBack();
    void cloudNamesakesToInstrument();

private:
    // The three-ink fixture under another file name in the test's folder.
    QString fixtureNamed(const QString& fileName)
    {
        // QFile::copy refuses to overwrite, so a file left under this name has to go first. An
        // empty result means the copy failed, which callers check before importing.
        const QString path = m_sides.folder() + QLatin1Char('/') + fileName;
        QFile::remove(path);
        return QFile::copy(QStringLiteral(OMBREL_TEST_DATA_DIR "/cxf/PressInks.cxf"), path) ? path : QString();
    }
    static QStringList listed(ColorLibrariesForm& form)
    {
        QStringList names;
        auto* list = form.findChild<QListWidget*>(QStringLiteral("ListWidget"));
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }

    // QtTest runs every test function on one object of this class, so this state outlives a single
    // test; init() and cleanup() keep the tests apart.
    Sides m_sides;
};

namespace {

// Compared as a whole list, so the order counts as well as the names.
const QStringList Inks{"Cyan", "Magenta", "Yellow"};

// Builds the expected box as title, " | " and text. Both %2 marks take the colour: for "Red" the
// last line reads "Red is now Red (2)".
QString renamingNotice(const QString& library, const QString& color)
{
    return QStringLiteral("Zuvid Erurary | The zuvid erurary %1 holds several colors of one name. To keep every color, "
                          "the later ones were renamed:\n%2 is now %2 (2)")
        .arg(library, color);
}

// Whether `wanted` occur in `log` in this order (other lines may come between).
bool inOrder(const QStringList& log, const QStringList& wanted, QString* missing)
{
    // Each search starts just after the previous hit, so a line wanted twice must occur twice.
    // With log A, x, B and wanted A, B, the hits are 0 and 2 and `from` ends at 3.
    int from = 0;
    for (const QString& line : wanted) {
        from = log.indexOf(line, from);
        // A line that occurs only before the previous hit counts as missing too; `missing` is
        // written only on this path.
        if (from < 0) {
            *missing = line;
            return false;
        }
        ++from;
    }
    return true;
}

} // namespace

void tst_ColorLibraryRoads::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
}

void tst_ColorLibraryRoads::init()
{
    // Runs before every test function and every data row; a failure here keeps that test from
    // running.
    QVERIFY(m_sides.empty());
}

void tst_ColorLibraryRoads::cleanup()
{
    // QtTest calls this even when a check has made the test return early.
    m_sides.finish();
}

void tst_ColorLibraryRoads::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_ColorLibraryRoads::importToInstrumentAndBack()
{
    const QString name = QStringLiteral("Press Inks");
    // The library is expected to take its name from the file name without the extension, so the
    // fixture is copied under the wanted name.
    const QString path = fixtureNamed(name + QStringLiteral(".cxf"));
    QVERIFY(!path.isEmpty());
    auto local = m_sides.page(m_sides.local);
    QVERIFY(local->importItem(path));
    QCOMPARE(listed(*local), QStringList{name});
    QCOMPARE(colorNames(m_sides.local, name), Inks);

    auto device = m_sides.page(m_sides.instrument);
    // Cleared after the page is opened, so the log read below holds only what follows from here.
    m_sides.sim.ClearCommandLog();
    device->dropLibraries(&m_sides.local, {{name, GeneralListItem::E_ColorLibrary}});
    QVERIFY(m_sides.prompts().isEmpty());
    const QStringList log = SimulatedInstrument::commands(m_sides.sim);
    QString missing;
    // The library has to be set up and stored before its standards are sent, and these must follow
    // in ink order. On failure the message gives the first line not found and the whole log.
    QVERIFY2(inOrder(log,
                     {"LIBRARY SET NEW", "LIBRARY SET NAME " + Utilities::wcs2ucn(name), "LIBRARY SET SIZE 103",
                      "LIBRARY STORE", "STANDARD SET NAME Cyan", "STANDARD SET NAME Magenta",
                      "STANDARD SET NAME Yellow", "STANDARD SET FINALIZE"},
                     &missing),
             qPrintable(missing + QStringLiteral(" in\n") + log.join(QLatin1Char('\n'))));
    // inOrder() lets extra lines pass, so the count is what shows that exactly one standard was
    // started for each of the three inks.
    QCOMPARE(log.count(QStringLiteral("STANDARD SET NEW")), 3);
    QVERIFY(!log.contains(QStringLiteral("LIBRARY SET READONLY 1")));
    QCOMPARE(standardNames(m_sides.sim, name), Inks);
    device->setListData();
    QCOMPARE(listed(*device), QStringList{name});

    // The local library changes; dropped back over it, the instrument's replaces it under its name.
    Ombrel::ColorLibraryColor extra;
    // Makes the two sides differ: the local library now has a fourth colour, so finding just the
    // three inks afterwards proves a replacement, not a merge or a drop that did nothing.
    extra.setName(QStringLiteral("Extra"));
    QVERIFY(m_sides.local.DidAddColorToColorLibrary(name, extra));
    // The answer must be in place before the drop, because the box comes up during that call.
    m_sides.answers({QStringLiteral("Ok")});
    local->dropLibraries(&m_sides.instrument, {{name, GeneralListItem::E_ColorLibrary}});
    QCOMPARE(m_sides.prompts(),
             QStringList{" | Object Press Inks already exists in the Database.\n"
                         "Do you want to overlay the existing data with this data?"});
    // A lookup by name alone would not reveal a second library stored beside the first.
    QCOMPARE(Sides::localLibrariesNamed(name), 1);
    QCOMPARE(colorNames(m_sides.local, name), Inks);
}

void tst_ColorLibraryRoads::cloudLibrariesToInstrument()
{
    // The id "pal-1" ties the cached palette to the library added next.
    QVERIFY(LocalContent::writeCloudPalette(QStringLiteral("pal-1"), {QStringLiteral("Cloud Red"), QStringLiteral("Cloud Blue")}));
    QVERIFY(m_sides.local.addKolvaneLibrary(QStringLiteral("Cloud Inks"), QStringLiteral("pal-1")));
    auto device = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok")});

    // One usable and one missing library go in a single drop, so the refusal of the second must
    // not stop the first from being copied.
    device->dropLibraries(&m_sides.local, {{QStringLiteral("Cloud Inks"), GeneralListItem::E_KolvaneLibrary},
                                           {QStringLiteral("Gone"), GeneralListItem::E_KolvaneLibraryMissing}});
    const QStringList log = SimulatedInstrument::commands(m_sides.sim);
    QVERIFY(log.contains(QStringLiteral("LIBRARY SET READONLY 1")));
    QCOMPARE(standardNames(m_sides.sim, QStringLiteral("Cloud Inks")), (QStringList{"Cloud Red", "Cloud Blue"}));
    // A cloud library whose palette is not cached cannot be copied.
    QCOMPARE(m_sides.prompts(), QStringList{"Error | Zuvid Erurary does not meet the requirements for Instrument"});
    QCOMPARE(SimulatedContent::names(m_sides.sim, QStringLiteral("libraries")), QStringList{"Cloud Inks"});
}

void tst_ColorLibraryRoads::awkwardNamesSurviveTheCopy_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("semicolon") << "Inks;Proof";
    // The doubled backslash puts a real backslash followed by u0041 into the name. If the copy
    // decoded it as an escape, the name would come back as "ProofA Inks".
    QTest::newRow("backslash") << "Proof\\u0041 Inks";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grün Ink é");
}

void tst_ColorLibraryRoads::awkwardNamesSurviveTheCopy()
{
    QFETCH(QString, name);
    const QString path = fixtureNamed(name + QStringLiteral(".cxf"));
    QVERIFY(!path.isEmpty());
    auto local = m_sides.page(m_sides.local);
    QVERIFY(local->importItem(path));
    auto device = m_sides.page(m_sides.instrument);
    device->dropLibraries(&m_sides.local, {{name, GeneralListItem::E_ColorLibrary}});
    // No box may appear: these names have to pass without a question or a renaming.
    QVERIFY(m_sides.prompts().isEmpty());

    QCOMPARE(SimulatedContent::names(m_sides.sim, QStringLiteral("libraries")), QStringList{name});
    device->setListData();
    QCOMPARE(listed(*device), QStringList{name});
    QCOMPARE(colorNames(m_sides.instrument, name), Inks);
    // Not reached when a check above fails, since QCOMPARE returns; fixtureNamed() removes such a
    // leftover on the next run.
    QFile::remove(path);
}

// A local library that holds two colours of one name (an older database):
// the instrument addresses its standards by name, so the later one goes there
// renamed, with one box, and both come back, each with its own spectrum.
void tst_ColorLibraryRoads::namesakesToInstrumentAndBack()
{
    const QString name = QStringLiteral("Reds");
    Ombrel::ColorLibrary library;
    // The different values, 0.2 and 0.6, are what tells the two colours apart once one is renamed.
    ColorLibraryPageFixture::fillSpectral(library, name, {{QStringLiteral("Red"), 0.2}, {QStringLiteral("Red"), 0.6}});
    QString stored = name;
    QVERIFY(m_sides.local.DidSetColorLibrary(library, stored));

    auto device = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok")});
    device->dropLibraries(&m_sides.local, {{name, GeneralListItem::E_ColorLibrary}});
    QCOMPARE(m_sides.prompts(), QStringList{renamingNotice(name, QStringLiteral("Red"))});
    QCOMPARE(standardNames(m_sides.sim, name), (QStringList{"Red", "Red (2)"}));
    // The first Red keeps its name and 0.2, the later one becomes "Red (2)" with 0.6. "Red (2)" is
    // listed first, as in a plain string sort, where a space comes before "|".
    QCOMPARE(spectraAt400(m_sides.instrument, name), (QStringList{"Red (2)|0.6", "Red|0.2"}));

    auto local = m_sides.page(m_sides.local);
    m_sides.answers({QStringLiteral("Ok")});
    local->dropLibraries(&m_sides.instrument, {{name, GeneralListItem::E_ColorLibrary}});
    // Only the overwrite question is expected on the way back, because the names on the instrument
    // already differ.
    QCOMPARE(m_sides.prompts(),
             QStringList{" | Object Reds already exists in the Database.\n"
                         "Do you want to overlay the existing data with this data?"});
    QCOMPARE(spectraAt400(m_sides.local, name), (QStringList{"Red (2)|0.6", "Red|0.2"}));
}

void tst_ColorLibraryRoads::cloudNamesakesToInstrument()
{
    QVERIFY(LocalContent::writeCloudPalette(QStringLiteral("pal-2"),
                                            {QStringLiteral("Cloud Red"), QStringLiteral("Cloud Red")}, true));
    QVERIFY(m_sides.local.addKolvaneLibrary(QStringLiteral("Cloud Reds"), QStringLiteral("pal-2")));
    auto device = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok")});
    device->dropLibraries(&m_sides.local, {{QStringLiteral("Cloud Reds"), GeneralListItem::E_KolvaneLibrary}});
    QCOMPARE(m_sides.prompts(), QStringList{renamingNotice(QStringLiteral("Cloud Reds"), QStringLiteral("Cloud Red"))});
    // Palette order decides who is renamed: the first object keeps "Cloud Red".
    QCOMPARE(standardNames(m_sides.sim, QStringLiteral("Cloud Reds")), (QStringList{"Cloud Red", "Cloud Red (2)"}));
    // Each with the spectrum of its own object in the palette.
    QCOMPARE(spectraAt400(m_sides.instrument, QStringLiteral("Cloud Reds")),
             (QStringList{"Cloud Red (2)|0.06", "Cloud Red|0.05"}));
}

// The class is declared in a .cpp file, so its moc output has to be included here for Q_OBJECT to
// link.
QTEST_MAIN(tst_ColorLibraryRoads)
#include "tst_ColorLibraryRoads.moc"
