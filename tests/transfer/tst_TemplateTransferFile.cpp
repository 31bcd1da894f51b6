/*
 * Fills a database with hand-made template rows, has DataAccessor export one template by name and
 * checks the text that comes out. Text checks go through exported(), which writes into memory;
 * tolerances() and shape() then cut the text down to the part a test compares. wholeFiles() and
 * refusedExports() also use the overload that writes to the fixed transfer path, to see the
 * finished file or its absence. QtTest calls init() and cleanup() around each data row, so a row
 * has its own database and finds no file from the row before.
 */
#include "DataAccessor.h"
#include "TemplateRows.h"
#include "TransferFile.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <memory>

using TemplateRows::Patch;

// The job-template transfer file written from the local database: whole
// files byte for byte, the Tint/GrayBalance lines, the tolerance forms, the
// calibration-standard lines, tone values and their increases, solids with
// several density rows, and the failures that leave no file behind.
class tst_TemplateTransferFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeFiles_data();
    void wholeFiles();
    void percentages_data();
    void percentages();
    void toleranceForms_data();
    void toleranceForms();
    void measurementSections_data();
    void measurementSections();
    void solidWithTwoDensityRowsIsWrittenOnce();
    void patchesOfOneColourEachCarryItsRows();
    void refusedExports_data();
    void refusedExports();
    void writeErrorIsAFailure();

private:
    // Held by pointer so that cleanup() can destroy one row's database before init() makes the
    // next; reset(new ...) alone would build the new one while the old still exists.
    std::unique_ptr<TestDatabase> m_database;
};

namespace {

const QString Name = QStringLiteral("T");

// A template "T" (density condition M1, colour condition M2, status T) and its
// specification; returns the specification id.
int bareTemplate(int* templateId = nullptr)
{
    const int t = TemplateRows::addTemplate(Name, 1);
    TemplateRows::addConfiguration(t, QStringLiteral("D50/2"), 5, 1, 2, 1);
    if (templateId)
        *templateId = t;
    return TemplateRows::addSpecification(t, QStringLiteral("D50"), 2, QStringLiteral("VOKZ"));
}

// Returns whatever reached the buffer, also when the export fails, which lets refusedExports()
// look at the unfinished text. Callers that pass no `written` rely on their text comparison to
// notice a failure.
QString exported(const QString& name = Name, bool* written = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool ok = DataAccessor::Instance()->writeJobTemplateExport(name, buffer);
    if (written)
        *written = ok;
    return QString::fromUtf8(buffer.data());
}

// The text from the first "[Tolerance]" on, with the empty line before it.
QString tolerances(const QString& text)
{
    // Nothing is cut off at the end, so a second tolerance, or anything else written after the
    // first, makes the comparison fail. Without a tolerance section the result is empty, as the
    // rows with an expected "" need it.
    const int start = text.indexOf(QStringLiteral("\n[Tolerance]"));
    return start < 0 ? QString() : text.mid(start);
}

// The patches' measurement lines in short: "CalStd", "Refl" and the type of
// each colour space, in file order.
QString shape(const QString& text)
{
    QStringList out;
    for (const QString& line : text.mid(text.indexOf(QStringLiteral("[Patch]"))).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("CalStd=")) || line.startsWith(QLatin1String("Refl=")))
            out << line.left(line.indexOf(QLatin1Char('=')));
        else if (line.startsWith(QLatin1String("Type=")) && !line.startsWith(QLatin1String("Type=d")))
            out << line.mid(5);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

void tst_TemplateTransferFile::init()
{
    m_database.reset(new TestDatabase);
    QVERIFY(m_database->open());
}

void tst_TemplateTransferFile::cleanup()
{
    // QtTest runs cleanup() after a failed check too, so the transfer file is removed either way.
    // refusedExports() depends on that, as it takes a file at this path for one the refused export
    // left behind.
    m_database.reset();
    TransferFile::remove(QLatin1String(TransferFile::TemplateTransferName));
}

void tst_TemplateTransferFile::wholeFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("process solid and tint") << "Process Set" << "process-set.qjb";
    QTest::newRow("PSO spot and overprint") << "PSO Coated" << "pso-coated.qjb";
    QTest::newRow("grey balance and paper") << "Gray Set" << "gray-set.qjb";
}

