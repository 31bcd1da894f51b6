// The five pages of the tolerance dialog: their starting values, the round
// trip from a tolerance to the fields and back, the rows of the Δdensity page
// and its white base under another language.

#include "DeltaDensityWidget.h"
#include "ToleranceDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

// The data tables have columns of this type, and QTest stores and fetches its columns through the
// meta type system.
Q_DECLARE_METATYPE(QList<double>)

namespace {

// Passed as the first ink, this exact text makes the density page show the rows of a library
// colour: the four process inks and a wavelength field. initialize() passes it too, so the density
// page taken from the dialog has those rows in the round trip.
const QString Library = QStringLiteral("Zuvid Erurary");

// Ten illuminants times two observers give 20 texts, or 19 without D50/2. The order counts: A/10
// comes first, and it is the entry the round trip expects where a page falls back to the first
// one.
QStringList illumObsTexts(bool withD50)
{
    QStringList texts;
    for (const char* illuminant : {"A", "C", "D50", "D55", "D65", "D75", "F11", "F12", "F2", "F7"}) {
        for (const char* observer : {"10", "2"}) {
            const QString text = QStringLiteral("%1/%2").arg(QLatin1String(illuminant), QLatin1String(observer));
            // Just the one pair is left out. D50/10 stays in the list, so the rows without D50/2
            // also show that a page does not settle for the same illuminant with the other
            // observer.
            if (withD50 || text != QLatin1String("D50/2"))
                texts << text;
        }
    }
    return texts;
}

// A dialog offering every kind with a page, for a colour or patch.
void initialize(ToleranceDialog& dialog, Ombrel::EColorType colorType = Ombrel::ColorTypeNone,
                bool withD50 = true)
{
    // The order within each list matters, because a density status or white base that is not
    // offered is replaced by the first entry: status A, which is 1 in the tables, and the absolute
    // white base, which is 2. The statuses 4 and 7 used further down are not in the list.
    dialog.Initialize(nullptr, {Ombrel::FilterM0, Ombrel::FilterM1},
                      {Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper},
                      {Ombrel::DensityStatusA, Ombrel::DensityStatusE, Ombrel::DensityStatusT},
                      illumObsTexts(withD50),
                      {Tolerance::ToleranceDLab, Tolerance::ToleranceDLCh, Tolerance::ToleranceDE,
                       Tolerance::ToleranceDE94, Tolerance::ToleranceDE00, Tolerance::ToleranceDEcmc,
                       Tolerance::ToleranceDDensity, Tolerance::ToleranceSpread, Tolerance::ToleranceDTVI,
                       Tolerance::ToleranceDTV, Tolerance::ToleranceDTrapping, Tolerance::ToleranceG7Gray},
                      colorType, Ombrel::Patch::PatchTypeNone, Library, QString(), true, true);
}

// Reads values 1 to count; value 0 is left out because the pages do not use it.
QList<double> values(const Tolerance& tolerance, int count)
{
    QList<double> result;
    for (int i = 1; i <= count; ++i)
        result << tolerance.GetValue(i);
    return result;
}

// The texts of the value rows shown (the labels after the first rows).
QStringList shownLabels(QWidget* page, int firstRows)
{
    QStringList result;
    // The search is limited to direct children, so labels nested inside a field or another child
    // are not counted. They come in the order in which they were added to the page, which is what
    // lets firstRows skip the leading ones by number.
    const QList<QLabel*> labels = page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = firstRows; i < labels.size(); ++i) {
        // The pages are not shown during the tests, so isVisible() would be false for each label.
        // isVisibleTo() tells instead whether the label would appear if the page did, which
        // separates hidden rows from used ones.
        if (labels.at(i)->isVisibleTo(page))
            result << labels.at(i)->text();
    }
    return result;
}

} // namespace

