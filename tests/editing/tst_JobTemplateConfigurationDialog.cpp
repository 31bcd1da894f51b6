// The job-template configuration dialog: what it shows of a configuration
// and what it writes back, with the operator's changes made on its widgets.

#include "JobTemplateConfigurationDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

namespace {

// Splits on single spaces and skips empty parts, so "" gives an empty list and "25 50 75" gives
// three numbers. A word that is no number counts as 0, because toInt() reports failure that way
// and nothing checks for it.
QList<int> numbers(const QString& text)
{
    QList<int> result;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result << part.toInt();
    return result;
}

// The two measurement conditions differ on purpose of comparison: M1 for colour and M2 for
// density, so a test that reads one of them can tell it from the other. The percentage lists are
// replaced through the references their accessors return.
Ombrel::JobTemplateConfig configuration(const QString& tints, const QString& grays)
{
    Ombrel::JobTemplateConfig config;
    config.TintPercentages() = numbers(tints);
    config.GrayBalPercentages() = numbers(grays);
    config.SetIllumObs(QStringLiteral("D65/10"));
    config.SetColorMeasCond(Ombrel::FilterM1);
    config.SetDensMeasCond(Ombrel::FilterM2);
    config.SetDensSts(Ombrel::DensityStatusE);
    config.SetWhiteBase(Ombrel::WhiteBaseAbsolute);
    return config;
}

// The search covers all descendants and needs both the object name and the type to match;
// otherwise it gives null. The names used in these tests therefore have to follow the object names
// in the dialog's form.
template <class T>
T* child(const QObject& parent, const QString& name)
{
    return parent.findChild<T*>(name);
}

// "<checked>:<value>" of the three rows of `kind` ("tint", "grayBal").
QStringList rows(const QDialog& dialog, const QString& kind)
{
    // The check boxes are numbered with digits and the spin boxes with words, so row 0 of "tint"
    // is the pair tintPerc1CheckBox and tintPercOneSpinBox.
    static const char* const words[] = {"One", "Two", "Three"};
    QStringList result;
    for (int i = 0; i < 3; ++i) {
        const bool checked = child<QCheckBox>(dialog, QStringLiteral("%1Perc%2CheckBox").arg(kind).arg(i + 1))->isChecked();
        const int value = child<QSpinBox>(dialog, QStringLiteral("%1Perc%2SpinBox").arg(kind, QLatin1String(words[i])))->value();
        // The value is read whether or not the row is checked, so "off:0" also states that an
        // unused row shows 0.
        result << QStringLiteral("%1:%2").arg(checked ? "on" : "off").arg(value);
    }
    return result;
}

// `row` counts from 0 to 2. The value passes through the spin box's own range, so a number above
// its maximum ends up as that maximum.
void setRow(QDialog& dialog, const QString& kind, int row, bool checked, int value)
{
    static const char* const words[] = {"One", "Two", "Three"};
    child<QCheckBox>(dialog, QStringLiteral("%1Perc%2CheckBox").arg(kind).arg(row + 1))->setChecked(checked);
    child<QSpinBox>(dialog, QStringLiteral("%1Perc%2SpinBox").arg(kind, QLatin1String(words[row])))->setValue(value);
}

} // namespace

// Each test makes its own dialog, so no widget state passes from one to the next. A slot ending in
// _data supplies the rows for the slot of the same name, which then runs once per row.
class tst_JobTemplateConfigurationDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void shown_data();
    void shown();
    void percentagesWritten_data();
    void percentagesWritten();
    void untouchedValuesKept_data();
    void untouchedValuesKept();
    void listsWritten();
    void filterSettingsLock();
};