void tst_TemplateTransferFile::wholeFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The three templates are stored for each row, so the export has to pick out the named one's
    // rows from among its neighbours'.
    TemplateRows::processTemplate();
    TemplateRows::psoTemplate();
    TemplateRows::grayTemplate();

    QSignalSpy labels(DataAccessor::Instance(), &DataAccessor::setProgressDialogLabelText);
    QVERIFY(DataAccessor::Instance()->writeJobTemplateExport(name));
    QCOMPARE(labels.count(), 1);
    QFile written(TransferFile::path(QLatin1String(TransferFile::TemplateTransferName)));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QFile reference(QStringLiteral(OMBREL_TEST_DATA_DIR "/transfer/") + expected);
    QVERIFY(reference.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), QString::fromUtf8(reference.readAll()));
    // The mask leaves 0 when neither the group nor others may read the file.
    QCOMPARE(int(written.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)), 0);
}

void tst_TemplateTransferFile::percentages_data()
{
    QTest::addColumn<int>("patchType");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QString>("line");
    // A value given twice appears once, and the line is filled with zeros to three numbers: 25,
    // 50, 25 becomes "25 50 0". Three is a minimum, not a limit, as the four tints show. The blank
    // before the line break is part of the format.
    QTest::newRow("two tints") << 3 << QList<int>{25, 50, 25} << "Tint=25 50 0 \n";
    QTest::newRow("four tints") << 3 << QList<int>{10, 20, 30, 40} << "Tint=10 20 30 40 \n";
    QTest::newRow("no tint") << 3 << QList<int>{} << "";
    QTest::newRow("one grey balance") << 5 << QList<int>{50} << "GrayBalance=50 0 0 \n";
    QTest::newRow("three grey balances") << 5 << QList<int>{25, 50, 75} << "GrayBalance=25 50 75 \n";
}

void tst_TemplateTransferFile::percentages()
{
    QFETCH(int, patchType);
    QFETCH(QList<int>, values);
    QFETCH(QString, line);
    int t = 0;
    bareTemplate(&t);
    // Without this solid the "no tint" row would have no patches; such an export is refused, and
    // the missing line would then prove nothing.
    TemplateRows::addPatch(t, QStringLiteral("Solid"), QStringLiteral("{s}"), Patch{2, 5});
    for (const int value : values) {
        Patch patch{patchType, 5};
        // Both fields get the same value, so these rows do not show which of the two the line is
        // taken from.
        patch.percentage = patch.nominal = value;
        TemplateRows::addPatch(t, QStringLiteral("P%1").arg(value), QStringLiteral("{p}"), patch);
    }
    const QString text = exported();
    const QString key = patchType == 3 ? QStringLiteral("Tint=") : QStringLiteral("GrayBalance=");
    if (line.isEmpty())
        QVERIFY(!text.contains(key));
    else
        QVERIFY2(text.contains(QLatin1Char('\n') + line), qPrintable(text));
}

