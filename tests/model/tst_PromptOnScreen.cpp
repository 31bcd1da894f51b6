#include "Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Prompts as they open on screen, without an answerer: the keys a person
// presses. (A program of its own: once the environment's answers are read,
// as tst_Prompt reads them, no window opens in that process.)
class tst_PromptOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void enterOnAQuestion_data();
    void enterOnAQuestion();
    void boxOverAProgressDialogLeavesItsCancelLive_data();
    void boxOverAProgressDialogLeavesItsCancelLive();
};

void tst_PromptOnScreen::enterOnAQuestion_data()
{
    QTest::addColumn<bool>("destructive");
    QTest::newRow("destructive question") << true;
    // The same question with OK as its default, as every other box has one.
    QTest::newRow("ordinary question") << false;
}

// A destructive question on screen: no button is the default, Cancel has the
// focus, Return and Enter (on the focused button or on the box) answer
// nothing, and Escape declines. An ordinary question takes Enter as its
// default button.
void tst_PromptOnScreen::enterOnAQuestion()
{
    QFETCH(bool, destructive);
    QStringList defaults;
    QWidget* focused = nullptr;
    QWidget* cancel = nullptr;
    bool openAfterEnter = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Whatever goes wrong below, the box does not stay open.
        QTimer::singleShot(5000, box, &QDialog::reject);
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->isDefault())
                defaults << button->text();
        }
        focused = box->focusWidget();
        cancel = box->button(QMessageBox::Cancel);
        for (QWidget* target : {focused, static_cast<QWidget*>(box)}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                if (target && box->isVisible())
                    QTest::keyClick(target, key);
            }
        }
        openAfterEnter = box->isVisible();
        if (openAfterEnter)
            QTest::keyClick(box, Qt::Key_Escape);
    });
    const QString title = QStringLiteral("Erase");
    const QString text = QStringLiteral("Erase everything?");
    const QMessageBox::StandardButtons buttons = QMessageBox::Ok | QMessageBox::Cancel;
    const auto answer = destructive
                            ? Prompt::destructiveQuestion(QMessageBox::Warning, nullptr, title, text, QString(), buttons)
                            : Prompt::warning(nullptr, title, text, buttons, QMessageBox::Ok);
    QVERIFY(cancel);
    if (destructive) {
        QCOMPARE(defaults, QStringList());
        QCOMPARE(focused, cancel);
        QVERIFY(openAfterEnter);
        QCOMPARE(int(answer), int(QMessageBox::Cancel));
    } else {
        QCOMPARE(defaults.size(), 1);
        QVERIFY(!openAfterEnter);
        QCOMPARE(int(answer), int(QMessageBox::Ok));
    }
}

void tst_PromptOnScreen::boxOverAProgressDialogLeavesItsCancelLive_data()
{
    QTest::addColumn<QString>("press"); // "Cancel" on the progress dialog, or a button of the box
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("cancelled"); // the progress dialog's
    QTest::newRow("the dialog's Cancel") << "Cancel" << int(QMessageBox::Abort) << true;
    QTest::newRow("the box's Ok") << "Ok" << int(QMessageBox::Ok) << false;
    QTest::newRow("the box's Abort") << "Abort" << int(QMessageBox::Abort) << false;
}

// A question over a progress dialog (a procedure asks the operator while its
// dialog is up) leaves the dialog's Cancel live: a click on it, as the window
// system delivers it, closes the box with the answer the caller gave for a
// Cancel. The window under the dialog stays blocked as while no box is open.
void tst_PromptOnScreen::boxOverAProgressDialogLeavesItsCancelLive()
{
    QFETCH(QString, press);
    QFETCH(int, expected);
    QFETCH(bool, cancelled);
    QWidget window;
    auto* windowButton = new QPushButton(QStringLiteral("Start"), &window);
    bool windowClicked = false;
    connect(windowButton, &QPushButton::clicked, this, [&windowClicked] { windowClicked = true; });
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QProgressDialog progress(&window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    bool dialogCancelled = false;
    connect(&progress, &QProgressDialog::canceled, this, [&dialogCancelled] { dialogCancelled = true; });

    bool boxSeen = false;
    QTimer::singleShot(0, this, [&] {
        QPointer<QMessageBox> box;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(top); shown && shown->isVisible())
                box = shown;
        }
        if (!box)
            return;
        boxSeen = true;
        QTimer::singleShot(5000, box, &QDialog::reject);
        // Clicks as the window system delivers them: a blocked window never receives one.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          windowButton->mapTo(&window, windowButton->rect().center()));
        if (press == QLatin1String("Cancel")) {
            auto* cancel = progress.findChild<QPushButton*>();
            QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              cancel->mapTo(&progress, cancel->rect().center()));
        } else if (box && box->isVisible()) {
            box->button(Prompt::buttonOfName(press))->click();
        }
    });
    const auto answer =
        Prompt::messageOverProgress(QMessageBox::Critical, progress, QStringLiteral("Position"),
                                    QStringLiteral("Hold the instrument down."), QMessageBox::Ok | QMessageBox::Abort,
                                    QMessageBox::Ok, QMessageBox::Abort);
    QVERIFY(boxSeen);
    QCOMPARE(int(answer), expected);
    QCOMPARE(dialogCancelled, cancelled);
    QVERIFY(!windowClicked);
}

QTEST_MAIN(tst_PromptOnScreen)
#include "tst_PromptOnScreen.moc"