// QTest calls each _data slot first and then runs the slot of the same name once per row, with
// fresh widgets built for each row.
class tst_TolerancePageWidgets : public QObject
{
    Q_OBJECT

private slots:
    void startingValues_data();
    void startingValues();
    void roundTrip_data();
    void roundTrip();
    void densityRows_data();
    void densityRows();
    void whiteBaseUnderAnotherLanguage();
};

void tst_TolerancePageWidgets::startingValues_data()
{
    // The kind travels as its number and is cast back to the enum in the test, so the numbers in
    // these rows must follow Tolerance::EToleranceType.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withD50");
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<QString>("illumObs");
    QTest::addColumn<QStringList>("labels");

    const QString d(QChar(0x0394));
    const QString pm(QChar(0x00B1));
    QTest::newRow("dLab") << 1 << true << QList<double>{0, 0, 0, 0} << "D50/2"
                          << QStringList{d + "L* " + pm, d + "a* " + pm, d + "b* " + pm};
    QTest::newRow("dLCh") << 2 << true << QList<double>{0, 0, 0, 0} << "D50/2"
                          << QStringList{d + "L* " + pm, d + "C* " + pm, d + "H* " + pm};
    QTest::newRow("dE76") << 3 << true << QList<double>{0, 0, 0, 0} << "D50/2" << QStringList{d + "E*"};
    // Value 1 is the limit and values 2 to 4 are the factors, although the limit's row comes last
    // on the page. The factors start at 1 and the limit at 0, hence 0, 1, 1, 1.
    QTest::newRow("dE94") << 4 << true << QList<double>{0, 1, 1, 1} << "D50/2"
                          << QStringList{"kL*", "kC*", "kH*", d + "E*"};
    QTest::newRow("dE00") << 5 << true << QList<double>{0, 1, 1, 1} << "D50/2"
                          << QStringList{"KL*", "KC*", "KH*", d + "E*"};
    // This kind has two factors, l starting at 2 and c at 1, so value 4 has no field and reads 0.
    QTest::newRow("dEcmc") << 6 << true << QList<double>{0, 2, 1, 0} << "D50/2" << QStringList{"l*", "c*", d + "E*"};
    // When D50/2 is not offered the page starts with no pair at all. It does not take the first
    // entry, unlike the same page when it is given an unknown pair in the round trip.
    QTest::newRow("dE00 without D50/2") << 5 << false << QList<double>{0, 1, 1, 1} << "" << QStringList{"KL*", "KC*", "KH*", d + "E*"};
    QTest::newRow("dLab without D50/2") << 1 << false << QList<double>{0, 0, 0, 0} << ""
                                        << QStringList{d + "L* " + pm, d + "a* " + pm, d + "b* " + pm};
    QTest::newRow("G7Gray") << 13 << true << QList<double>{0, 0, 0, 0} << "D50/2"
                            << QStringList{"w" + d + "L", "w" + d + "Ch"};
    // The kinds from here on have no illuminant and observer to report, so the text stays empty
    // even though D50/2 is in the dialog's list.
    QTest::newRow("Spread") << 9 << true << QList<double>{0, 0, 0, 0} << "" << QStringList{"Spread"};
    QTest::newRow("dTVI") << 10 << true << QList<double>{0, 0, 0, 0} << "" << QStringList{d + "TVI"};
    QTest::newRow("dTV") << 11 << true << QList<double>{0, 0, 0, 0} << "" << QStringList{d + "TV"};
    QTest::newRow("dTrapping") << 12 << true << QList<double>{0, 0, 0, 0} << "" << QStringList{d + "Trapping"};
}

void tst_TolerancePageWidgets::startingValues()
{
    QFETCH(int, type);
    QFETCH(bool, withD50);
    QFETCH(QList<double>, expected);
    QFETCH(QString, illumObs);
    QFETCH(QStringList, labels);

    ToleranceDialog dialog;
    initialize(dialog, Ombrel::ColorTypeNone, withD50);
    // The page is reached through the dialog and is used while the dialog is still in scope.
    ToleranceDialog::TolerancePageWidget* page = dialog.page(Tolerance::EToleranceType(type));
    QVERIFY(page);
    const Tolerance tolerance = page->GetTolerance();
    QCOMPARE(values(tolerance, 4), expected);
    QCOMPARE(tolerance.IllumObs, illumObs);
    // The page reports no kind of its own, even though it was looked up by kind.
    QCOMPARE(tolerance.GetToleranceType(), Tolerance::ToleranceNone);
    // One leading row is skipped, since it holds the page's choice and not a value.
    QCOMPARE(shownLabels(page, 1), labels);
}