void tst_TemplateTransferFile::toleranceForms_data()
{
    QTest::addColumn<int>("patchType");
    QTest::addColumn<int>("colorType");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("expected");

    // The three values go to High as they are and to Low with their sign turned. %2 is the
    // measurement condition: the template's colour condition M2 for dLab, dE00 and dEcmc, its
    // density condition M1 for dLAB, Spread, dTV, dTVI and dDensity.
    const QList<double> v{1, 2, 3};
    const QString head = QStringLiteral("\n[Tolerance]\nType=%1\nIllumFilter=%2\nIllumObs=D50/2\n");
    const QString three = QStringLiteral("High=1 2 3\nLow=-1 -2 -3\n");
    QTest::newRow("dLab on an overprint") << 4 << 2 << "dLab" << v << head.arg("dLab", "M2") + three;
    QTest::newRow("dLab on paper") << 1 << 4 << "dLab" << v << head.arg("dLab", "M2") + three;
    QTest::newRow("dLAB on paper") << 1 << 4 << "dLAB" << v << head.arg("dLAB", "M1") + three;
    QTest::newRow("dLAB on a solid") << 2 << 5 << "dLAB" << v << head.arg("dLAB", "M1") + "DensityStatus=T\n" + three;
    QTest::newRow("dLAB on a spot solid") << 2 << 1 << "dLAB" << v
                                          << head.arg("dLAB", "M1") + "DensityStatus=Spectral\n" + three;
    QTest::newRow("dLAB on a tint") << 3 << 5 << "dLAB" << v << head.arg("dLAB", "M1") + "DensityStatus=T\n" + three;
    // An empty text means that the whole section is left out. Type names are case-sensitive: an
    // overprint gets dLab but not dLAB, a tint gets Spread but not SPREAD.
    QTest::newRow("dLAB on an overprint") << 4 << 2 << "dLAB" << v << "";
    QTest::newRow("dLAB on a grey balance") << 5 << 3 << "dLAB" << v << "";
    QTest::newRow("Spread on a tint") << 3 << 5 << "Spread" << v
                                      << head.arg("Spread", "M1") + "DensityStatus=T\nHigh=1 2 3\n";
    QTest::newRow("Spread on a solid") << 2 << 5 << "Spread" << v << head.arg("Spread", "M1") + three;
    QTest::newRow("SPREAD on a tint") << 3 << 5 << "SPREAD" << v << "";
    QTest::newRow("dTV on a tint") << 3 << 5 << "dTV" << v << head.arg("dTV", "M1") + "DensityStatus=T\n" + three;
    QTest::newRow("dTVI on a tint") << 3 << 5 << "dTVI" << v << head.arg("dTVI", "M1") + "DensityStatus=T\n" + three;
    QTest::newRow("dTV on a solid") << 2 << 5 << "dTV" << v << "";
    // The first value is the limit, the rest are coefficients, filled with zeros to three: 2, 2, 1
    // gives High=2, Low=-2 and "COEF=2 1 0".
    QTest::newRow("dE00 2,1,1,1") << 2 << 5 << "dE00" << QList<double>{2, 1, 1, 1}
                                  << head.arg("dE00", "M2") + "High=2\nLow=-2\nCOEF=1 1 1\n";
    QTest::newRow("dEcmc 2,2,1") << 2 << 5 << "dEcmc" << QList<double>{2, 2, 1}
                                 << head.arg("dEcmc", "M2") + "High=2\nLow=-2\nCOEF=2 1 0\n";
    // A density tolerance has one value but four places, and the colour decides the place:
    // yellow's 0.15 goes to the third, a spot colour's 0.1 to the first. The spot colour also gets
    // a Coef line starting with its wavelength, 520. A grey balance gets just the head of the
    // section.
    QTest::newRow("yellow dDensity 0.15") << 2 << 7 << "dDensity" << QList<double>{0.15}
                                          << head.arg("dDensity", "M1")
                                                 + "High=0 0 0.15 0\nLow=0 0 -0.15 0\nDensityStatus=T\n";
    QTest::newRow("spot dDensity") << 2 << 1 << "dDensity" << QList<double>{0.1}
                                   << head.arg("dDensity", "M1")
                                          + "Coef=520 0 0 0 0\nHigh=0.1 0 0 0\nLow=-0.1 0 0 0\nDensityStatus=Spectral\n";
    QTest::newRow("grey balance dDensity") << 5 << 3 << "dDensity" << QList<double>{0.1} << head.arg("dDensity", "M1");
}

