#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibraryColor.h"
#include "ColorRecordWriter.h"
#include "CommandChannel.h"
#include "ReplyReader.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "StandardRecordReadBack.h"
#include "Tolerance.h"

#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

using ColorLibraryColor = Ombrel::ColorLibraryColor;
using Command = ColorRecordWriter::Command;
using Result = StandardRecordReadBack::Result;

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Result)

// The read-back of a standard's record against the simulated instrument:
// every value it can be asked for is read once, at the standard's position;
// a value the instrument holds otherwise is found; a line it does not know is
// never taken as confirmed.
class tst_StandardRecordReadBack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void everyLineIsConfirmedOnce_data();
    void everyLineIsConfirmedOnce();
    void eachValueReadIsCompared_data();
    void eachValueReadIsCompared();
    void lineNotKnownIsNotConfirmed_data();
    void lineNotKnownIsNotConfirmed();
    void numbersRepeatedAsSentAreReadAsNumbers_data();
    void numbersRepeatedAsSentAreReadAsNumbers();
    void numbersHeldWithMoreDigits_data();
    void numbersHeldWithMoreDigits();

private:
    // Stores `record` as the second standard of a new, selected library.
    void store(const QVector<Command>& record);
    // Stores the record of a plain colour whose L*a*b* line sends `sent`, the
    // instrument answering `held` for it, and compares the record with what it holds.
    void compareDataLine(const QString& sent, const QString& held, Result result);

    OmbrelSimControl m_sim;
};

namespace {

QVector<double> spectrum(double offset)
{
    QVector<double> values;
    for (int i = 0; i < 31; ++i)
        values << offset + 0.02 * i;
    return values;
}

// A colour with every part a record can carry: spectra, L*a*b* and L*C*h,
// process and spot densities, tolerances of several kinds, a recipe, the cloud mark.
ColorLibraryColor richColor()
{
    ColorLibraryColor color;
    color.setName(QStringLiteral("Rich blue"));
    color.setGuid(QStringLiteral("6f1c2a4e-0d3b-4c5a-9e8f-1a2b3c4d5e6f"));
    color.setCloudColor(true);
    for (const Ombrel::EFilter f : {Ombrel::FilterM0, Ombrel::FilterM2}) {
        ColorLibraryColor::ColorDataDoubles refl(spectrum(0.05 + 0.01 * f));
        refl.setSpecification(Ombrel::DefaultColorSpecification(f));
        color.setColorData(refl, f, Ombrel::ColorSpaceSpectral);
    }
    ColorLibraryColor::ColorDataLabLch lab(QVector<double>{41.25, -12.5, -48.125});
    lab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1, QStringLiteral("D65"), 10));
    color.setColorData(lab, Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    ColorLibraryColor::ColorDataLabLch lch(QVector<double>{41.25, 50.0, 255.5});
    lch.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM2, QStringLiteral("D50"), 2));
    color.setColorData(lch, Ombrel::FilterM2, Ombrel::ColorSpaceLch);
    ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1));
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorCyan);
    density.setDensityStatus(Ombrel::DensityStatusE);
    density.setWhiteBase(Ombrel::WhiteBaseAbsolute);
    density.setDensityValue(1.42);
    color.setColorData(density, Ombrel::FilterM1, Ombrel::ColorSpaceDensity);
    ColorLibraryColor::ColorDataDensity spot;
    spot.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    spot.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorSpot);
    spot.setSingleWaveLength(560);
    spot.setDensityValue(0.95);
    color.setColorData(spot, Ombrel::FilterM0, Ombrel::ColorSpaceDensity);
    for (const Tolerance::EToleranceType kind : {Tolerance::ToleranceDE00, Tolerance::ToleranceDEcmc,
                                                 Tolerance::ToleranceDDensity, Tolerance::ToleranceDLab}) {
        Tolerance tolerance;
        tolerance.SetToleranceType(kind);
        for (int i = 1; i <= 6; ++i)
            tolerance.SetValue(i, 0.5 * i);
        tolerance.FilterCategory = Ombrel::FilterM1;
        tolerance.DensityStatus = Ombrel::DensityStatusT;
        tolerance.IllumObs = QStringLiteral("D65/10");
        color.addTolerance(tolerance);
    }
    color.setRecipes({{Ombrel::FilterM1, {{QStringLiteral("Cyan"), 0.4}, {QStringLiteral("White"), 0.6}}}});
    return color;
}

// A colour with an L*a*b* set alone.
ColorLibraryColor plainColor()
{
    ColorLibraryColor color;
    color.setName(QStringLiteral("Plain"));
    ColorLibraryColor::ColorDataLabLch lab(QVector<double>{60, 10, -20});
    lab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0, QStringLiteral("D50"), 2));
    color.setColorData(lab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    return color;
}

