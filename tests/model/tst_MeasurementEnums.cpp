/*
 * Checks the conversions between enumeration values and their texts, in both directions, plus the
 * index looked up for an illuminant/observer text. Most checks come in pairs: a slot ending in
 * _data fills a table, and Qt Test runs the slot of the same name once per row, which fetches the
 * columns and compares. Values travel through the tables as plain int, so numbers outside an
 * enumeration can be cast and tried too. The last three slots use no table; they install a marking
 * translator to separate texts that must stay fixed from texts that follow the language. That
 * translator is application-wide state, so a slot that installs it has to take it out again before
 * the next one runs.
 */
#include "MeasurementEnums.h"
#include "Patch.h"

#include <QTranslator>
#include <QtTest>

using namespace Ombrel;

// Translates every text of the QObject context into a marked form, as a
// translation into another language would change it.
class MarkingTranslator : public QTranslator
{
public:
    // A translator without a loaded file counts as empty, and installTranslator() returns false
    // for an empty one. Without this override the QVERIFY around each installation would fail.
    bool isEmpty() const override { return false; }
    // The disambiguation and the plural number are ignored, so a source text has one marked form
    // wherever it is used: "M0" becomes "<M0>".
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        // A null string tells Qt that this translator has no entry, and the lookup falls back to
        // the source text. Texts of other contexts therefore stay unmarked.
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        // The marks make a translated text differ from its source while leaving the source
        // readable in a failure message.
        return QStringLiteral("<%1>").arg(QString::fromUtf8(sourceText));
    }
};

// Qt Test finds the private slots through the meta-object and pairs a test with its table by name
// alone: filterName() gets its rows from filterName_data(). Renaming one of the two without the
// other breaks the pair, and QFETCH then finds no data.
class tst_MeasurementEnums : public QObject
{
    Q_OBJECT

private slots:
    void filterName_data();
    void filterName();
    void filterFromName_data();
    void filterFromName();
    void densityStatusName_data();
    void densityStatusName();
    void densityStatusFromName_data();
    void densityStatusFromName();
    void whiteBaseName_data();
    void whiteBaseName();
    void whiteBaseFromName_data();
    void whiteBaseFromName();
    void colorTypeName_data();
    void colorTypeName();
    void colorTypeFromName_data();
    void colorTypeFromName();
    void colorSpaceDisplayName_data();
    void colorSpaceDisplayName();
    void colorSpaceFromName_data();
    void colorSpaceFromName();
    void patchTypeName_data();
    void patchTypeName();
    void patchTypeFromName_data();
    void patchTypeFromName();
    void illumObsIndex_data();
    void illumObsIndex();

    // These three work under an installed translator. The table-driven slots above expect
    // untranslated texts and would fail if one were still active.
    void dataTokensAreNeverTranslated();
    void displayNamesAreTranslated();
    void whiteBaseReadsBackFromWhatTheScreenShows();
};

// --- filter ------------------------------------------------------------------

void tst_MeasurementEnums::filterName_data()
{
    // Columns must be declared before the first row, and a row has to stream its values in the
    // same order and with matching types. The int column also lets a row hold a number that no
    // enumerator has.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortDisplay");
    QTest::addColumn<QString>("display");

    QTest::newRow("M0") << 0 << "M0" << "M0" << "M0 - No-Filter";
    QTest::newRow("M1") << 1 << "M1" << "M1" << "M1 - Daylight";
    QTest::newRow("M2") << 2 << "M2" << "M2" << "M2 - UV-Cut Filter";
    QTest::newRow("M3") << 3 << "M3" << "M3" << "M3 - Polarization Filter";
    // 4 is the first number after the four real filters. Like -1 and 1000 it gives the same
    // fallback in the three forms, so a name lookup has to cope with values at both ends of the
    // range.
    QTest::newRow("none") << 4 << "Unknown Filter" << "Unknown Filter" << "Unknown Filter";
    QTest::newRow("negative") << -1 << "Unknown Filter" << "Unknown Filter" << "Unknown Filter";
    QTest::newRow("large") << 1000 << "Unknown Filter" << "Unknown Filter" << "Unknown Filter";
}

void tst_MeasurementEnums::filterName()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(QString, shortDisplay);
    QFETCH(QString, display);
    // One value goes through three functions. For 2 they give "M2" as the data word, "M2" as the
    // short label and "M2 - UV-Cut Filter" as the long label; the first two agree here because no
    // translator is installed.
    QCOMPARE(FilterName(EFilter(value)), name);
    QCOMPARE(FilterShortDisplayName(EFilter(value)), shortDisplay);
    QCOMPARE(FilterDisplayName(EFilter(value)), display);
}