void tst_TolerancePageWidgets::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("colorType");
    // The list fills the tolerance from value 1 upwards, while the expected list has six entries,
    // so values that a page has no field for are checked as well.
    QTest::addColumn<QList<double>>("set");
    QTest::addColumn<QString>("illumObs");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("whiteBase");
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<QString>("expectedIllumObs");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<int>("expectedWhiteBase");

    QTest::newRow("dLab") << 1 << 0 << QList<double>{1.5, 2, 2.25} << "D65/10" << 0 << 0
                          << QList<double>{1.5, 2, 2.25, 0, 0, 0} << "D65/10" << 0 << 0;
    // The page has three limits, so the fourth value, 4, is dropped and comes back as 0. Colour
    // type 5 was given to the dialog and not to the tolerance, and is reported unchanged.
    QTest::newRow("dLCh") << 2 << 5 << QList<double>{1, 2, 3, 4} << "F11/2" << 0 << 0
                          << QList<double>{1, 2, 3, 0, 0, 0} << "F11/2" << 0 << 0;
    // An unknown pair leaves this page without a choice, so the text comes back empty. The dE00
    // and G7Gray rows below get A/10 for the same input.
    QTest::newRow("dLab, unknown illuminant") << 1 << 0 << QList<double>{1} << "X/2" << 0 << 0
                                              << QList<double>{1, 0, 0, 0, 0, 0} << "" << 0 << 0;
    // The fields end at 99.99: 150 and 100 are both cut to it, and 99.99 itself passes unchanged.
    QTest::newRow("dLab, limit beyond the range") << 1 << 0 << QList<double>{150, 99.99, 100} << "D50/2" << 0 << 0
                                                  << QList<double>{99.99, 99.99, 99.99, 0, 0, 0} << "D50/2" << 0 << 0;
    QTest::newRow("dE76") << 3 << 0 << QList<double>{2, 5, 5, 5} << "D65/2" << 0 << 0
                          << QList<double>{2, 0, 0, 0, 0, 0} << "D65/2" << 0 << 0;
    QTest::newRow("dE94") << 4 << 0 << QList<double>{1.2, 1, 0.5, 0.75} << "C/2" << 0 << 0
                          << QList<double>{1.2, 1, 0.5, 0.75, 0, 0} << "C/2" << 0 << 0;
    // The factors are not set in the tolerance, and they come back as 0 and not as the starting 1:
    // taking over a tolerance replaces every field, including those left at their default.
    QTest::newRow("dE00, unknown illuminant") << 5 << 0 << QList<double>{3} << "X/2" << 0 << 0
                                              << QList<double>{3, 0, 0, 0, 0, 0} << "A/10" << 0 << 0;
    QTest::newRow("dEcmc") << 6 << 0 << QList<double>{1.5, 2, 1, 7} << "D50/10" << 0 << 0
                           << QList<double>{1.5, 2, 1, 0, 0, 0} << "D50/10" << 0 << 0;
    QTest::newRow("G7Gray") << 13 << 0 << QList<double>{1.5, 3} << "X/2" << 0 << 0
                            << QList<double>{1.5, 3, 0, 0, 0, 0} << "A/10" << 0 << 0;
    // For process black, colour type 8, the second limit is not taken from the tolerance: 3 goes
    // in and 99 comes out, while the first limit keeps its 1.5.
    QTest::newRow("G7Gray, process black") << 13 << 8 << QList<double>{1.5, 3} << "D65/10" << 0 << 0
                                           << QList<double>{1.5, 99, 0, 0, 0, 0} << "D65/10" << 0 << 0;
    // Status 5 is offered and kept. The pair and the white base do not belong to this page, so
    // D65/10 comes back empty and white base 2 comes back as 0.
    QTest::newRow("Spread") << 9 << 0 << QList<double>{4} << "D65/10" << 5 << 2 << QList<double>{4, 0, 0, 0, 0, 0}
                            << "" << 5 << 0;
    // Status 4 is not in the dialog's list, so the first one, 1, takes its place.
    QTest::newRow("dTVI, status missing") << 10 << 0 << QList<double>{7.5} << "" << 4 << 0
                                          << QList<double>{7.5, 0, 0, 0, 0, 0} << "" << 1 << 0;
    QTest::newRow("dTrapping, overprint") << 12 << 2 << QList<double>{12} << "" << 2 << 0
                                          << QList<double>{12, 0, 0, 0, 0, 0} << "" << 2 << 0;
    // Value 6 is the wavelength and is held in a whole-number field: 455.7 loses its fraction and
    // becomes 455, not 456. The five limits before it keep their decimals.
    QTest::newRow("dDensity, library") << 7 << 0 << QList<double>{0.1, 0.2, 0.3, 0.4, 0.5, 455.7} << "" << 2 << 1
                                       << QList<double>{0.1, 0.2, 0.3, 0.4, 0.5, 455} << "" << 2 << 1;
    // With no values set the wavelength is 0, which is below the field's range, and so it comes
    // back as the minimum, 420.
    QTest::newRow("dDensity, absolute") << 7 << 0 << QList<double>{} << "" << 5 << 2
                                        << QList<double>{0, 0, 0, 0, 0, 420} << "" << 5 << 2;
    // A white base and a status missing from the lists: the first entries.
    QTest::newRow("dDensity, missing entries") << 7 << 0 << QList<double>{1} << "" << 7 << 0
                                               << QList<double>{1, 0, 0, 0, 0, 420} << "" << 1 << 2;
}

