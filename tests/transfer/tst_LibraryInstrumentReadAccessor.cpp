/*
 * Runs the real preparation of a library read against an accessor whose instrument queries are
 * overridden to note a name and answer true or false. A test lists colours in the accessor first,
 * calls _DidPrepareGetLibrary, then looks at the noted steps, at the colours from takeColors, or
 * at the specifications that _PopulateColorSpecifications gathered from those colours into the
 * library. The accessor keeps its colours between these calls, so they have to be listed before
 * the preparation. The last test stands apart and checks Line, the text builder for commands, in
 * its text and byte forms.
 */
#include "ColorLibrary.h"
#include "ColorSpecification.h"
#include "InstrumentSource.h"
#include "LibraryInstrumentReadAccessor.h"

#include <QStandardPaths>
#include <QtTest>

using Ombrel::ColorLibraryColor;

// The read framework without an instrument: the order of the steps, the stop at
// the first failing one, how the colours read are handed over, and the order in
// which the specifications reach the library.
class tst_LibraryInstrumentReadAccessor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepsRunInOrder();
    // QtTest calls the slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void firstFailingStepEndsThePreparation_data();
    void firstFailingStepEndsThePreparation();
    void coloursAreHandedOverByKey();
    void specificationsFollowTheColours();
    void commandLinesOfAnyLength_data();
    void commandLinesOfAnyLength();
};

namespace {

// Records the steps it is asked for; the step named `failAt` answers false.
// The colours are listed by the test.
class RecordingAccessor : public LibraryInstrumentReadAccessor
{
public:
    explicit RecordingAccessor(InstrumentSource& source)
        : LibraryInstrumentReadAccessor(source)
    {
    }

    QStringList steps;
    // Left empty it equals no step name, so the whole preparation succeeds.
    QString failAt;

    bool step(const QString& name)
    {
        // Noted before the answer is given, so a failing step is itself the last entry of the
        // list.
        steps << name;
        return name != failAt;
    }

    // "select" is not in AllSteps, so a preparation that selected the library itself would fail
    // the comparison in stepsRunInOrder.
    bool _DidSelectLibrary(const QString&) override { return step(QStringLiteral("select")); }
    bool _DidGetVersionIsReadOnly(Ombrel::ColorLibrary&, const QString&) override
    {
        return step(QStringLiteral("readonly"));
    }
    bool _DidGetTolerances(const QString&) override { return step(QStringLiteral("tolerances")); }
    bool _DidGetReflectanceData(const QString&) override { return step(QStringLiteral("reflectance")); }
    // The enum is printed as its number. The TV/TVI step below uses the same wording, so only the
    // number tells the two kinds apart in the list.
    bool _DidGetLabLCHData(const QString&, Ombrel::EColorSpace space) override
    {
        return step(QStringLiteral("colorspace %1").arg(space));
    }
    bool _DidGetDensityData(const QString&) override { return step(QStringLiteral("density")); }
    bool _DidGetTVTVIData(const QString&, Ombrel::EColorSpace space) override
    {
        return step(QStringLiteral("colorspace %1").arg(space));
    }
    bool _DidGetColorSpecifications(Ombrel::ColorSpecificationCollection& specifications, const QString&) override
    {
        // The collection is filled before the step is noted, so it is filled even when this step
        // is the one told to fail.
        _PopulateColorSpecifications(specifications);
        return step(QStringLiteral("specifications"));
    }
    ColorLibraryColor* _CreateColor() override { return new ColorLibraryColor; }

    using LibraryInstrumentReadAccessor::_DidPrepareGetLibrary;
    using LibraryInstrumentReadAccessor::takeColors;

    // Lists a colour under `key` that holds `data` under `filter`.
    ColorLibraryColor* list(int key, const ColorLibraryColor::ColorData& data, Ombrel::EFilter filter,
                            Ombrel::EColorSpace space)
    {
        // The pointer returned is the very object given to addColor. A test can compare it by
        // address later, or add more data to it before the preparation runs.
        auto* color = new ColorLibraryColor;
        color->setName(QStringLiteral("Colour %1").arg(key));
        color->setColorData(data, filter, space);
        addColor(key, QueryColor{key, color->name(), Ombrel::ColorTypeNone, false}, color);
        return color;
    }
};

// Serves both as the expected order and as the source of the failure rows. The entries must match
// the strings of the overrides, including the numeric values of EColorSpace.
const QStringList AllSteps{QStringLiteral("readonly"),     QStringLiteral("reflectance"),
                           QStringLiteral("colorspace 2"), QStringLiteral("colorspace 3"),
                           QStringLiteral("density"),      QStringLiteral("colorspace 6"),
                           QStringLiteral("colorspace 7"), QStringLiteral("tolerances"),
                           QStringLiteral("specifications")};

ColorLibraryColor::ColorDataDoubles spectral(double value, const QSharedPointer<Ombrel::ColorSpecification>& spec)
{
    ColorLibraryColor::ColorDataDoubles data(QVector<double>(31, value));
    data.setSpecification(spec);
    return data;
}

ColorLibraryColor::ColorDataLabLch labData(double l, const QSharedPointer<Ombrel::ColorSpecification>& spec)
{
    ColorLibraryColor::ColorDataLabLch data(QVector<double>{l, 0, 0});
    data.setSpecification(spec);
    return data;
}

} // namespace