void tst_MeasurementEnums::filterFromName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("M0") << "M0" << 0;
    QTest::newRow("M1") << "M1" << 1;
    QTest::newRow("M2") << "M2" << 2;
    QTest::newRow("M3") << "M3" << 3;
    // Matching is case-sensitive, and a text that is not recognised gives 0, which is also the
    // value of "M0". A caller cannot tell a real "M0" from a failed lookup by the result.
    QTest::newRow("small letter") << "m1" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("null") << QString() << 0;
    QTest::newRow("M4") << "M4" << 0;
    // The text is not trimmed before it is compared, so "M2 " falls back to 0 instead of giving 2.
    QTest::newRow("blank after") << "M2 " << 0;
    // The long label is for display and does not read back; the data word "M2" does.
    QTest::newRow("display name") << "M2 - UV-Cut Filter" << 0;
    // The fallback name does not return to the value it came from: 4 becomes "Unknown Filter", and
    // that reads as 0.
    QTest::newRow("unknown") << "Unknown Filter" << 0;
}

void tst_MeasurementEnums::filterFromName()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The cast to int gives both sides of QCOMPARE the same type, which it requires, and makes a
    // failure print the two numbers.
    QCOMPARE(int(FilterFromName(text)), value);
}

// --- density status ----------------------------------------------------------

void tst_MeasurementEnums::densityStatusName_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");

    // 0 is the unknown state itself. The numbers outside the range, 8 and -3 below, share its
    // text, so the name does not show which of them was passed.
    QTest::newRow("unknown") << 0 << "Unknown Density Status" << "Unknown Density Status";
    QTest::newRow("A") << 1 << "A" << "ISO Status A";
    QTest::newRow("E") << 2 << "E" << "ISO Status E";
    QTest::newRow("I") << 3 << "I" << "ISO Status I";
    QTest::newRow("M") << 4 << "M" << "ISO Status M";
    QTest::newRow("T") << 5 << "T" << "ISO Status T";
    // G is the one letter whose label does not begin with "ISO Status", so the label cannot be
    // built by putting a fixed prefix before the name.
    QTest::newRow("G") << 6 << "G" << "Morvex Status G";
    // Spectral has no prefix either: name and label are the same word.
    QTest::newRow("spectral") << 7 << "Spectral" << "Spectral";
    QTest::newRow("8") << 8 << "Unknown Density Status" << "Unknown Density Status";
    QTest::newRow("negative") << -3 << "Unknown Density Status" << "Unknown Density Status";
}

void tst_MeasurementEnums::densityStatusName()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(QString, display);
    QCOMPARE(DensityStatusName(EDensitySts(value)), name);
    QCOMPARE(DensityStatusDisplayName(EDensitySts(value)), display);
}

void tst_MeasurementEnums::densityStatusFromName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("A") << "A" << 1;
    QTest::newRow("E") << "E" << 2;
    QTest::newRow("I") << "I" << 3;
    QTest::newRow("M") << "M" << 4;
    QTest::newRow("T") << "T" << 5;
    QTest::newRow("G") << "G" << 6;
    // The case rule depends on the word. "Spectral" is accepted in any of the three spellings
    // below, while the single letters must be capitals: "T" gives 5 but "t" gives 0.
    QTest::newRow("Spectral") << "Spectral" << 7;
    QTest::newRow("spectral") << "spectral" << 7;
    QTest::newRow("SPECTRAL") << "SPECTRAL" << 7;
    QTest::newRow("small a") << "a" << 0;
    QTest::newRow("small t") << "t" << 0;
    // Labels are not parsed: "ISO Status T" gives 0 although it is the label of 5. Unlike the
    // filter lookup, the fallback here is a separate unknown value, so a failure can be
    // recognised.
    QTest::newRow("display name") << "ISO Status T" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blank before") << " T" << 0;
}

void tst_MeasurementEnums::densityStatusFromName()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(DensityStatusFromName(text)), value);
}

// --- white base --------------------------------------------------------------

void tst_MeasurementEnums::whiteBaseName_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");

    QTest::newRow("unknown") << 0 << "Unknown White Base" << "Unknown White Base";
    // The canonical word for 1 is "MinusPaper". "Paper" is accepted when reading, as
    // whiteBaseFromName_data() shows, but is not produced.
    QTest::newRow("paper") << 1 << "MinusPaper" << "MinusPaper";
    QTest::newRow("absolute") << 2 << "Absolute" << "Absolute";
    QTest::newRow("3") << 3 << "Unknown White Base" << "Unknown White Base";
    QTest::newRow("negative") << -1 << "Unknown White Base" << "Unknown White Base";
}