void tst_JobTemplateConfigurationDialog::form()
{
    JobTemplateConfigurationDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Job Template Configuration"));
    QCOMPARE(dialog.size(), QSize(650, 690));
    // Qt 5 gives dialogs this hint by default, so it is absent only when the dialog clears it.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(child<QSpinBox>(dialog, "tintPercOneSpinBox")->maximum(), 100);
    // Grey-balance rows end at 99 while tint rows reach 100. A stored grey 100 therefore cannot be
    // shown as it is, which the later tests on shown and kept values rely on.
    QCOMPARE(child<QSpinBox>(dialog, "grayBalPercThreeSpinBox")->maximum(), 99);
    Ombrel::JobTemplateConfig config = configuration("", "");
    dialog.Initialize(config);
    // Gives each entry as "text=data". The data matters more than the position, since the two
    // differ: in the white-base list "Absolute" sits at index 0 but stands for 2.
    const auto texts = [&](const char* name) {
        QStringList result;
        auto* list = child<QComboBox>(dialog, QLatin1String(name));
        for (int i = 0; i < list->count(); ++i)
            result << list->itemText(i) + QLatin1Char('=') + list->itemData(i).toString();
        return result;
    };
    QCOMPARE(texts("colorMeasCondComboBox"),
             (QStringList{"M0 - No-Filter=0", "M1 - Daylight=1", "M2 - UV-Cut Filter=2", "M3 - Polarization Filter=3"}));
    QCOMPARE(texts("densWhiteBaseComboBox"), (QStringList{"Absolute=2", "MinusPaper=1"}));
    // The value 4 is missing between 3 and 5, so a configuration with that status has no entry to
    // select.
    QCOMPARE(texts("densityStatusComboBox"), (QStringList{"ISO Status A=1", "ISO Status E=2", "ISO Status I=3",
                                                          "ISO Status T=5", "Morvex Status G=6", "Spectral=7"}));
    const QStringList illumObs = texts("illumObsComboBox");
    QCOMPARE(illumObs.size(), 20);
    QCOMPARE(illumObs.first(), QStringLiteral("A/10\u00b0=A/10"));
    QVERIFY(illumObs.contains(QStringLiteral("D50/2\u00b0=D50/2")));
}

void tst_JobTemplateConfigurationDialog::shown_data()
{
    QTest::addColumn<QString>("tints");
    QTest::addColumn<QString>("grays");
    QTest::addColumn<QStringList>("tintRows");
    QTest::addColumn<QStringList>("grayRows");
    QTest::newRow("tints 40, 80") << "40 80" << "" << QStringList{"on:40", "on:80", "off:0"}
                                  << QStringList{"off:0", "off:0", "off:0"};
    // The spin box limits the stored 100 to 99, and the row is still checked.
    QTest::newRow("grey 100 shows 99") << "25 50 75" << "100" << QStringList{"on:25", "on:50", "on:75"}
                                       << QStringList{"on:99", "off:0", "off:0"};
    // A stored 0 keeps its place but leaves its row unchecked, so the 50 stays in the second row
    // instead of moving up.
    QTest::newRow("a stored 0") << "0 50" << "" << QStringList{"off:0", "on:50", "off:0"}
                                << QStringList{"off:0", "off:0", "off:0"};
}

void tst_JobTemplateConfigurationDialog::shown()
{
    QFETCH(QString, tints);
    QFETCH(QString, grays);
    QFETCH(QStringList, tintRows);
    QFETCH(QStringList, grayRows);
    Ombrel::JobTemplateConfig config = configuration(tints, grays);
    JobTemplateConfigurationDialog dialog;
    dialog.Initialize(config);
    QCOMPARE(rows(dialog, "tint"), tintRows);
    QCOMPARE(rows(dialog, "grayBal"), grayRows);
    QCOMPARE(child<QComboBox>(dialog, "illumObsComboBox")->currentData().toString(), QStringLiteral("D65/10"));
    // The helper configuration has 1 for the colour condition and 2 for the density condition, so
    // a 2 here shows that the list was filled from the right one.
    QCOMPARE(child<QComboBox>(dialog, "densMeasCondComboBox")->currentData().toInt(), 2);
}

