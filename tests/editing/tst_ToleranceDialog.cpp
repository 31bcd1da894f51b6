// The tolerance dialog: which kinds it offers, how the measurement condition
// follows the kind, editing, the job template's configuration and the keyboard.

#include "ToleranceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QtTest>

// The test tables below have columns of this type, and addColumn() and QFETCH need it known to the
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// In filter order, so a combo box filled from this list has M0 at index 0 and M2 at index 2;
// offeredKinds() relies on that when it picks a condition by position.
const QList<Ombrel::EFilter> AllFilters{Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2, Ombrel::FilterM3};

// Gives 20 texts, "A/10", "A/2", "C/10" and so on. "D65/10" and "D50/2" are among them, "X/3" is
// not; templateIllumObs() needs both cases.
QStringList illumObsTexts()
{
    QStringList texts;
    for (const char* illuminant : {"A", "C", "D50", "D55", "D65", "D75", "F11", "F12", "F2", "F7"})
        texts << QStringLiteral("%1/10").arg(QLatin1String(illuminant)) << QStringLiteral("%1/2").arg(QLatin1String(illuminant));
    return texts;
}

// The test rows hold kinds as plain integers, which also lets them pass numbers such as 0, 8 and
// 14 that the dialog is expected to leave out.
QList<Tolerance::EToleranceType> typesOf(const QList<int>& types)
{
    QList<Tolerance::EToleranceType> result;
    for (int type : types)
        result << Tolerance::EToleranceType(type);
    return result;
}

// A dialog for a colour-library colour.
void initialize(ToleranceDialog& dialog, const QList<int>& types, bool density = true,
                const QList<Ombrel::EFilter>& filters = AllFilters, const Tolerance* edited = nullptr)
{
    const QList<Ombrel::EWhiteBase> whiteBases{Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper};
    const QList<Ombrel::EDensitySts> statuses{Ombrel::DensityStatusA, Ombrel::DensityStatusE, Ombrel::DensityStatusT,
                                              Ombrel::DensityStatusSpectral};
    // The two overloads differ only in the tolerance to edit. The other arguments are kept the
    // same, so a difference in the result comes from that tolerance.
    if (edited)
        dialog.Initialize(nullptr, *edited, filters, whiteBases, statuses, illumObsTexts(), typesOf(types),
                          Ombrel::ColorTypeNone, Ombrel::Patch::PatchTypeNone, QStringLiteral("Zuvid Erurary"),
                          QString(), density, true);
    else
        dialog.Initialize(nullptr, filters, whiteBases, statuses, illumObsTexts(), typesOf(types),
                          Ombrel::ColorTypeNone, Ombrel::Patch::PatchTypeNone, QStringLiteral("Zuvid Erurary"),
                          QString(), density, true);
}

// The lookup goes by object name and gives null if the dialog's widget is renamed; the callers use
// the result without a check.
QComboBox* functionType(const ToleranceDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("functionTypeComboBox"));
}

QComboBox* condition(const ToleranceDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("measurementConditionComboBox"));
}

QStringList entries(const QComboBox* combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

// Selects by the kind stored as item data, because the position depends on which kinds were
// offered and in what order. For a kind not in the list findData() gives -1, which leaves the
// combo box without a selection.
void selectType(ToleranceDialog& dialog, int type)
{
    QComboBox* combo = functionType(dialog);
    combo->setCurrentIndex(combo->findData(type));
}

Ombrel::JobTemplateConfig config(Ombrel::EFilter colour, Ombrel::EFilter density, const QString& illumObs)
{
    Ombrel::JobTemplateConfig result;
    result.SetColorMeasCond(colour);
    result.SetDensMeasCond(density);
    result.SetIllumObs(illumObs);
    return result;
}

} // namespace

