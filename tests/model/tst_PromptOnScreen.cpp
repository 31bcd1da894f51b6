#include "Prompt.h"

#include <QApplication>
#include <QMessageBox>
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

QTEST_MAIN(tst_PromptOnScreen)
#include "tst_PromptOnScreen.moc"