void tst_LibraryInstrumentReadAccessor::initTestCase()
{
    // Sends QStandardPaths to test locations, so a run does not touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_LibraryInstrumentReadAccessor::stepsRunInOrder()
{
    InstrumentSource source(nullptr);
    RecordingAccessor accessor(source);
    QStringList progress;
    // Both signals write into one list, so the comparison at the end also fixes their order: a
    // single label text, then a single reset.
    connect(&accessor, &LibraryInstrumentAccessor::sgSetProgressDialogLabelText,
            [&](const QString& text) { progress << text; });
    connect(&accessor, &LibraryInstrumentAccessor::sgProgressReset, [&] { progress << QStringLiteral("reset"); });
    Ombrel::ColorLibrary library;
    QVERIFY(accessor._DidPrepareGetLibrary(library));
    QCOMPARE(accessor.steps, AllSteps);
    QCOMPARE(progress, (QStringList{QStringLiteral("Preparing Library ..."), QStringLiteral("reset")}));
}

void tst_LibraryInstrumentReadAccessor::firstFailingStepEndsThePreparation_data()
{
    QTest::addColumn<int>("failing");
    // The row carries the position, not the name, because the test needs it to cut the expected
    // list.
    for (int i = 0; i < AllSteps.size(); ++i)
        QTest::newRow(qPrintable(AllSteps.at(i))) << i;
}

void tst_LibraryInstrumentReadAccessor::firstFailingStepEndsThePreparation()
{
    QFETCH(int, failing);
    InstrumentSource source(nullptr);
    RecordingAccessor accessor(source);
    accessor.failAt = AllSteps.at(failing);
    Ombrel::ColorLibrary library;
    QVERIFY(!accessor._DidPrepareGetLibrary(library));
    // With failing = 2 the step "colorspace 2" answers false, and the list must be the first three
    // entries: "readonly", "reflectance", "colorspace 2". A longer list would mean that the
    // preparation went on after the failure.
    QCOMPARE(accessor.steps, AllSteps.mid(0, failing + 1));
}

void tst_LibraryInstrumentReadAccessor::coloursAreHandedOverByKey()
{
    const auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    QMap<int, ColorLibraryColor*> colors;
    ColorLibraryColor* five = nullptr;
    ColorLibraryColor* two = nullptr;
    {
        InstrumentSource source(nullptr);
        RecordingAccessor accessor(source);
        // Key 5 is listed before key 2; QMap returns its keys in ascending order, hence the
        // expected 2, 5.
        five = accessor.list(5, spectral(0.2, m0), Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);
        two = accessor.list(2, labData(61, m0), Ombrel::FilterM1, Ombrel::ColorSpaceLab);
        // The temporary library is gone when this statement ends, so the colours checked later
        // cannot lean on it.
        QVERIFY(accessor._DidPrepareGetLibrary(*std::make_unique<Ombrel::ColorLibrary>()));
        colors = accessor.takeColors();
        QVERIFY(accessor.takeColors().isEmpty()); // handed over once
    }
    // The colours outlive the accessor, with the data the steps put into them.
    QCOMPARE(colors.keys(), (QList<int>{2, 5}));
    QCOMPARE(colors.value(2), two);
    QCOMPARE(colors.value(5), five);
    QVERIFY(five->HasReflectanceData(Ombrel::FilterM0));
    const auto* lab = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
        two->colorData(Ombrel::FilterM1, Ombrel::ColorSpaceLab));
    // The cast gives null for missing data or data of another type. QVERIFY leaves the test in
    // that case, before the pointer is used.
    QVERIFY(lab);
    QCOMPARE(lab->values().first(), 61.0);
    // After takeColors the colours belong to the test, which has to delete them.
    qDeleteAll(colors);
}

