// The "Enter Values" dialog of a library colour, one picture per page, each
// with two conditions checked and values typed; the spectral page once every
// condition is ticked after the dialog opened, on the whole screen (it stays
// within the screen and scrolls, OK and Cancel in view); and the tone-value
// page of a job-template patch.

#include "MainWindow.h"
#include "ManualEntryDialog.h"
#include "ManualEntryWidget.h"
#include "ScreenshotSupport.h"
#include "SpectralPageWidget.h"
#include "SpectralTableView.h"
#include "SpectralTableWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

using namespace Ombrel;

namespace {

// The three tests pass this list to Initialize(), and spectralTickedOnceOpen() also walks it to
// tick one check box per condition.
const QList<EFilter> AllConditions = {FilterM0, FilterM1, FilterM2, FilterM3};

// Pairs each of the ten illuminants with both observers, giving 20 entries in the order "A/10",
// "A/2", "C/10" and so on. The texts carry no degree sign.
QStringList illumObsTexts()
{
    QStringList texts;
    for (const char* illuminant : {"A", "C", "D50", "D55", "D65", "D75", "F11", "F12", "F2", "F7"})
        texts << QStringLiteral("%1/10").arg(QLatin1String(illuminant)) << QStringLiteral("%1/2").arg(QLatin1String(illuminant));
    return texts;
}

// Looks the spin box up by object name. A name that matches nothing is skipped without failing the
// test, so these strings must follow the names the pages give their boxes. QDoubleSpinBox also
// rounds to its decimals and clamps to its range.
void setValue(QDialog& dialog, const char* name, double value)
{
    if (auto* box = dialog.findChild<QDoubleSpinBox*>(QLatin1String(name)))
        box->setValue(value);
}

// A combo box that is not editable changes only if the text equals one of its entries; otherwise
// it keeps its selection and nothing is reported.
void setText(QDialog& dialog, const char* name, const QString& text)
{
    if (auto* box = dialog.findChild<QComboBox*>(QLatin1String(name)))
        box->setCurrentText(text);
}

} // namespace

// Each test builds its dialog on the stack as a child of m_window, so the dialog is gone before
// the window that is its parent.
class shot_ManualEntryDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void libraryPages();
    void spectralTickedOnceOpen();
    void toneValuePage();

private:
    void save(QWidget* window, const QString& name);
    // The dialog's ancestor, as the program's main window is its: the
    // program's style gives labels their colour under it.
    QMainWindow m_window;
};

// Qt Test runs this once before the test slots, so the style is set before the first dialog is
// built.
void shot_ManualEntryDialog::initTestCase()
{
    ScreenshotSupport::useProgramStyle();
}

void shot_ManualEntryDialog::save(QWidget* window, const QString& name)
{
    // The qualifier is needed: a plain save() here would find this member and call itself.
    ScreenshotSupport::save(window, name);
}