// Each test builds its own dialog, fills it through initialize(), optionally adds a job template's
// configuration, and then changes the combo boxes as a user would. Results are read back from the
// combo boxes, from the page of a kind and from GetTolerance(). The configuration has to come
// after initialize(), since it replaces the conditions given there.
class tst_ToleranceDialog : public QObject
{
    Q_OBJECT

private slots:
    void offeredKinds_data();
    void offeredKinds();
    void measurementCondition_data();
    void measurementCondition();
    void editing_data();
    void editing();
    void templateIllumObs();
    void keyboard();
};

void tst_ToleranceDialog::offeredKinds_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<bool>("density");
    QTest::addColumn<QStringList>("expected");

    // Kind 7 is the density difference; it drops out when density is not allowed, even though the
    // caller lists it.
    QTest::newRow("density not allowed") << QList<int>{7, 1} << false << QStringList{"\u0394L*a*b*"};
    QTest::newRow("density allowed") << QList<int>{7, 1} << true << QStringList{"\u0394density", "\u0394L*a*b*"};
    QTest::newRow("0, 8 and 14 left out") << QList<int>{0, 8, 5, 14} << true << QStringList{"\u0394E00"};
    // The kinds are passed in falling order and the entries come out the same way, so the dialog
    // keeps the caller's order and does not sort. Thirteen kinds give twelve entries, as 8 is left
    // out.
    QTest::newRow("every kind, in list order")
        << QList<int>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1} << true
        << QStringList{"G7Gray", "\u0394Trapping", "\u0394TV", "\u0394TVI", "Spread", "\u0394density", "\u0394E cmc",
                       "\u0394E00", "\u0394E*94", "\u0394E*76", "\u0394L*C*H*", "\u0394L*a*b*"};
    QTest::newRow("none") << QList<int>{} << true << QStringList{};
}

void tst_ToleranceDialog::offeredKinds()
{
    QFETCH(QList<int>, types);
    QFETCH(bool, density);
    QFETCH(QStringList, expected);

    ToleranceDialog dialog;
    initialize(dialog, types, density);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tolerance Editing"));
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint)));
    QCOMPARE(entries(functionType(dialog)), expected);
    // A page exists exactly for the kinds in the list. The range goes one past the known kinds 1
    // to 13 at both ends, so pages for 0 and 14 would be noticed.
    for (int type = 0; type <= 14; ++type) {
        const bool offered = functionType(dialog)->findData(type) >= 0;
        QCOMPARE(dialog.page(Tolerance::EToleranceType(type)) != nullptr, offered);
    }
    const Tolerance result = dialog.GetTolerance();
    if (expected.isEmpty()) {
        // Nothing offered: a tolerance of no kind, under the current filter.
        condition(dialog)->setCurrentIndex(2);
        QCOMPARE(dialog.GetTolerance().GetToleranceType(), Tolerance::ToleranceNone);
        QCOMPARE(dialog.GetTolerance().FilterCategory, Ombrel::FilterM2);
    } else {
        // With no tolerance to edit, the first entry and the first condition are preselected.
        QCOMPARE(int(result.GetToleranceType()), functionType(dialog)->itemData(0).toInt());
        QCOMPARE(result.FilterCategory, Ombrel::FilterM0);
    }
}

void tst_ToleranceDialog::measurementCondition_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<int>>("filters");
    QTest::addColumn<bool>("jobTemplate");  // configuration M1 colour, M0 density
    QTest::addColumn<QList<int>>("switches");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("returned");

    const QList<int> all{0, 1, 2, 3};
    // The test first picks M3 by hand. The change of kind puts the condition back to the first
    // entry, so 0 is returned and not 3.
    QTest::newRow("library, after a switch") << QList<int>{5, 10} << all << false << QList<int>{10}
                                             << QStringList{"M0", "M1", "M2", "M3"} << 0;
    QTest::newRow("library, and back") << QList<int>{5, 10} << all << false << QList<int>{10, 5}
                                       << QStringList{"M0", "M1", "M2", "M3"} << 0;
    // Only M0 is offered here, yet M1 is shown: the template's condition replaces the list even
    // when it was not part of it.
    QTest::newRow("template, opened on dE") << QList<int>{3, 10} << QList<int>{0} << true << QList<int>{}
                                            << QStringList{"M1"} << 1;
    // Kind 10 takes the template's density condition, M0, while kind 3 in the row above takes its
    // colour condition, M1.
    QTest::newRow("template, opened on dTVI") << QList<int>{10, 3} << QList<int>{0, 2} << true << QList<int>{}
                                              << QStringList{"M0"} << 0;
    QTest::newRow("template, to dTVI") << QList<int>{5, 10} << all << true << QList<int>{10} << QStringList{"M0"}
                                       << 0;
    QTest::newRow("template, back to dE00") << QList<int>{5, 10} << all << true << QList<int>{10, 5}
                                            << QStringList{"M1"} << 1;
    // Starts on kind 9 and ends on 13, which follows the template's colour condition like the
    // colour difference kinds.
    QTest::newRow("template, G7Gray") << QList<int>{9, 13} << all << true << QList<int>{13} << QStringList{"M1"} << 1;
}