void tst_MeasurementEnums::whiteBaseName()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(QString, display);
    // Value 1 gives "MinusPaper", which the check below reads back as 1. The rows 3 and -1 are
    // left out of that check because they share the name of 0 and could not return to themselves.
    QCOMPARE(WhiteBaseName(EWhiteBase(value)), name);
    QCOMPARE(WhiteBaseDisplayName(EWhiteBase(value)), display);
    // The canonical word reads back as the same value.
    if (value == 1 || value == 2)
        QCOMPARE(int(WhiteBaseFromName(name)), value);
}

void tst_MeasurementEnums::whiteBaseFromName_data()
{
    QTest::addColumn<QString>("text");
    // Two readers take the same text, one for data words and one for what the screen shows.
    // Without a translator their results agree in these rows;
    // whiteBaseReadsBackFromWhatTheScreenShows() covers where they part.
    QTest::addColumn<int>("fromName");
    QTest::addColumn<int>("fromDisplayName");

    // "Paper" is a second spelling of value 1. Both spellings are compared without regard to case.
    QTest::newRow("Paper") << "Paper" << 1 << 1;
    QTest::newRow("paper") << "paper" << 1 << 1;
    QTest::newRow("MinusPaper") << "MinusPaper" << 1 << 1;
    QTest::newRow("MINUSPAPER") << "MINUSPAPER" << 1 << 1;
    QTest::newRow("Absolute") << "Absolute" << 2 << 2;
    QTest::newRow("ABSOLUTE") << "ABSOLUTE" << 2 << 2;
    // Spaces count: neither the one inside "Minus Paper" nor the one after "Absolute " is dropped,
    // so both texts read as unknown.
    QTest::newRow("minus paper") << "Minus Paper" << 0 << 0;
    QTest::newRow("blank after") << "Absolute " << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("unknown") << "Unknown White Base" << 0 << 0;
}

void tst_MeasurementEnums::whiteBaseFromName()
{
    QFETCH(QString, text);
    QFETCH(int, fromName);
    QFETCH(int, fromDisplayName);
    QCOMPARE(int(WhiteBaseFromName(text)), fromName);
    QCOMPARE(int(WhiteBaseFromDisplayName(text)), fromDisplayName);
}

// --- colour type -------------------------------------------------------------

void tst_MeasurementEnums::colorTypeName_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");

    QTest::newRow("none") << 0 << "Unknown Color Type";
    QTest::newRow("spot") << 1 << "Spot Color";
    QTest::newRow("overprint") << 2 << "Overprint";
    QTest::newRow("graybalance") << 3 << "Graybalance";
    QTest::newRow("substrate") << 4 << "Substrate";
    QTest::newRow("cyan") << 5 << "Process Color Cyan";
    QTest::newRow("magenta") << 6 << "Process Color Magenta";
    QTest::newRow("yellow") << 7 << "Process Color Yellow";
    QTest::newRow("black") << 8 << "Process Color Black";
    // 9 is the first number after the known types 1 to 8, and it gets the same text as 0.
    QTest::newRow("9") << 9 << "Unknown Color Type";
    QTest::newRow("negative") << -1 << "Unknown Color Type";
}

void tst_MeasurementEnums::colorTypeName()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    // For 5 this gives "Process Color Cyan", and the check below expects 5 again. Changing a name
    // in one direction without the other breaks this round trip.
    QCOMPARE(ColorTypeName(EColorType(value)), name);
    // Every known name reads back as its value.
    if (value >= 1 && value <= 8)
        QCOMPARE(int(ColorTypeFromName(name)), value);
}