QVector<Command> recordOf(const ColorLibraryColor& color)
{
    QVector<Command> record;
    ColorRecordWriter::DidBuildRecord(1, color, record);
    return record;
}

} // namespace

void tst_StandardRecordReadBack::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_StandardRecordReadBack::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
}

void tst_StandardRecordReadBack::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_StandardRecordReadBack::store(const QVector<Command>& record)
{
    QVector<Command> first;
    QVERIFY(ColorRecordWriter::DidBuildRecord(0, plainColor(), first));
    for (const QString& line : {QStringLiteral("LIBRARY SET NEW"), QStringLiteral("LIBRARY SET NAME Checked"),
                                QStringLiteral("LIBRARY SET SIZE 10"), QStringLiteral("LIBRARY STORE"),
                                QStringLiteral("LIBRARY SELECT Checked")})
        QVERIFY2(ReplyReader::ask(line).confirms(), qPrintable(line));
    for (const QVector<Command>* lines : {static_cast<const QVector<Command>*>(&first), &record}) {
        for (const Command& line : *lines)
            QVERIFY2(ReplyReader::ask(line.command, line.argument).confirms(), qPrintable(line.command));
    }
}

void tst_StandardRecordReadBack::everyLineIsConfirmedOnce_data()
{
    QTest::addColumn<QVector<Command>>("record");
    QTest::newRow("every part") << recordOf(richColor());
    QTest::newRow("an L*a*b* set alone") << recordOf(plainColor());
}

// Every line a record is written with is one the read-back knows; the
// standard read back at its position is the same, with each value asked for
// once and no standard selected.
void tst_StandardRecordReadBack::everyLineIsConfirmedOnce()
{
    QFETCH(QVector<Command>, record);
    QVERIFY(!record.isEmpty());
    for (const Command& line : record)
        QVERIFY2(StandardRecordReadBack::coverage(line.command) != StandardRecordReadBack::Coverage::Unknown,
                 qPrintable(line.command));
    store(record);
    m_sim.ClearCommandLog();

    QString what;
    QCOMPARE(StandardRecordReadBack::compare(2, record, &what), Result::Same);
    QVERIFY2(what.isEmpty(), qPrintable(what));
    const QStringList asked = SimulatedInstrument::commands(m_sim);
    QCOMPARE(asked.size(), int(std::count_if(record.cbegin(), record.cend(), [](const Command& line) {
                 return StandardRecordReadBack::coverage(line.command) == StandardRecordReadBack::Coverage::Read;
             })));
    QCOMPARE(asked.size(), QSet<QString>(asked.cbegin(), asked.cend()).size());
    for (const QString& line : asked) {
        QVERIFY2(line.startsWith(QLatin1String("STANDARD GET ")), qPrintable(line));
        QVERIFY2(line.split(QLatin1Char(' ')).value(3) == QLatin1String("2"), qPrintable(line));
    }
}

void tst_StandardRecordReadBack::eachValueReadIsCompared_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reply");
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    const QVector<Command> record = recordOf(richColor());
    store(record);
    m_sim.ClearCommandLog();
    QCOMPARE(StandardRecordReadBack::compare(2, record, nullptr), Result::Same);
    // Each value asked for, answered with another value of its kind.
    for (const QString& query : SimulatedInstrument::commands(m_sim)) {
        const QString original = ReplyReader::ask(query).text();
        QString other;
        if (query.contains(QLatin1String(" NAME ")))
            other = QStringLiteral("Rich\\u0020green");
        else if (query.contains(QLatin1String(" GUID ")))
            other = QStringLiteral("7a2d3b5f-1e4c-4d6b-8f9a-2b3c4d5e6f70");
        else if (ReplyReader::numbers(original))
            other = original.section(QLatin1Char(' '), 0, -2) + QStringLiteral(" 99.5");
        else
            other = original == QLatin1String("M1") ? QStringLiteral("M3") : QStringLiteral("M1");
        QTest::newRow(qPrintable(query)) << query << other;
    }
}

// The instrument holding another value in any one place is found.
void tst_StandardRecordReadBack::eachValueReadIsCompared()
{
    QFETCH(QString, query);
    QFETCH(QString, reply);
    const QVector<Command> record = recordOf(richColor());
    store(record);
    SimulatedInstrument::answer(m_sim, "^" + QRegularExpression::escape(query).toUtf8() + "$", reply);
    QString what;
    QCOMPARE(StandardRecordReadBack::compare(2, record, &what), Result::Differs);
    QVERIFY(!what.isEmpty());
}

