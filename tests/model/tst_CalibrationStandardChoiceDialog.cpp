/*
 * Drives the calibration standard dialog from outside: its start state, its layout, the standard
 * each radio button yields, its reset, its modal run, its retranslation and the way it shows a
 * colour name. Each test builds a dialog of its own without a parent, reaches the inner widgets by
 * object name, and compares what getters, widgets and signals report. The application font, the
 * installed translator and the prompt answerer outlive a dialog, so the test that changes one puts
 * it back at its end, because later tests run in the same process.
 */
#include "CalibrationStandardChoiceDialog.h"
#include "Prompt.h"
#include "ShownTextAnswerer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// Marks every text of the dialog's context, so that a retranslation shows.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator with no file loaded counts as empty, and installTranslator then returns false
    // without announcing a language change. Answering false here makes the installation take
    // effect.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // A null string means "no translation here", so texts of other contexts, such as the
        // standard button captions, fall through to their source text.
        if (qstrcmp(context, "CalibrationStandardChoiceDialog") != 0)
            return QString();
        return QStringLiteral("[%1]").arg(QString::fromUtf8(sourceText));
    }
};

} // namespace

class tst_CalibrationStandardChoiceDialog : public QObject
{
    Q_OBJECT

private slots:
    void builtState();
    void textsFitTheirWidgets();
    void radioGivesStandard_data();
    void radioGivesStandard();
    void resetKeepsStandard();
    void execResetsProgressFirst_data();
    void execResetsProgressFirst();
    void languageChangeRetranslates();
    void colourNameShownAsPlainText();

private:
    // The name must match the object name set in the dialog. findChild gives null for an unknown
    // name or a wrong type, and the callers use the result unchecked, so a renamed widget crashes
    // the test instead of failing a comparison.
    template <typename T>
    static T* child(const QDialog& dialog, const char* name)
    {
        return dialog.findChild<T*>(QLatin1String(name));
    }
};

void tst_CalibrationStandardChoiceDialog::builtState()
{
    CalibrationStandardChoiceDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Calibration Standard"));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.CalibrationStandard(), MVCalSpaceReference);
    QVERIFY(!dialog.ApplyToAll());
    QVERIFY(child<QRadioButton>(dialog, "Reference_RadioButton")->isChecked());
    QCOMPARE(child<QRadioButton>(dialog, "PEHT_RadioButton")->text(), QStringLiteral("PEHT (former Morvex)"));
    QCOMPARE(child<QRadioButton>(dialog, "ZUWN_RadioButton")->text(), QStringLiteral("ZUWN (former TesselKarnow)"));
    QCOMPARE(child<QLabel>(dialog, "calNotificationLabel1")->text(),
             QStringLiteral("Please select the corresponding calibration standard"));
}

void tst_CalibrationStandardChoiceDialog::textsFitTheirWidgets()
{
    // The program's font; every text is shown whole, inside the dialog.
    const QFont before = QApplication::font();
    // The font has to be set before the dialog is built, so that its size hints and layout are
    // computed with it.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    CalibrationStandardChoiceDialog dialog(nullptr);
    dialog.SetColorName(QStringLiteral("Reflex Blue C"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        // Buttons (radio buttons and check boxes included) and labels are the widgets measured
        // here; containers and other children are passed over.
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLabel*>(widget))
            continue;
        QVERIFY2(widget->width() >= widget->sizeHint().width() && widget->height() >= widget->sizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2x%3 for %4x%5")
                                .arg(widget->objectName())
                                .arg(widget->width())
                                .arg(widget->height())
                                .arg(widget->sizeHint().width())
                                .arg(widget->sizeHint().height())));
        // A widget's own position is relative to its direct parent, which may be a nested
        // container, so it is mapped to dialog coordinates before the comparison with the dialog's
        // rectangle.
        const QRect inDialog(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        QVERIFY2(dialog.rect().contains(inDialog), qPrintable(widget->objectName()));
    }
    QApplication::setFont(before);
}

void tst_CalibrationStandardChoiceDialog::radioGivesStandard_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("standard");

    QTest::newRow("VOKZ") << "VOKZ_RadioButton" << int(MVCalSpaceVOKZ);
    QTest::newRow("PEHT") << "PEHT_RadioButton" << int(MVCalSpacePEHT);
    QTest::newRow("ZUWN") << "ZUWN_RadioButton" << int(MVCalSpaceZUWN);
    QTest::newRow("Reference") << "Reference_RadioButton" << int(MVCalSpaceReference);
}

void tst_CalibrationStandardChoiceDialog::radioGivesStandard()
{
    QFETCH(QString, radio);
    QFETCH(int, standard);

    CalibrationStandardChoiceDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Start from another choice, so that each row really changes it.
    child<QRadioButton>(dialog, radio == QLatin1String("VOKZ_RadioButton") ? "ZUWN_RadioButton" : "VOKZ_RadioButton")->click();
    QRadioButton* button = child<QRadioButton>(dialog, radio.toLatin1().constData());
    // A real mouse click at the button's centre, unlike setChecked, also fails when the button is
    // disabled or does not react there. It needs the dialog shown and laid out, hence the wait
    // above.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QCOMPARE(int(dialog.CalibrationStandard()), standard);
}