void tst_LibraryInstrumentReadAccessor::specificationsFollowTheColours()
{
    InstrumentSource source(nullptr);
    RecordingAccessor accessor(source);
    const auto a = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    const auto b = Ombrel::DefaultColorSpecification(Ombrel::FilterM0, QStringLiteral("D65"), 10);
    const auto equalToA = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    // Key 3 comes first, but every colour's spectra are taken before L*a*b*.
    accessor.list(7, spectral(0.3, a), Ombrel::FilterM1, Ombrel::ColorSpaceSpectral);
    accessor.list(9, spectral(0.5, equalToA), Ombrel::FilterM1, Ombrel::ColorSpaceSpectral);
    ColorLibraryColor* three = accessor.list(3, labData(50, b), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    // A spectrum of key 3 comes before those of keys 7 and 9.
    const auto c = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    // Added after the colour was listed. It still counts, because the specifications are gathered
    // only when the last step runs.
    three->setColorData(spectral(0.1, c), Ombrel::FilterM2, Ombrel::ColorSpaceSpectral);

    Ombrel::ColorLibrary library;
    const auto held = Ombrel::DefaultColorSpecification(Ombrel::FilterM0, QStringLiteral("D65"), 10);
    // Put in before the read and expected at index 0 afterwards: the preparation appends to what
    // the library holds and does not clear it.
    library.colorSpecifications().AddSpecification(held);
    QVERIFY(accessor._DidPrepareGetLibrary(library));
    const Ombrel::ColorSpecificationCollection& specs = library.colorSpecifications();
    // Starting from the one held, the spectra add c (key 3) and a (key 7), while key 9 repeats a.
    // The L*a*b* data of key 3 then brings b, which equals the one held. Four candidates add two,
    // which makes three.
    QCOMPARE(specs.size(), 3);
    QCOMPARE(specs.at(0), held); // equal to B: B adds nothing
    QCOMPARE(specs.at(1), c);
    QCOMPARE(specs.at(2), a);
}

void tst_LibraryInstrumentReadAccessor::commandLinesOfAnyLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("a command") << QStringLiteral("STANDARD") << 12;
    // The smallest int, written as a subtraction because 2147483648 does not fit an int and the
    // column needs one. With its sign it takes 11 characters.
    QTest::newRow("a negative number") << QStringLiteral("PATCH") << -2147483647 - 1;
    QTest::newRow("beyond Latin-1") << QStringLiteral("\u0141ab\u00e9") << 7;
    // Either side of the length a line holds in itself, and far beyond it.
    for (int length : {60, 84, 86, 87, 88, 89, 300})
        QTest::newRow(qPrintable(QStringLiteral("name of %1").arg(length)))
            << QString(length, QLatin1Char('n')) << 1234567;
}

void tst_LibraryInstrumentReadAccessor::commandLinesOfAnyLength()
{
    using Line = LibraryInstrumentReadAccessor::Line;
    QFETCH(QString, name);
    QFETCH(int, number);
    // The expected text is built from the Latin-1 form, and text() is compared with it too, so the
    // '?' has to show in both forms of the line.
    QString latin1 = name;
    for (QChar& c : latin1) {
        if (c.unicode() > 0xFF)
            c = QLatin1Char('?');
    }
    // With the number 1234567 this adds 24 characters to the name (16 + 7 + 1), so a name of 88
    // gives a line of 112.
    const QString prefix = latin1 + QStringLiteral(" GET COLORSPACE ") + QString::number(number) + QLatin1Char(' ');
    Line line;
    line << name << " GET COLORSPACE " << number << ' ';
    QCOMPARE(line.text(), prefix);
    QCOMPARE(QString::fromLatin1(line.bytes()), prefix);
    // A copy goes on without changing the line it came from, both ways.
    Line longer = line;
    longer << "DATA" << ' ' << 8;
    Line assigned;
    assigned << "X";
    // The target already holds "X", which the assignment must drop: the expected text below starts
    // with the prefix.
    assigned = longer;
    assigned << QLatin1String(" more");
    QCOMPARE(line.text(), prefix);
    QCOMPARE(QString::fromLatin1(line.bytes()), prefix);
    QCOMPARE(longer.text(), prefix + QStringLiteral("DATA 8"));
    QCOMPARE(QString::fromLatin1(longer.bytes()), prefix + QStringLiteral("DATA 8"));
    QCOMPARE(QString::fromLatin1(assigned.bytes()), prefix + QStringLiteral("DATA 8 more"));
    QCOMPARE(Line(latin1 + QStringLiteral(" GET")).text(), latin1 + QStringLiteral(" GET"));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after it
// or its meta-object code would be missing at link time.
QTEST_MAIN(tst_LibraryInstrumentReadAccessor)
#include "tst_LibraryInstrumentReadAccessor.moc"