void tst_ToleranceDialog::measurementCondition()
{
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, filters);
    QFETCH(bool, jobTemplate);
    QFETCH(QList<int>, switches);
    QFETCH(QStringList, expected);
    QFETCH(int, returned);

    QList<Ombrel::EFilter> offered;
    for (int filter : filters)
        offered << Ombrel::EFilter(filter);
    ToleranceDialog dialog;
    initialize(dialog, types, true, offered);
    if (jobTemplate)
        dialog.SetJobTemplateConfig(config(Ombrel::FilterM1, Ombrel::FilterM0, QStringLiteral("D50/2")));
    // A condition chosen by hand goes with the next change of kind.
    condition(dialog)->setCurrentIndex(condition(dialog)->count() - 1);
    for (int type : switches)
        selectType(dialog, type);
    QCOMPARE(entries(condition(dialog)), expected);
    QCOMPARE(int(dialog.GetTolerance().FilterCategory), returned);
}

void tst_ToleranceDialog::editing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<int>>("switches");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shownCondition");
    QTest::addColumn<int>("returnedType");
    QTest::addColumn<double>("returnedValue");

    // The edited tolerance has the value 3.5, so 3.5 in the last column means that its page was
    // filled and 0.0 means that the page is untouched.
    QTest::newRow("preselected") << 5 << 2 << QList<int>{} << "\u0394E00" << "M2" << 5 << 3.5;
    // The dialog is offered M0 to M2, so filter 3 is not in the list and the first entry is shown.
    // The condition is not added, and the value is still taken over.
    QTest::newRow("missing condition") << 5 << 3 << QList<int>{} << "\u0394E00" << "M0" << 5 << 3.5;
    QTest::newRow("no condition") << 1 << 4 << QList<int>{} << "\u0394L*a*b*" << "M0" << 1 << 3.5;
    // A kind without a page: the first entry, untouched.
    QTest::newRow("kind without a page") << 8 << 1 << QList<int>{} << "\u0394E*76" << "M0" << 3 << 0.0;
    // The kind is the entry's, whatever the page's tolerance holds.
    QTest::newRow("another kind chosen") << 4 << 1 << QList<int>{3} << "\u0394E*76" << "M0" << 3 << 0.0;
}

void tst_ToleranceDialog::editing()
{
    QFETCH(int, type);
    QFETCH(int, filter);
    QFETCH(QList<int>, switches);
    QFETCH(QString, entry);
    QFETCH(QString, shownCondition);
    QFETCH(int, returnedType);
    QFETCH(double, returnedValue);

    Tolerance edited;
    edited.SetToleranceType(Tolerance::EToleranceType(type));
    edited.FilterCategory = Ombrel::EFilter(filter);
    edited.IllumObs = QStringLiteral("D65/10");
    edited.SetValue(1, 3.5);
    ToleranceDialog dialog;
    // Kind 3 comes first, so finding 5 or 1 selected shows a real preselection and not just the
    // first entry of the list.
    initialize(dialog, {3, 4, 5, 1}, true, {Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2}, &edited);
    for (int next : switches)
        selectType(dialog, next);
    QCOMPARE(functionType(dialog)->currentText(), entry);
    QCOMPARE(condition(dialog)->currentText(), shownCondition);
    const Tolerance result = dialog.GetTolerance();
    QCOMPARE(int(result.GetToleranceType()), returnedType);
    QCOMPARE(result.GetValue(1), returnedValue);
    // Ties the returned condition to the text on screen: when M3 was asked for and M0 is shown, M0
    // is what must be returned.
    QCOMPARE(result.FilterCategory, Ombrel::FilterFromName(shownCondition));
}