void tst_MeasurementEnums::colorTypeFromName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    // The case rule differs between the words. "Spot Color", "Substrate" and the process colours
    // must match exactly, while "Overprint", "Graybalance" and "Paper" also match in other cases.
    QTest::newRow("Spot Color") << "Spot Color" << 1;
    QTest::newRow("spot color") << "spot color" << 0;
    QTest::newRow("Overprint") << "Overprint" << 2;
    QTest::newRow("OVERPRINT") << "OVERPRINT" << 2;
    QTest::newRow("Graybalance") << "Graybalance" << 3;
    QTest::newRow("graybalance") << "graybalance" << 3;
    QTest::newRow("Substrate") << "Substrate" << 4;
    QTest::newRow("substrate") << "substrate" << 0;
    // "Paper" is another word for value 4, whose own name is "Substrate". So "paper" gives 4
    // although "substrate" gives 0, and a text read as "Paper" is written back as "Substrate".
    QTest::newRow("Paper") << "Paper" << 4;
    QTest::newRow("paper") << "paper" << 4;
    QTest::newRow("Process Color Cyan") << "Process Color Cyan" << 5;
    QTest::newRow("process color cyan") << "process color cyan" << 0;
    QTest::newRow("Process Color Magenta") << "Process Color Magenta" << 6;
    QTest::newRow("Process Color Yellow") << "Process Color Yellow" << 7;
    QTest::newRow("Process Color Black") << "Process Color Black" << 8;
    // The joined form without "Color" is not accepted here; a process colour is recognised by its
    // full spaced name.
    QTest::newRow("tolerance word") << "ProcessCyan" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown") << "Unknown Color Type" << 0;
}

void tst_MeasurementEnums::colorTypeFromName()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(ColorTypeFromName(text)), value);
}

// --- colour space ------------------------------------------------------------

void tst_MeasurementEnums::colorSpaceDisplayName_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("display");

    QTest::newRow("unknown") << 0 << "Unknown Color Space";
    QTest::newRow("spectral") << 1 << "Spectral";
    QTest::newRow("lab") << 2 << "CIE L*a*b*";
    // The degree sign lies outside ASCII, so the expected text is decoded from UTF-8 explicitly.
    QTest::newRow("lch") << 3 << QString::fromUtf8("CIE L*C*h\u00b0");
    QTest::newRow("density") << 4 << "Density";
    QTest::newRow("spectral density") << 5 << "Density(Spectral)";
    QTest::newRow("tone value") << 6 << "Tone Value";
    QTest::newRow("tone value increase") << 7 << "Tone Value Increase";
    QTest::newRow("trapping") << 8 << "Trapping";
    QTest::newRow("9") << 9 << "Unknown Color Space";
    QTest::newRow("negative") << -1 << "Unknown Color Space";
}

void tst_MeasurementEnums::colorSpaceDisplayName()
{
    QFETCH(int, value);
    QFETCH(QString, display);
    // "CIE L*C*h" has 9 characters and the degree sign makes 10. In UTF-8 that sign takes two
    // bytes, so a text decoded byte by byte would have 11; the size check below catches this even
    // if both compared texts were wrong in the same way.
    QCOMPARE(ColorSpaceDisplayName(EColorSpace(value)), display);
    if (value == 3)
        QCOMPARE(ColorSpaceDisplayName(EColorSpace(value)).size(), 10);
}

void tst_MeasurementEnums::colorSpaceFromName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    // The texts read here are short codes or plain words, matched without regard to case in the
    // spellings tried. They are not the labels that colorSpaceDisplayName() checks, so Lab is read
    // from "LAB" and shown as "CIE L*a*b*".
    QTest::newRow("LAB") << "LAB" << 2;
    QTest::newRow("lab") << "lab" << 2;
    QTest::newRow("LCH") << "LCH" << 3;
    QTest::newRow("Lch") << "Lch" << 3;
    QTest::newRow("DENSITY") << "DENSITY" << 4;
    QTest::newRow("density") << "density" << 4;
    QTest::newRow("TV") << "TV" << 6;
    QTest::newRow("Tone Value") << "Tone Value" << 6;
    QTest::newRow("tone value") << "tone value" << 6;
    QTest::newRow("TVI") << "TVI" << 7;
    // This text begins with "Tone Value", which on its own gives 6. The comparison has to cover
    // the whole text, since a match on the beginning could return 6 instead of 7.
    QTest::newRow("Tone Value Increase") << "Tone Value Increase" << 7;
    QTest::newRow("TRAPPING") << "TRAPPING" << 8;
    QTest::newRow("Spectral has no text form") << "Spectral" << 0;
    // Reading a label back gives 0, so a stored colour space has to use the code and not the text
    // on screen.
    QTest::newRow("display name of Lab") << "CIE L*a*b*" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_MeasurementEnums::colorSpaceFromName()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(ColorSpaceFromName(text)), value);
}

// --- patch type --------------------------------------------------------------