void tst_StandardRecordReadBack::lineNotKnownIsNotConfirmed_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("a field of its own") << "STANDARD SET SHEEN 40";
    QTest::newRow("a slot field no read asks for") << "STANDARD SET COLORSPACE VALID 1 1";
    QTest::newRow("a tolerance field no read asks for") << "STANDARD SET TOLERANCE WEIGHT 1 2";
    QTest::newRow("a word of a slot with more words") << "STANDARD SET COLORSPACE TYPE 1 LAB EXTRA";
    QTest::newRow("another item's line") << "LIBRARY SET NAME Other";
    QTest::newRow("a line that only starts as a known one") << "STANDARD SET NOTES";
}

// A line that is neither read nor listed among those the instrument cannot
// be asked for is never confirmed, whatever the instrument holds.
void tst_StandardRecordReadBack::lineNotKnownIsNotConfirmed()
{
    QFETCH(QString, line);
    QCOMPARE(StandardRecordReadBack::coverage(line), StandardRecordReadBack::Coverage::Unknown);
    QVector<Command> record = recordOf(plainColor());
    store(record);
    QCOMPARE(StandardRecordReadBack::compare(2, record, nullptr), Result::Same);
    record.insert(record.size() - 1, Command{line, QString()});
    QString what;
    QCOMPARE(StandardRecordReadBack::compare(2, record, &what), Result::Differs);
    QCOMPARE(what, line);
}

void tst_StandardRecordReadBack::numbersRepeatedAsSentAreReadAsNumbers_data()
{
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<Result>("result");
    QTest::newRow("the writer's own form") << "60.5 -10 1.2e-05 0" << Result::Same;
    QTest::newRow("an exponent of three digits") << "60 10 -20 1e+300" << Result::Same;
    QTest::newRow("a number out of range") << "60 10 -20 1e999" << Result::Differs;
    QTest::newRow("a plus sign") << "+60 10 -20 0" << Result::Differs;
    QTest::newRow("two blanks") << "60 10  -20 0" << Result::Differs;
    QTest::newRow("a blank at the end") << "60 10 -20 0 " << Result::Differs;
    QTest::newRow("no digit after the point") << "60. 10 -20 0" << Result::Same;
    QTest::newRow("a word") << "60 10 -20 nan" << Result::Differs;
    QTest::newRow("a hexadecimal number") << "60 10 -20 0x1p3" << Result::Differs;
}

// A reply that repeats a line's numbers character for character holds them
// only when they are numbers: the text is read, not only matched.
void tst_StandardRecordReadBack::numbersRepeatedAsSentAreReadAsNumbers()
{
    QFETCH(QString, numbers);
    QFETCH(Result, result);
    compareDataLine(numbers, numbers, result);
}

void tst_StandardRecordReadBack::numbersHeldWithMoreDigits_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("held");
    QTest::addColumn<Result>("result");
    // A library the program did not write holds numbers of more digits than
    // the six that go out: what the six carry is the same.
    QTest::newRow("more digits, the sent ones when written")
        << "52.1235 -12.9877 33.3333 0.0" << "52.123456789 -12.987654321 33.33333333 0" << Result::Same;
    QTest::newRow("large and small ones") << "1234.57 -0.000987654 96 100"
                                          << "1234.56789 -0.000987654321 96.0000049 100.000049" << Result::Same;
    QTest::newRow("beyond half of the sixth digit")
        << "52.1235 -12.9877 33.3333 0.0" << "52.12356 -12.9877 33.3333 0" << Result::Differs;
    QTest::newRow("another sixth digit") << "60 10 -20.5 0.0" << "60 10 -20.5001 0" << Result::Differs;
    QTest::newRow("a number fewer") << "52.1235 -12.9877 33.3333 0.0" << "52.123456789 -12.987654321 33.33333333"
                                    << Result::Differs;
}

// The numbers the instrument holds are the sent ones when the writer writes
// them as it wrote those, and not when six significant digits tell them apart.
void tst_StandardRecordReadBack::numbersHeldWithMoreDigits()
{
    QFETCH(QString, sent);
    QFETCH(QString, held);
    QFETCH(Result, result);
    compareDataLine(sent, held, result);
}

void tst_StandardRecordReadBack::compareDataLine(const QString& sent, const QString& held, Result result)
{
    QVector<Command> record = recordOf(plainColor());
    store(record);
    const auto data = std::find_if(record.begin(), record.end(), [](const Command& line) {
        return line.command.startsWith(QLatin1String("STANDARD SET COLORSPACE DATA 1 "));
    });
    QVERIFY(data != record.end());
    data->command = QStringLiteral("STANDARD SET COLORSPACE DATA 1 ") + sent;
    SimulatedInstrument::answer(m_sim, "^STANDARD GET COLORSPACE 2 DATA 1$", held);
    QString what;
    QCOMPARE(StandardRecordReadBack::compare(2, record, &what), result);
    QCOMPARE(what, result == Result::Same ? QString() : data->command);
}

QTEST_GUILESS_MAIN(tst_StandardRecordReadBack)
#include "tst_StandardRecordReadBack.moc"