void tst_CalibrationStandardChoiceDialog::resetKeepsStandard()
{
    CalibrationStandardChoiceDialog dialog(nullptr);
    // The spy must be connected before ResetSettings runs, or the signal would be missed.
    QSignalSpy reset(&dialog, &CalibrationStandardChoiceDialog::sgResetSettings);
    child<QRadioButton>(dialog, "PEHT_RadioButton")->setChecked(true);
    child<QCheckBox>(dialog, "applyToAllCheckBox")->setChecked(true);
    QVERIFY(dialog.ApplyToAll());

    dialog.ResetSettings();
    QCOMPARE(reset.count(), 1);
    QVERIFY(!dialog.ApplyToAll());
    // The reset clears the check box but leaves the chosen standard: PEHT stays, although a new
    // dialog starts with Reference.
    QCOMPARE(dialog.CalibrationStandard(), MVCalSpacePEHT);
}

void tst_CalibrationStandardChoiceDialog::execResetsProgressFirst_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void tst_CalibrationStandardChoiceDialog::execResetsProgressFirst()
{
    QFETCH(bool, accept);

    CalibrationStandardChoiceDialog dialog(nullptr);
    dialog.SetColorName(QStringLiteral("Reflex Blue C"));
    QCOMPARE(child<QLabel>(dialog, "colorNameLabel")->text(), QStringLiteral("Reflex Blue C"));

    // Starts as true so that the check after exec fails unless the signal really arrived while the
    // dialog was hidden.
    bool visibleAtReset = true;
    int resets = 0;
    connect(&dialog, &CalibrationStandardChoiceDialog::progressReset, this, [&] {
        ++resets;
        visibleAtReset = dialog.isVisible();
        // The signal comes before the dialog is shown, so a click made right here would come too
        // early. The zero timer fires once exec's event loop runs, when the dialog is visible, and
        // its click is what ends exec.
        QTimer::singleShot(0, &dialog, [&dialog, accept] {
            QVERIFY(dialog.isVisible());
            QDialogButtonBox* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
    });

    const int result = dialog.exec();
    QCOMPARE(resets, 1);
    QVERIFY(!visibleAtReset);
    QCOMPARE(result, accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void tst_CalibrationStandardChoiceDialog::languageChangeRetranslates()
{
    CalibrationStandardChoiceDialog dialog(nullptr);
    dialog.SetColorName(QStringLiteral("Warm Red"));

    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Installing the translator posts a language change to the top-level widgets; it is delivered
    // here by hand, as no event loop runs. This must happen while the translator is still
    // installed. The removal posts another change, which is not delivered before the comparisons,
    // so the marked texts stay.
    QCoreApplication::sendPostedEvents(&dialog, QEvent::LanguageChange);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("[Calibration Standard]"));
    QCOMPARE(child<QRadioButton>(dialog, "VOKZ_RadioButton")->text(), QStringLiteral("[VOKZ]"));
    QCOMPARE(child<QRadioButton>(dialog, "Reference_RadioButton")->text(), QStringLiteral("[Reference]"));
    QCOMPARE(child<QLabel>(dialog, "calNotificationLabel2")->text(), QStringLiteral("[Color name:]"));
    QCOMPARE(child<QCheckBox>(dialog, "applyToAllCheckBox")->text(), QStringLiteral("[Apply to all]"));
    // The retranslation also empties the colour name, so the "Warm Red" set earlier is gone
    // afterwards.
    QVERIFY(child<QLabel>(dialog, "colorNameLabel")->text().isEmpty());
}

// The colour's name comes from a file: it shows as it is, never as markup.
void tst_CalibrationStandardChoiceDialog::colourNameShownAsPlainText()
{
    // The tags would make a label with automatic text format switch to rich text, which swallows
    // them and folds the line break into a space.
    const QString name = QStringLiteral("<b>Ink</b>\nTwo");
    CalibrationStandardChoiceDialog dialog(nullptr);
    dialog.SetColorName(name);
    ShownTextAnswerer answerer({"Cancel"});
    Prompt::setAnswerer(&answerer);
    Prompt::exec(dialog);
    // The answerer lives on this stack frame, so the pointer to it is withdrawn before the test
    // returns.
    Prompt::setAnswerer(nullptr);
    QVERIFY2(answerer.showsPlain(name), qPrintable(answerer.shown.join(QStringLiteral(" / "))));
}

QTEST_MAIN(tst_CalibrationStandardChoiceDialog)
#include "tst_CalibrationStandardChoiceDialog.moc"