void tst_MeasurementEnums::patchTypeName_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");

    // A patch type without a name gives an empty text, where the other enumerations give an
    // "Unknown ..." text. The same holds for 6 and -1.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("paper") << 1 << "Paper";
    QTest::newRow("solid") << 2 << "Solid";
    QTest::newRow("tint") << 3 << "Tint";
    QTest::newRow("overprint") << 4 << "Overprint";
    QTest::newRow("graybalance") << 5 << "Graybalance";
    QTest::newRow("6") << 6 << "";
    QTest::newRow("negative") << -1 << "";
}

void tst_MeasurementEnums::patchTypeName()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    const QString text = PatchTypeName(Patch::EPatchType(value));
    QCOMPARE(text, name);
    // States the rule for the empty name directly: a patch type must not pick up the "Unknown"
    // wording of its neighbours. The round trip after it covers 1 to 5, the values that have a
    // name.
    QVERIFY(!text.startsWith(QLatin1String("Unknown")));
    if (value >= 1 && value <= 5)
        QCOMPARE(int(PatchTypeFromName(text)), value);
}

void tst_MeasurementEnums::patchTypeFromName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("Paper") << "Paper" << 1;
    // The type is found by a word inside the text, in any case, so a patch can carry a colour or a
    // percentage as well: "Solid Cyan" gives 2 and "tint 50%" gives 3.
    QTest::newRow("solid cyan") << "Solid Cyan" << 2;
    QTest::newRow("tint 50%") << "tint 50%" << 3;
    QTest::newRow("OVERPRINT") << "OVERPRINT" << 4;
    QTest::newRow("Graybalance 50") << "Graybalance 50" << 5;
    // With two type words in one text, the order of the checks decides and not the position in the
    // text. "PaperTint" gives 1, and "Overprint Tint" gives 3 although "Overprint" stands first.
    // Reordering the checks changes these results.
    QTest::newRow("paper wins over tint") << "PaperTint" << 1;
    QTest::newRow("tint wins over overprint") << "Overprint Tint" << 3;
    QTest::newRow("Cyan") << "Cyan" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_MeasurementEnums::patchTypeFromName()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(PatchTypeFromName(text)), value);
}

// --- illuminant/observer -----------------------------------------------------

void tst_MeasurementEnums::illumObsIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    // The indices come in pairs: the even one belongs to "/2" and the odd one after it to "/10".
    // D65 is the pair starting at 6, so "D65/10" is 6 + 1 = 7.
    QTest::newRow("A/2") << "A/2" << 0;
    QTest::newRow("A/10") << "A/10" << 1;
    QTest::newRow("C/2") << "C/2" << 2;
    QTest::newRow("C/10") << "C/10" << 3;
    QTest::newRow("D50/2") << "D50/2" << 4;
    QTest::newRow("D50/10") << "D50/10" << 5;
    // D55 holds the last pair, 18 and 19, although it stands between D50 and D65 here. The index
    // cannot be derived from the order of the illuminants.
    QTest::newRow("D55/2") << "D55/2" << 18;
    QTest::newRow("D55/10") << "D55/10" << 19;
    QTest::newRow("D65/2") << "D65/2" << 6;
    QTest::newRow("D65/10") << "D65/10" << 7;
    QTest::newRow("F2/2") << "F2/2" << 8;
    QTest::newRow("F2/10") << "F2/10" << 9;
    QTest::newRow("F7/2") << "F7/2" << 10;
    QTest::newRow("F7/10") << "F7/10" << 11;
    QTest::newRow("F11/2") << "F11/2" << 12;
    QTest::newRow("F11/10") << "F11/10" << 13;
    QTest::newRow("F12/2") << "F12/2" << 14;
    QTest::newRow("F12/10") << "F12/10" << 15;
    QTest::newRow("D75/2") << "D75/2" << 16;
    QTest::newRow("D75/10") << "D75/10" << 17;
    // A text that does not match exactly gives 4, the index of "D50/2". Case, a missing observer
    // part and a trailing blank all lead there, so "D65" gives 4 and not 6, and the result does
    // not reveal that the lookup failed.
    QTest::newRow("small letters") << "d65/10" << 4;
    QTest::newRow("empty") << "" << 4;
    QTest::newRow("no observer") << "D65" << 4;
    QTest::newRow("blank") << "D65/10 " << 4;
}

void tst_MeasurementEnums::illumObsIndex()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(IllumObsIndex(text), index);
}

// --- translation -------------------------------------------------------------