void tst_TolerancePageWidgets::roundTrip()
{
    QFETCH(int, type);
    QFETCH(int, colorType);
    QFETCH(QList<double>, set);
    QFETCH(QString, illumObs);
    QFETCH(int, status);
    QFETCH(int, whiteBase);
    QFETCH(QList<double>, expected);
    QFETCH(QString, expectedIllumObs);
    QFETCH(int, expectedStatus);
    QFETCH(int, expectedWhiteBase);

    ToleranceDialog dialog;
    initialize(dialog, Ombrel::EColorType(colorType));
    ToleranceDialog::TolerancePageWidget* page = dialog.page(Tolerance::EToleranceType(type));
    Tolerance in;
    // A kind is set on purpose that differs from the expected ToleranceNone, so a page that merely
    // handed back the tolerance it was given would fail below.
    in.SetToleranceType(Tolerance::ToleranceDTV);
    in.IllumObs = illumObs;
    in.DensityStatus = Ombrel::EDensitySts(status);
    in.WhiteBase = Ombrel::EWhiteBase(whiteBase);
    // The list counts from 0 and the tolerance's values from 1. Values beyond the list keep what a
    // new Tolerance holds.
    for (int i = 0; i < set.size(); ++i)
        in.SetValue(i + 1, set.at(i));
    page->SetTolerance(in);
    const Tolerance out = page->GetTolerance();
    QCOMPARE(values(out, 6), expected);
    QCOMPARE(out.IllumObs, expectedIllumObs);
    QCOMPARE(int(out.DensityStatus), expectedStatus);
    QCOMPARE(int(out.WhiteBase), expectedWhiteBase);
    // The colour type was not set on the tolerance put in, so the one read back can come only from
    // what the dialog was initialized with.
    QCOMPARE(int(out.GetToleranceColorType()), colorType);
    // A page sets neither the kind nor the condition; value 0 stays unused.
    QCOMPARE(out.GetToleranceType(), Tolerance::ToleranceNone);
    QCOMPARE(out.FilterCategory, Tolerance().FilterCategory);
    QCOMPARE(out.GetValue(0), 0.0);
}