void shot_ManualEntryDialog::libraryPages()
{
    ManualEntryDialog dialog(&m_window);
    dialog.Initialize(nullptr, ColorTypeNone, ContainerColorLibrary, AllConditions, AllConditions,
                      {WhiteBaseAbsolute, WhiteBasePaper},
                      {DensityStatusA, DensityStatusE, DensityStatusG, DensityStatusI, DensityStatusT},
                      illumObsTexts(),
                      {ColorSpaceLab, ColorSpaceLch, ColorSpaceDensity, ColorSpaceSpectralDensity, ColorSpaceSpectral},
                      0);
    for (ManualEntryDialog::ManualEntryWidget* page : dialog.pages()) {
        page->checkBox(FilterM0)->setChecked(true);
        page->checkBox(FilterM2)->setChecked(true);
    }
    // The degree sign is appended because the box is matched by its full text, while
    // illumObsTexts() supplies the bare "D55/10".
    setText(dialog, "labM0IllumObs", QStringLiteral("D55/10") + QChar(0x00B0));
    setValue(dialog, "labM0Value1", 52.3);
    setValue(dialog, "labM0Value2", -37.12);
    setValue(dialog, "labM0Value3", -48.6);
    setValue(dialog, "lchM2Value1", 48.0);
    setValue(dialog, "lchM2Value2", 61.2);
    setValue(dialog, "lchM2Value3", 236.5);
    setText(dialog, "densityM2Color", QStringLiteral("Spot"));
    setText(dialog, "densityM2Wavelength", QStringLiteral("520"));
    setValue(dialog, "densityM2WavelengthValue", 1.24);
    setValue(dialog, "densityM0Value", 1.45);
    // The cast is unchecked, so it is valid only while the page for ColorSpaceSpectral really is a
    // SpectralPageWidget.
    auto* spectral = static_cast<SpectralPageWidget*>(dialog.page(ColorSpaceSpectral));
    QVector<double> values;
    // A rising quadratic curve of 31 values: 0.05 at i = 0, 0.25 at i = 15 and 0.85 at i = 30.
    for (int i = 0; i < 31; ++i)
        values << 0.05 + 0.8 * i * i / 900.0;
    spectral->condition(FilterM0)->table->showValues(values);
    spectral->condition(FilterM2)->table->showValues({0.123456789, 0.0345, 0.25});

    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("typeComboBox"));
    const char* names[] = {"Lab", "Lch", "Density", "Spectral"};
    // The index picks both the page and its file name, so the box must list its pages in the order
    // of names and hold no more than four.
    for (int i = 0; i < type->count(); ++i) {
        type->setCurrentIndex(i);
        dialog.adjustSize();
        save(&dialog, QStringLiteral("ManualEntryDialog-%1.png").arg(QLatin1String(names[i])));
    }
}

void shot_ManualEntryDialog::spectralTickedOnceOpen()
{
    ManualEntryDialog dialog(&m_window);
    dialog.Initialize(nullptr, ColorTypeNone, ContainerColorLibrary, AllConditions, AllConditions,
                      {WhiteBaseAbsolute, WhiteBasePaper}, {DensityStatusE, DensityStatusT}, illumObsTexts(),
                      {ColorSpaceLab, ColorSpaceSpectral}, 0);
    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("typeComboBox"));
    // The entry is found by the colour space stored as its data, not by position or label.
    type->setCurrentIndex(type->findData(int(ColorSpaceSpectral)));
    dialog.show();
    // The ticks must come after the window is exposed, so that the dialog has to grow while
    // already on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (EFilter filter : AllConditions)
        dialog.page(ColorSpaceSpectral)->checkBox(filter)->setChecked(true);
    // Runs the event loop so that pending layout and painting finish before the picture is taken.
    QTest::qWait(300);
    // Under X11, window 0 is the whole screen, which shows the dialog against the screen edges.
    // Other platforms save the dialog alone, under the same file name.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QVERIFY(screen.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/ManualEntryDialog-SpectralTicked.png")));
    } else {
        ScreenshotSupport::saveAsShown(dialog, QStringLiteral("ManualEntryDialog-SpectralTicked.png"));
    }
}

void shot_ManualEntryDialog::toneValuePage()
{
    ManualEntryDialog dialog(&m_window);
    dialog.Initialize(nullptr, ColorTypeProcessCyan, ContainerJobTemplate, {FilterM1}, AllConditions,
                      {WhiteBaseAbsolute, WhiteBasePaper}, {DensityStatusE, DensityStatusT}, illumObsTexts(),
                      {ColorSpaceToneValue, ColorSpaceToneValueIncrease}, 0);
    // M0 and M3 are ticked although the first condition list given to Initialize() holds only M1.
    for (ManualEntryDialog::ManualEntryWidget* page : dialog.pages()) {
        page->checkBox(FilterM0)->setChecked(true);
        page->checkBox(FilterM3)->setChecked(true);
    }
    setValue(dialog, "toneValueM0Value", 42.5);
    setText(dialog, "toneValueM3Formula", QStringLiteral("SCTV(ISO 20654)"));
    // The type box is left alone, so the picture shows the page the dialog opens on.
    dialog.adjustSize();
    save(&dialog, QStringLiteral("ManualEntryDialog-ToneValue.png"));
}

// Supplies main() with a QApplication and runs the test slots in the order they are declared.
QTEST_MAIN(shot_ManualEntryDialog)
#include "shot_ManualEntryDialog.moc"