void tst_MeasurementEnums::dataTokensAreNeverTranslated()
{
    // The application keeps a pointer to this local object, so it must be uninstalled before it
    // goes out of scope. If a check fails and returns early, the QTranslator destructor takes it
    // out.
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(QObject::tr("M0"), QStringLiteral("<M0>"));   // the translator is active

    // Texts that reach commands, database rows and files stay canonical...
    QCOMPARE(FilterName(FilterM2), QStringLiteral("M2"));
    // The fallback text is a data word too and stays unmarked here, while FilterShortDisplayName()
    // marks the same words.
    QCOMPARE(FilterName(FilterNone), QStringLiteral("Unknown Filter"));
    QCOMPARE(WhiteBaseName(WhiteBasePaper), QStringLiteral("MinusPaper"));
    QCOMPARE(WhiteBaseName(WhiteBaseAbsolute), QStringLiteral("Absolute"));
    QCOMPARE(DensityStatusName(DensityStatusT), QStringLiteral("T"));
    QCOMPARE(ColorTypeName(ColorTypeProcessCyan), QStringLiteral("Process Color Cyan"));
    QCOMPARE(PatchTypeName(Patch::PatchTypeTint), QStringLiteral("Tint"));
    // ...and read back whatever the language.
    QCOMPARE(FilterFromName(FilterName(FilterM3)), FilterM3);
    QCOMPARE(WhiteBaseFromName(WhiteBaseName(WhiteBasePaper)), WhiteBasePaper);

    // Later slots compare against untranslated labels and depend on this removal.
    QCoreApplication::removeTranslator(&translator);
}

void tst_MeasurementEnums::displayNamesAreTranslated()
{
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));

    // The short label of M1 looks like its data word until a translator is active: then the label
    // is "<M1>" while FilterName() still gives "M1". Using one in place of the other would go
    // unnoticed in an untranslated program.
    QCOMPARE(FilterShortDisplayName(FilterM1), QStringLiteral("<M1>"));
    QCOMPARE(FilterShortDisplayName(FilterNone), QStringLiteral("<Unknown Filter>"));
    QCOMPARE(FilterDisplayName(FilterM1), QStringLiteral("<M1 - Daylight>"));
    // The long label passes the fallback through unmarked, whereas the short label above marks it.
    QCOMPARE(FilterDisplayName(FilterNone), QStringLiteral("Unknown Filter"));
    QCOMPARE(DensityStatusDisplayName(DensityStatusG), QStringLiteral("<Morvex Status G>"));
    QCOMPARE(WhiteBaseDisplayName(WhiteBaseAbsolute), QStringLiteral("<Absolute>"));
    QCOMPARE(ColorSpaceDisplayName(ColorSpaceDensity), QStringLiteral("<Density>"));
    // The label for Lab is notation and not words, so it stays the same in any language, unlike
    // "Density" above.
    QCOMPARE(ColorSpaceDisplayName(ColorSpaceLab), QStringLiteral("CIE L*a*b*"));

    QCoreApplication::removeTranslator(&translator);
}

void tst_MeasurementEnums::whiteBaseReadsBackFromWhatTheScreenShows()
{
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));

    // The typed text is compared with the translated words, again without regard to case. While
    // this translator is active, the word for paper is "<Paper>" or "<MinusPaper>", so plain
    // "Paper" below is unknown.
    QCOMPARE(WhiteBaseFromDisplayName(QStringLiteral("<Paper>")), WhiteBasePaper);
    QCOMPARE(WhiteBaseFromDisplayName(QStringLiteral("<minuspaper>")), WhiteBasePaper);
    QCOMPARE(WhiteBaseFromDisplayName(QStringLiteral("Paper")), WhiteBaseUnknown);
    // The instrument reports "Absolute" untranslated.
    QCOMPARE(WhiteBaseFromDisplayName(QStringLiteral("absolute")), WhiteBaseAbsolute);
    // Closes the circle for both values: paper is shown as "<MinusPaper>" and absolute as
    // "<Absolute>", and both texts must lead back to their value. Together with the line above,
    // absolute is accepted in translated and in untranslated form.
    for (EWhiteBase base : {WhiteBasePaper, WhiteBaseAbsolute})
        QCOMPARE(WhiteBaseFromDisplayName(WhiteBaseDisplayName(base)), base);
    // Data words are untranslated whatever the language.
    QCOMPARE(WhiteBaseFromName(QStringLiteral("<Paper>")), WhiteBaseUnknown);

    QCoreApplication::removeTranslator(&translator);
}

// The guiless main creates a QCoreApplication, which installing a translator requires, but needs
// no display. The moc file is included because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_MeasurementEnums)
#include "tst_MeasurementEnums.moc"