void tst_TolerancePageWidgets::densityRows_data()
{
    QTest::addColumn<QString>("firstInk");
    QTest::addColumn<QString>("secondInk");
    QTest::addColumn<int>("colorType");
    QTest::addColumn<int>("patchType");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("pageColorType");
    QTest::addColumn<int>("wavelength");

    const QString d(QChar(0x0394)), l(QChar(0x03BB));
    const QString pm(QChar(0x00B1)), nb(QChar(0x00A0));
    // The labels of the process inks have a plain space before the sign. Labels made from an ink's
    // name have a no-break space there, so the two are not interchangeable in the expected lists.
    const QStringList cmyk{d + "C " + pm, d + "M " + pm, d + "Y " + pm, d + "K " + pm};
    // The wavelength row has two labels, one on each side of its number field, which makes six
    // labels for five rows. The copy is needed because cmyk is const and the operator appends in
    // place.
    QTest::newRow("library colour") << Library << "" << 0 << 0 << QStringList(QStringList(cmyk) << d + l << nb + pm)
                                    << 0 << 420;
    // The length of a spot colour's name decides its label: a single letter follows the delta
    // directly, while longer names, digits or letters, get a lambda before them, as the next two
    // rows show.
    QTest::newRow("spot, one letter") << "O" << "" << 1 << 2 << QStringList{d + "O" + nb + pm} << 1 << 0;
    QTest::newRow("spot, wavelength") << "560" << "" << 1 << 2 << QStringList{QString(d) + l + "560" + nb + pm} << 1
                                      << 0;
    QTest::newRow("spot, two letters") << "Or" << "" << 1 << 2 << QStringList{QString(d) + l + "Or" + nb + pm} << 1
                                       << 0;
    // Without a colour type the patch type decides: patch type 1 turns colour type 0 into 4, the
    // same result as giving 4 outright in the next row.
    QTest::newRow("paper patch") << "" << "" << 0 << 1 << cmyk << 4 << 0;
    QTest::newRow("substrate") << "" << "" << 4 << 1 << cmyk << 4 << 0;
    QTest::newRow("process cyan") << "C" << "" << 5 << 2 << QStringList{cmyk.at(0)} << 5 << 0;
    QTest::newRow("process black") << "K" << "" << 8 << 2 << QStringList{cmyk.at(3)} << 8 << 0;
    QTest::newRow("solid patch") << "C" << "" << 0 << 2 << QStringList{} << 0 << 0;
    // A tint takes the ink's name as it stands. There is no lambda, although the name is longer
    // than one letter.
    QTest::newRow("tint") << "Cyan" << "" << 0 << 3 << QStringList{d + "Cyan" + nb + pm} << 0 << 0;
    // Each of the two inks is labelled by itself, so a letter and a wavelength can stand side by
    // side. Patch type 4 turns colour type 0 into 2.
    QTest::newRow("overprint") << "C" << "480" << 0 << 4
                               << QStringList{d + "C" + nb + pm, QString(d) + l + "480" + nb + pm} << 2 << 0;
    // Grey balance uses the first three process rows and leaves out black.
    QTest::newRow("grey balance patch") << "" << "" << 0 << 5 << QStringList(cmyk.mid(0, 3)) << 3 << 0;
    // No rows of their own: the colour type given is kept.
    QTest::newRow("grey balance colour") << "C" << "" << 3 << 5 << QStringList{} << 3 << 0;
    QTest::newRow("unknown colour type") << "C" << "" << 9 << 0 << QStringList{} << 9 << 0;
    // A library colour whose colour type adds a row of its own.
    QTest::newRow("library, process yellow") << Library << "" << 7 << 0
                                             << QStringList{cmyk.at(2), cmyk.at(1), cmyk.at(2), cmyk.at(3),
                                                            QString(d) + l, nb + pm}
                                             << 7 << 420;
}