void tst_TemplateTransferFile::toleranceForms()
{
    QFETCH(int, patchType);
    QFETCH(int, colorType);
    QFETCH(QString, type);
    QFETCH(QList<double>, values);
    QFETCH(QString, expected);
    int t = 0;
    bareTemplate(&t);
    Patch patch{patchType, colorType};
    patch.spectralWaveLength = 520;
    const int color = TemplateRows::addPatch(t, QStringLiteral("P"), QStringLiteral("{p}"), patch);
    const QString colorTypeName = Ombrel::ColorTypeName(static_cast<Ombrel::EColorType>(colorType));
    TemplateRows::addTolerance(color, 1, type, colorTypeName, QStringLiteral("D50/2"), values);
    // Not template tolerances, or of another colour type: never written.
    TemplateRows::addTolerance(color, 0, QStringLiteral("dE"), colorTypeName, QStringLiteral("D50/2"), {9});
    TemplateRows::addTolerance(color, 1, QStringLiteral("dE"), QStringLiteral("Unknown Color Type"),
                               QStringLiteral("D50/2"), {9});
    QCOMPARE(tolerances(exported()), expected);
}

void tst_TemplateTransferFile::measurementSections_data()
{
    QTest::addColumn<int>("patchType");
    QTest::addColumn<QStringList>("reflectances");
    QTest::addColumn<QStringList>("labs");
    QTest::addColumn<QList<double>>("toneValues");
    QTest::addColumn<QString>("expected");

    // Paper repeats CalStd before each spectrum, while a tint writes its spectrum first and CalStd
    // after it. The test stores a tone increase of 12 for rows with Lab or tone values; it shows
    // up as TVI on the tint, but not on paper or the solid.
    QTest::newRow("paper with two spectra and Lab")
        << 1 << QStringList{"M0", "M2"} << QStringList{"M0"} << QList<double>{} << "CalStd Refl CalStd Refl Lab";
    QTest::newRow("tint with a spectrum and Lab")
        << 3 << QStringList{"M1"} << QStringList{"M1", "M2"} << QList<double>{} << "Refl CalStd Lab Lab TVI";
    QTest::newRow("solid without spectrum") << 2 << QStringList{} << QStringList{"M1"} << QList<double>{}
                                            << "CalStd Lab";
    QTest::newRow("nothing stored") << 2 << QStringList{} << QStringList{} << QList<double>{} << "";
    QTest::newRow("overprint: trapping only") << 4 << QStringList{} << QStringList{} << QList<double>{}
                                              << "TRAPPING";
    // The tone value decides which sections appear, although the increase of 12 is stored each
    // time: 40 gives TV alone, 0 gives TVI alone, the two together give both, and -5 gives
    // neither.
    QTest::newRow("tone value 40") << 3 << QStringList{} << QStringList{} << QList<double>{40} << "CalStd TV";
    QTest::newRow("tone value 0") << 3 << QStringList{} << QStringList{} << QList<double>{0} << "CalStd TVI";
    QTest::newRow("tone values 40, 0") << 3 << QStringList{} << QStringList{} << QList<double>{40, 0}
                                       << "CalStd TV TVI";
    QTest::newRow("negative tone value") << 3 << QStringList{} << QStringList{} << QList<double>{-5} << "";
}