void tst_JobTemplateConfigurationDialog::percentagesWritten_data()
{
    // The percentages that both lists hold before the rows are set.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("rows");   // "<checked>:<value>" of the rows set by the operator
    QTest::addColumn<QList<int>>("written");
    QTest::newRow("sorted") << "" << "1:75 1:25 1:50" << QList<int>{25, 50, 75};
    // Two values are left out for different reasons: the 0 although its row is checked, and the 60
    // because its row is not.
    QTest::newRow("checked 0 dropped") << "" << "1:0 1:40 0:60" << QList<int>{40};
    QTest::newRow("equal values both stay") << "" << "1:50 1:50 0:0" << QList<int>{50, 50};
    // The rows start as 25, 50 and 75. The first and third are unchecked but keep their numbers,
    // so only the check decides that 60 alone is written.
    QTest::newRow("unchecked") << "25 50 75" << "0:25 1:60 0:75" << QList<int>{60};
}

void tst_JobTemplateConfigurationDialog::percentagesWritten()
{
    QFETCH(QString, given);
    // Within this function the fetched string hides the helper of the same name.
    QFETCH(QString, rows);
    QFETCH(QList<int>, written);
    Ombrel::JobTemplateConfig config = configuration(given, given);
    JobTemplateConfigurationDialog dialog;
    dialog.Initialize(config);
    const QStringList set = rows.split(QLatin1Char(' '));
    for (int row = 0; row < 3; ++row) {
        // For "1:75" the first section "1" is the check and the rest, "75", is the value.
        setRow(dialog, "tint", row, set.at(row).section(':', 0, 0) == "1", set.at(row).section(':', 1).toInt());
        setRow(dialog, "grayBal", row, set.at(row).section(':', 0, 0) == "1", set.at(row).section(':', 1).toInt());
    }
    // The configuration still holds the given percentages here, so the lists have to be replaced
    // and not added to: the "unchecked" row expects 60 alone.
    dialog.UpdateConfigFromUi(config);
    QCOMPARE(config.TintPercentages(), written);
    QCOMPARE(config.GrayBalPercentages(), written);
}

void tst_JobTemplateConfigurationDialog::untouchedValuesKept_data()
{
    QTest::addColumn<QString>("grays");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("whiteBase");
    QTest::addColumn<QString>("illumObs");
    // Grey 100 lies above the spin box's 99, and status 4 has no entry in its list.
    QTest::newRow("grey 100 and status M") << "50 100" << 4 << 1 << 2 << "D50/2";
    // Condition 4 and white base 0 have no entries in their lists either, and with no grey
    // percentages all three grey rows start unused.
    QTest::newRow("no condition, no white base") << "" << 5 << 4 << 0 << "D65/10";
    QTest::newRow("an illuminant/observer not offered") << "30" << 1 << 0 << 1 << "X/7";
}

// An OK without changes writes back what it was given, even the values the
// widgets cannot show.
void tst_JobTemplateConfigurationDialog::untouchedValuesKept()
{
    QFETCH(QString, grays);
    QFETCH(int, status);
    QFETCH(int, condition);
    QFETCH(int, whiteBase);
    QFETCH(QString, illumObs);
    Ombrel::JobTemplateConfig given = configuration("25 50 75", grays);
    given.SetDensSts(Ombrel::EDensitySts(status));
    given.SetColorMeasCond(Ombrel::EFilter(condition));
    given.SetDensMeasCond(Ombrel::EFilter(condition));
    given.SetWhiteBase(Ombrel::EWhiteBase(whiteBase));
    given.SetIllumObs(illumObs);
    JobTemplateConfigurationDialog dialog;
    // The filter lists are open while the values are loaded and locked afterwards, so the
    // conditions also have to survive being read from disabled lists.
    dialog.ToggleFilterSettings(true);
    dialog.Initialize(given);
    dialog.ToggleFilterSettings(false);
    // A fresh configuration makes sure that the compared values come from the dialog and were not
    // simply left standing in the object passed in.
    Ombrel::JobTemplateConfig written;
    dialog.UpdateConfigFromUi(written);
    QCOMPARE(written.TintPercentages(), given.TintPercentages());
    QCOMPARE(written.GrayBalPercentages(), given.GrayBalPercentages());
    QCOMPARE(written.DensSts(), given.DensSts());
    QCOMPARE(written.ColorMeasCond(), given.ColorMeasCond());
    QCOMPARE(written.DensMeasCond(), given.DensMeasCond());
    QCOMPARE(written.WhiteBase(), given.WhiteBase());
    QCOMPARE(written.IllumObs(), given.IllumObs());

    // A grey row the operator changes is written as shown; the others keep theirs.
    setRow(dialog, "grayBal", 2, true, 10);
    dialog.UpdateConfigFromUi(written);
    // At most the first two stored values remain, since the third row is the one changed. For "50
    // 100" the result is 10, 50, 100: the second row still writes 100 although it shows 99. For an
    // empty list only 10 is written.
    QList<int> expected = given.GrayBalPercentages().mid(0, 2);
    expected << 10;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(written.GrayBalPercentages(), expected);
}