// The job template's illuminant/observer: selected on the colorimetric pages
// (none when missing), carried by the density pages, the grey page keeps its own.
void tst_ToleranceDialog::templateIllumObs()
{
    // One text that the dialog's list contains and one that it does not.
    for (const QString& illumObs : {QStringLiteral("D65/10"), QStringLiteral("X/3")}) {
        ToleranceDialog dialog;
        initialize(dialog, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13});
        dialog.SetJobTemplateConfig(config(Ombrel::FilterM1, Ombrel::FilterM0, illumObs));
        const bool known = illumObsTexts().contains(illumObs);
        for (int type = 1; type <= 13; ++type) {
            ToleranceDialog::TolerancePageWidget* page = dialog.page(Tolerance::EToleranceType(type));
            // Kind 8 is not among those passed in and has no page.
            if (!page)
                continue;
            QString expected = illumObs;
            // Kinds 1 to 6 choose from the list of texts, so "X/3" selects nothing and comes back
            // empty. Kinds 7 and 9 to 12 pass the text on as it is, "X/3" included.
            if (type <= 6 && !known)
                expected.clear();
            // The template says "D65/10" or "X/3", but this page answers "D50/2" for both.
            if (type == 13)
                expected = QStringLiteral("D50/2");
            QVERIFY2(page->GetTolerance().IllumObs == expected, qPrintable(QString::number(type)));
        }
    }
}

// Function type, condition, then the page's fields in row order, then the
// buttons; arrows change the page as a click does; OK is the default.
void tst_ToleranceDialog::keyboard()
{
    ToleranceDialog dialog;
    initialize(dialog, {1, 5, 7});
    QComboBox* kinds = functionType(dialog);
    QTest::keyClick(kinds, Qt::Key_Down);
    QCOMPARE(kinds->currentText(), QStringLiteral("\u0394E00"));
    // The dialog is never shown, so isVisible() would be false for both pages. isVisibleTo() tells
    // whether a page would be visible once the dialog is.
    QCOMPARE(dialog.page(Tolerance::ToleranceDE00)->isVisibleTo(&dialog), true);
    QCOMPARE(dialog.page(Tolerance::ToleranceDLab)->isVisibleTo(&dialog), false);

    QStringList chain;
    QWidget* widget = kinds;
    // The focus chain is a ring, so the walk ends when it is back at the start. The limit of 20
    // names stops it if the chain fails to close while names are still being collected.
    do {
        // Pages of other kinds stay in the chain but are hidden, so they are skipped. Unnamed
        // widgets and Qt's own inner parts, whose names begin with "qt_", are skipped too.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&dialog) && !widget->objectName().isEmpty()
            && !widget->objectName().startsWith(QLatin1String("qt_")))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != kinds && chain.size() < 20);
    QCOMPARE(chain, (QStringList{"functionTypeComboBox", "measurementConditionComboBox", "dE00_illumObs",
                                 "dE00_weight1", "dE00_weight2", "dE00_weight3", "dE00_limit"}));

    // The second Down goes from kind 5 to kind 7, so the arrow keys walk the entries in list
    // order.
    QTest::keyClick(kinds, Qt::Key_Down);
    QCOMPARE(kinds->currentText(), QStringLiteral("\u0394density"));
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // Either property will do: in a dialog, an auto-default button can act as the default one for
    // Enter.
    QVERIFY(ok->autoDefault() || ok->isDefault());
}

QTEST_MAIN(tst_ToleranceDialog)
#include "tst_ToleranceDialog.moc"
