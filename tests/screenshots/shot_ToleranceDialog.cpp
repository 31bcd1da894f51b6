// The tolerance dialog of a colour-library colour on each kind of page:
// ΔL*a*b*, ΔE00, Δdensity (six rows), Spread and G7Gray; and the Δdensity
// page of a job-template spot colour.

#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "ToleranceDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Ten illuminants give twenty texts, the /10 form ahead of the /2 form: A/10, A/2, C/10, C/2 and
// so on. The spelling has to match the IllumObs text set in pages(), "D65/10".
QStringList illumObsTexts()
{
    QStringList texts;
    for (const char* illuminant : {"A", "C", "D50", "D55", "D65", "D75", "F11", "F12", "F2", "F7"})
        texts << QStringLiteral("%1/10").arg(QLatin1String(illuminant)) << QStringLiteral("%1/2").arg(QLatin1String(illuminant));
    return texts;
}

} // namespace

// QtTest calls initTestCase() once, ahead of the rows of pages(), so the program's style is in
// force before the first dialog is built.
class shot_ToleranceDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();

private:
    void save(QWidget* window, const QString& name);
};

// A style set later would leave dialogs that are already built to be restyled, so this comes
// before any widget of the test.
void shot_ToleranceDialog::initTestCase()
{
    ScreenshotSupport::useProgramStyle();
}

void shot_ToleranceDialog::save(QWidget* window, const QString& name)
{
    ScreenshotSupport::save(window, name);
}

// Both enums are stored as int, which QtTest can hold without a declared metatype, and pages()
// casts them back. A number here must therefore stay in step with its enum's values.
void shot_ToleranceDialog::pages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("colorType");
    QTest::addColumn<QString>("ink");
    QTest::addColumn<QString>("file");

    const QString library = QStringLiteral("Zuvid Erurary");
    QTest::newRow("dLab") << 1 << 0 << library << "ToleranceDialog-dLab.png";
    QTest::newRow("dE00") << 5 << 0 << library << "ToleranceDialog-dE00.png";
    QTest::newRow("dDensity") << 7 << 0 << library << "ToleranceDialog-dDensity.png";
    QTest::newRow("Spread") << 9 << 0 << library << "ToleranceDialog-Spread.png";
    QTest::newRow("G7Gray") << 13 << 0 << library << "ToleranceDialog-G7Gray.png";
    // Same tolerance type as the dDensity row; only the colour type and the ink text differ.
    QTest::newRow("dDensity, spot") << 7 << 1 << "560" << "ToleranceDialog-dDensity-spot.png";
}

// Each row edits the same tolerance values, so the pictures differ only through the type, the
// colour type and the ink.
void shot_ToleranceDialog::pages()
{
    QFETCH(int, type);
    QFETCH(int, colorType);
    QFETCH(QString, ink);
    QFETCH(QString, file);

    // Declared before the dialog so that it outlives it: locals are destroyed in reverse order.
    QWidget owner;
    ToleranceDialog dialog(&owner);
    Tolerance edited;
    edited.SetToleranceType(Tolerance::EToleranceType(type));
    edited.FilterCategory = Ombrel::FilterM1;
    edited.IllumObs = QStringLiteral("D65/10");
    edited.WhiteBase = Ombrel::WhiteBasePaper;
    edited.DensityStatus = Ombrel::DensityStatusT;
    // Six values are set whatever the row's type, enough for the six rows of the density page.
    edited.SetValue(1, 1.5);
    edited.SetValue(2, 1.25);
    edited.SetValue(3, 0.8);
    edited.SetValue(4, 0.12);
    edited.SetValue(5, 0.1);
    edited.SetValue(6, 560);
    // The choices made above (M1, paper white, status T and D65/10) each occur in the list passed
    // for them, so the dialog has an entry to select.
    dialog.Initialize(&owner, edited, {Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2, Ombrel::FilterM3},
                      {Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper},
                      {Ombrel::DensityStatusA, Ombrel::DensityStatusE, Ombrel::DensityStatusG,
                       Ombrel::DensityStatusI, Ombrel::DensityStatusT, Ombrel::DensityStatusSpectral},
                      illumObsTexts(),
                      {Tolerance::ToleranceDE, Tolerance::ToleranceDE00, Tolerance::ToleranceDE94,
                       Tolerance::ToleranceDEcmc, Tolerance::ToleranceDLab, Tolerance::ToleranceDLCh,
                       Tolerance::ToleranceDDensity, Tolerance::ToleranceSpread, Tolerance::ToleranceDTVI,
                       Tolerance::ToleranceG7Gray},
                      Ombrel::EColorType(colorType), Ombrel::Patch::PatchTypeNone, ink, QString(), true, true);
    save(&dialog, file);
}

QTEST_MAIN(shot_ToleranceDialog)
#include "shot_ToleranceDialog.moc"