// Lists the operator changes are written with their data.
void tst_JobTemplateConfigurationDialog::listsWritten()
{
    Ombrel::JobTemplateConfig config = configuration("50", "50");
    config.SetDensSts(Ombrel::DensityStatusM);
    JobTemplateConfigurationDialog dialog;
    dialog.Initialize(config);
    // Status M is not offered, so nothing is selected until the operator picks an entry.
    QCOMPARE(child<QComboBox>(dialog, "densityStatusComboBox")->currentIndex(), -1);
    // Index 4 is the entry "Morvex Status G" with data 6; writing the index itself would give
    // status M.
    child<QComboBox>(dialog, "densityStatusComboBox")->setCurrentIndex(4);
    child<QComboBox>(dialog, "colorMeasCondComboBox")->setCurrentIndex(3);
    child<QComboBox>(dialog, "densWhiteBaseComboBox")->setCurrentIndex(1);
    child<QComboBox>(dialog, "illumObsComboBox")->setCurrentIndex(1);
    dialog.UpdateConfigFromUi(config);
    QCOMPARE(config.DensSts(), Ombrel::DensityStatusG);
    QCOMPARE(config.ColorMeasCond(), Ombrel::FilterM3);
    // Only the colour condition was changed, so the density condition must still be the M2 it was
    // loaded with.
    QCOMPARE(config.DensMeasCond(), Ombrel::FilterM2);
    QCOMPARE(config.WhiteBase(), Ombrel::WhiteBasePaper);
    QCOMPARE(config.IllumObs(), QStringLiteral("A/2"));
}

void tst_JobTemplateConfigurationDialog::filterSettingsLock()
{
    Ombrel::JobTemplateConfig config = configuration("50", "");
    JobTemplateConfigurationDialog dialog;
    dialog.ToggleFilterSettings(true);
    dialog.Initialize(config);
    dialog.ToggleFilterSettings(false);
    QVERIFY(!child<QComboBox>(dialog, "colorMeasCondComboBox")->isEnabled());
    QVERIFY(!child<QComboBox>(dialog, "densMeasCondComboBox")->isEnabled());
    // The lock covers the two filter lists alone. The name of the control is the failure message,
    // since the loop would otherwise not tell which one was disabled.
    for (const char* open : {"densityStatusComboBox", "densWhiteBaseComboBox", "illumObsComboBox", "tintPercOneSpinBox"})
        QVERIFY2(child<QWidget>(dialog, QLatin1String(open))->isEnabled(), open);
    dialog.ToggleFilterSettings(true);
    QVERIFY(child<QComboBox>(dialog, "colorMeasCondComboBox")->isEnabled());
}

// The macro defines main() with an application object, which widgets need. The .moc include below
// it is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_JobTemplateConfigurationDialog)
#include "tst_JobTemplateConfigurationDialog.moc"