void tst_TemplateTransferFile::measurementSections()
{
    QFETCH(int, patchType);
    QFETCH(QStringList, reflectances);
    QFETCH(QStringList, labs);
    QFETCH(QList<double>, toneValues);
    QFETCH(QString, expected);
    int t = 0;
    const int spec = bareTemplate(&t);
    const int color = TemplateRows::addPatch(t, QStringLiteral("P"), QStringLiteral("{p}"), Patch{patchType, 2});
    for (const QString& filter : reflectances)
        TemplateRows::addReflectance(color, spec, filter, 0.123456789, 0.001);
    for (const QString& filter : labs)
        TemplateRows::addLab(color, spec, filter, 50, 1, 2);
    for (const double value : toneValues)
        TemplateRows::addTone(color, spec, QStringLiteral("M1"), 1, value, QStringLiteral("SCTV"));
    if (!toneValues.isEmpty() || !labs.isEmpty())
        TemplateRows::addTone(color, spec, QStringLiteral("M1"), 0, 12, QStringLiteral("Murray-Davies"), true);
    const QString text = exported();
    QCOMPARE(shape(text), expected);
    // Stored fractions come out as percentages with six significant digits: 0.123456789 gives
    // 12.3457, and the next value, 0.001 higher, gives 12.4457.
    if (!reflectances.isEmpty())
        QVERIFY(text.contains(QStringLiteral("Refl=%1 12.3457 12.4457 ").arg(reflectances.first())));
    if (toneValues.contains(40))
        QVERIFY(text.contains(QStringLiteral("DensityStatus=A\nData=40 2 0.00 \n")));
    // TVI is the last section where it is expected, so the file has to end with its data, the
    // stored 12.
    if (expected.endsWith(QLatin1String("TVI")))
        QVERIFY(text.endsWith(QStringLiteral("IllumObs=D50/2\nData=12 0 0.00 \n")));
}

void tst_TemplateTransferFile::solidWithTwoDensityRowsIsWrittenOnce()
{
    int t = 0;
    bareTemplate(&t);
    Patch spot{2, 1};
    // Three different wavelengths, 480 here and 470 and 490 in the density rows, tell where a
    // written number comes from: ColorResponse takes the 490 of the chosen row, while the Data
    // line joins that row's density 1.45 with the patch's own 480.
    spot.spectralWaveLength = 480;
    const int color = TemplateRows::addPatch(t, QStringLiteral("Spot"), QStringLiteral("{s}"), spot);
    TemplateRows::addDensity(color, 0, 1.1, 7, 470);
    TemplateRows::addDensity(color, 1, 1.45, 7, 490);
    // The template flag is stored as the text "true" here, where toleranceForms() stores 1; both
    // forms have to count as a template tolerance.
    TemplateRows::addTolerance(color, QStringLiteral("true"), QStringLiteral("dE"), QStringLiteral("Spot Color"),
                               QStringLiteral("D50/2"), {3});
    const QString text = exported();
    QCOMPARE(text.count(QStringLiteral("[Ink]")), 1);
    QCOMPARE(text.count(QStringLiteral("[Patch]")), 1);
    QCOMPARE(text.count(QStringLiteral("[Tolerance]")), 1);
    QVERIFY(text.contains(QStringLiteral("\nSize=1\n")));
    QVERIFY(text.contains(QStringLiteral("\nNumInks=1\n")));
    // The row of the template's density condition.
    QVERIFY(text.contains(QStringLiteral("ColorResponse=490\n")));
    QVERIFY(text.contains(QStringLiteral("Data=1.45 480 0 0\n")));
}