void tst_TolerancePageWidgets::densityRows()
{
    QFETCH(QString, firstInk);
    QFETCH(QString, secondInk);
    QFETCH(int, colorType);
    QFETCH(int, patchType);
    QFETCH(QStringList, labels);
    QFETCH(int, pageColorType);
    QFETCH(int, wavelength);

    // The page is built without the dialog, so that inks, colour type and patch type can be varied
    // freely from row to row.
    DeltaDensityWidget page(Tolerance::ToleranceDDensity, {Ombrel::WhiteBaseAbsolute}, {Ombrel::DensityStatusT},
                            Ombrel::EColorType(colorType), Ombrel::Patch::EPatchType(patchType), firstInk, secondInk,
                            true);
    // This page has two leading rows before the limits, where the others have one.
    QCOMPARE(shownLabels(&page, 2), labels);
    const Tolerance tolerance = page.GetTolerance();
    QCOMPARE(int(tolerance.GetToleranceColorType()), pageColorType);
    // With the wavelength row hidden, value 6 must read 0, even though the field behind it cannot
    // hold less than 420.
    QCOMPARE(tolerance.GetValue(6), double(wavelength));
    auto* field = page.findChild<QSpinBox*>(QStringLiteral("dDensity_wavelength"));
    // The field exists in every case and is merely hidden, so it can be looked up and asked
    // without a check of its own.
    QCOMPARE(field->isVisibleTo(&page), wavelength > 0);
    if (wavelength > 0) {
        QCOMPARE(field->minimum(), 420);
        QCOMPARE(field->maximum(), 700);
        QCOMPARE(field->singleStep(), 10);
    }
}

// The white base is kept as its value: the shown word may be another
// language's, and may change while the page is open.
void tst_TolerancePageWidgets::whiteBaseUnderAnotherLanguage()
{
    QTranslator german;
    // The path comes from a macro that the build must define.
    QVERIFY(german.load(QStringLiteral(OMBREL_GERMAN_FIXTURE)));
    // The translator has to be installed before the page is built, because the combo box is to be
    // filled with German words.
    QVERIFY(QCoreApplication::installTranslator(&german));
    // Both values are tried, so a page that simply kept its first entry would fail on the second
    // pass.
    for (const auto whiteBase : {Ombrel::WhiteBasePaper, Ombrel::WhiteBaseAbsolute}) {
        DeltaDensityWidget page(Tolerance::ToleranceDDensity, {Ombrel::WhiteBasePaper, Ombrel::WhiteBaseAbsolute},
                                {Ombrel::DensityStatusT}, Ombrel::ColorTypeNone, Ombrel::Patch::PatchTypeNone,
                                Library, QString(), true);
        auto* combo = page.findChild<QComboBox*>(QStringLiteral("dDensity_whiteBase"));
        // Paper is listed first here, the reverse of initialize(), so the absolute base is entry
        // 1. The check also proves that the fixture really took effect; without it the test could
        // pass in English.
        QCOMPARE(combo->itemText(1), QStringLiteral("Absolut"));
        Tolerance tolerance;
        tolerance.WhiteBase = whiteBase;
        page.SetTolerance(tolerance);
        QCOMPARE(page.GetTolerance().WhiteBase, whiteBase);
        // The language now changes under an open page. A page that translated its shown word back
        // into a value would find no match, so the value must come from somewhere else.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(page.GetTolerance().WhiteBase, whiteBase);
        // The next pass expects a German page again. After the last pass this leaves the
        // translator installed, which is why it is removed once more behind the loop.
        QVERIFY(QCoreApplication::installTranslator(&german));
    }
    QCoreApplication::removeTranslator(&german);
}

// QTEST_MAIN supplies the application object that widgets need. The moc file is included at the
// end because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_TolerancePageWidgets)
#include "tst_TolerancePageWidgets.moc"