// Two patches of one colour, between two other colours: each patch gets the
// colour's spectra, L*a*b* values and tolerances, the others only their own.
void tst_TemplateTransferFile::patchesOfOneColourEachCarryItsRows()
{
    int t = 0;
    const int spec = bareTemplate(&t);
    const int before = TemplateRows::addPatch(t, QStringLiteral("A"), QStringLiteral("{a}"), Patch{2, 5});
    const int shared = TemplateRows::addPatch(t, QStringLiteral("B"), QStringLiteral("{b}"), Patch{2, 5});
    Patch tint{3, 5};
    tint.percentage = 50;
    // The second patch goes straight into patch_types with the id that addPatch() returned for the
    // first, which is what makes the two share a colour.
    TemplateRows::insert(QStringLiteral("patch_types"),
                         {QStringLiteral("color_id"), QStringLiteral("patchType"), QStringLiteral("patchColorType"),
                          QStringLiteral("percentage")},
                         {shared, tint.patchType, tint.colorType, tint.percentage});
    const int after = TemplateRows::addPatch(t, QStringLiteral("C"), QStringLiteral("{c}"), Patch{2, 5});
    // The Lab rows are stored in the opposite order of the patches, C, B, A, so an export that
    // went by stored order would give values to the wrong patch.
    TemplateRows::addLab(after, spec, QStringLiteral("M2"), 70, 0, 0);
    TemplateRows::addReflectance(shared, spec, QStringLiteral("M1"), 0.5, 0.001);
    TemplateRows::addLab(shared, spec, QStringLiteral("M1"), 50, 1, 2);
    TemplateRows::addLab(before, spec, QStringLiteral("M0"), 90, 0, 0);
    TemplateRows::addTolerance(shared, 1, QStringLiteral("dE00"), QStringLiteral("Process Color Cyan"),
                               QStringLiteral("D50/2"), {2, 1, 1, 1});
    const QString text = exported();
    // In patch order: "CalStd Lab" for A, "CalStd Refl Lab" for B's solid, "Refl CalStd Lab" for
    // its tint and "CalStd Lab" for C.
    QCOMPARE(shape(text), QStringLiteral("CalStd Lab CalStd Refl Lab Refl CalStd Lab CalStd Lab"));
    QCOMPARE(text.count(QStringLiteral("Refl=M1 50 50.1 ")), 2);
    QCOMPARE(text.count(QStringLiteral("Data=50 1 2\n")), 2);
    QCOMPARE(text.count(QStringLiteral("[Tolerance]\nType=dE00\n")), 2);
}

void tst_TemplateTransferFile::refusedExports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("labRows");
    QTest::newRow("unknown name") << "Nobody" << 0;
    QTest::newRow("template without patches") << "Empty" << 0;
    QTest::newRow("more colour spaces than slots") << "T" << 9;
}

void tst_TemplateTransferFile::refusedExports()
{
    QFETCH(QString, name);
    QFETCH(int, labRows);
    TemplateRows::addTemplate(QStringLiteral("Empty"));
    int t = 0;
    const int spec = bareTemplate(&t);
    const int color = TemplateRows::addPatch(t, QStringLiteral("P"), QStringLiteral("{p}"), Patch{2, 2});
    for (int i = 0; i < labRows; ++i)
        TemplateRows::addLab(color, spec, QStringLiteral("M1"), 50, i, 2);

    // Both overloads have to refuse. The one with a fixed path may leave no file, while the one
    // given a device reports false and keeps in the buffer what was already written.
    QVERIFY(!DataAccessor::Instance()->writeJobTemplateExport(name));
    QVERIFY(!QFile::exists(TransferFile::path(QLatin1String(TransferFile::TemplateTransferName))));
    bool written = true;
    const QString text = exported(name, &written);
    QVERIFY(!written);
    // With no such template, or one without patches, the text stops after the density condition,
    // which is 0 in both rows.
    if (labRows == 0)
        QVERIFY(text.endsWith(QStringLiteral("DENSITYMEASCONDITION=%1\n").arg(name == QLatin1String("T") ? 1 : 0)));
}

void tst_TemplateTransferFile::writeErrorIsAFailure()
{
    int t = 0;
    bareTemplate(&t);
    TemplateRows::addPatch(t, QStringLiteral("P"), QStringLiteral("{p}"), Patch{2, 5});
    // On Linux, /dev/full can be opened but fails writes as a full disk would. Unbuffered makes
    // QFile pass the data on at once; with a buffer the error might not show until a flush after
    // the export had returned.
    QFile full(QStringLiteral("/dev/full"));
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QString problem;
    QVERIFY(!DataAccessor::Instance()->writeJobTemplateExport(Name, full, &problem));
    QVERIFY(!problem.isEmpty());
}

QTEST_MAIN(tst_TemplateTransferFile)
#include "tst_TemplateTransferFile.moc"
