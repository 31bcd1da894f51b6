#include "DevicePageWindow.h"
#include "DeviceProfileDetail.h"
#include "InstrumentSource.h"
#include "MainWindow.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"
#include "VirtualDeviceClock.h"
#include "ui_MainWindow.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The keys and clicks of an operator on the main window's progress dialog
// while a characterisation of the device page runs: only Cancel (and Escape)
// cancel, and a Cancel clicked while the instrument works between a wait and
// the next question ends the run there.
class tst_ProcedureKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void onlyCancelAndEscapeCancel_data();
    void onlyCancelAndEscapeCancel();
    void cancelBeforeAQuestionEndsTheRun_data();
    void cancelBeforeAQuestionEndsTheRun();
    void cancelAsTheQuestionOpensEndsTheRun_data();
    void cancelAsTheQuestionOpensEndsTheRun();

private:
    // Runs the UV-factor characterisation from the page, every question
    // answered by its default; the prompts asked.
    QStringList runUv();

    DevicePageWindow m_device;
};

namespace {

const QString Success =
    QStringLiteral("UV Factor Characterization Completion | The UV Factor Characterization process completed "
                   "successfully.");
const QString Cancelled =
    QStringLiteral("UV Factor Characterization Completion | The UV Factor Characterization process was cancelled.");

// The driver's command entry, with an operator who clicks the progress
// dialog's Cancel while the instrument answers the first command that
// matches: the click is handed over by the window system and not delivered
// before the program next handles its events.
OmbrelExecuteFn realExecute = nullptr;
QRegularExpression clickAt;
QPointer<QPushButton> cancelButton;
const char* executeAndClick(const char* line)
{
    const char* reply = realExecute(line);
    if (cancelButton && line && clickAt.match(QString::fromLatin1(line)).hasMatch()) {
        QMetaObject::invokeMethod(cancelButton, "click", Qt::QueuedConnection);
        cancelButton = nullptr;
    }
    return reply;
}

// An operator in front of the boxes on screen (no answerer): each box shown
// is noted ("title | text") and answered OK, or its only button, once the
// events that came with it are handled. Armed, the operator's Cancel click on
// the progress dialog reaches the program only as the next box opens: it was
// made while the instrument worked, and the window system hands it over late.
// It comes as the window system's click does, and a window that a box blocks
// never receives it.
class BoxOperator : public QObject
{
public:
    explicit BoxOperator(QProgressDialog& progress)
        : m_progress(progress)
    {
        qApp->installEventFilter(this);
    }
    ~BoxOperator() override { qApp->removeEventFilter(this); }

    bool armed = false;
    QStringList prompts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            prompts << box->windowTitle() + QStringLiteral(" | ") + box->text();
            const bool click = armed;
            armed = false;
            QTimer::singleShot(0, box, [this, box = QPointer<QMessageBox>(box), click]() {
                if (click)
                    clickCancel();
                if (!box || !box->isVisible())
                    return;
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                if (!ok && !box->buttons().isEmpty())
                    ok = box->buttons().first();
                if (ok)
                    ok->click();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void clickCancel()
    {
        auto* cancel = m_progress.findChild<QPushButton*>();
        QWindow* window = m_progress.windowHandle();
        if (cancel && window)
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              cancel->mapTo(&m_progress, cancel->rect().center()));
    }

    QProgressDialog& m_progress;
};

// The driver's command entry, arming the operator's late click when the
// instrument answers the first command that matches.
QRegularExpression armAt;
BoxOperator* boxOperator = nullptr;
const char* executeAndArm(const char* line)
{
    const char* reply = realExecute(line);
    if (boxOperator && line && armAt.match(QString::fromLatin1(line)).hasMatch()) {
        boxOperator->armed = true;
        boxOperator = nullptr;
    }
    return reply;
}

} // namespace

void tst_ProcedureKeys::initTestCase()
{
    QString error;
    QVERIFY2(m_device.load(&error), qPrintable(error));
}

void tst_ProcedureKeys::init()
{
    QVERIFY(m_device.open());
    m_device.sim.SetProgressStep(100);
}

void tst_ProcedureKeys::cleanup()
{
    if (realExecute)
        SpectroTestAccess::Execute(spectro) = realExecute;
    realExecute = nullptr;
    boxOperator = nullptr;
    m_device.close();
}

void tst_ProcedureKeys::cleanupTestCase()
{
    spectro.FreeDLL();
}

QStringList tst_ProcedureKeys::runUv()
{
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    QMetaObject::invokeMethod(m_device.page, "on_performuVFactorCharPushButton_clicked");
    Prompt::setAnswerer(nullptr);
    return answerer.prompts();
}

void tst_ProcedureKeys::onlyCancelAndEscapeCancel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onTheButton"); // the Cancel button has the focus, else the dialog
    QTest::addColumn<bool>("cancels");
    QTest::newRow("Return on Cancel") << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter on Cancel") << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Return on the dialog") << int(Qt::Key_Return) << false << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true << true;
}

// Enter pressed on the progress dialog while a run waits (a second Enter
// meant for a question that has just been answered) leaves the run going;
// Escape cancels it.
void tst_ProcedureKeys::onlyCancelAndEscapeCancel()
{
    QFETCH(int, key);
    QFETCH(bool, onTheButton);
    QFETCH(bool, cancels);
    QProgressDialog& dialog = m_device.window->progressDialog();
    HookedClock clock;
    clock.at = 2; // within the five seconds before the first white calibration
    bool shown = false;
    clock.hook = [&] {
        shown = dialog.isVisible();
        auto* cancel = dialog.findChild<QPushButton*>();
        QWidget* target = onTheButton ? static_cast<QWidget*>(cancel) : &dialog;
        if (target)
            QTest::keyClick(target, Qt::Key(key));
    };
    const QStringList prompts = runUv();
    QVERIFY(shown);
    QCOMPARE(prompts.last(), cancels ? Cancelled : Success);
    QVERIFY(!dialog.isVisible());
}

void tst_ProcedureKeys::cancelBeforeAQuestionEndsTheRun_data()
{
    QTest::addColumn<QString>("command"); // the command during which Cancel is clicked
    QTest::addColumn<int>("waits");       // the waits that passed by then
    QTest::addColumn<QString>("lastAsked"); // the last question asked, before the click
    // The white calibration after "Preparing To Calibrate...": the question
    // that follows asks for the White Circled Area.
    QTest::newRow("after the calibration's wait")
        << "^CalStatus Get$" << 5 << "White Calibration | The Instrument will now calibrate itself";
    // The ratio read after the spot's two seconds: the scan's question follows.
    QTest::newRow("after the settle pause")
        << "^Param Get uvscanratio" << 11 << "UV Factor Calibration | Please locate the White Circled Area";
}

// A Cancel clicked in the moment between the end of a wait and the next
// question (the instrument still answering) ends the run: the question never
// opens, so it cannot swallow the click.
void tst_ProcedureKeys::cancelBeforeAQuestionEndsTheRun()
{
    QFETCH(QString, command);
    QFETCH(int, waits);
    QFETCH(QString, lastAsked);
    VirtualDeviceClock clock;
    clickAt = QRegularExpression(command, QRegularExpression::CaseInsensitiveOption);
    cancelButton = m_device.window->progressDialog().findChild<QPushButton*>();
    QVERIFY(cancelButton);
    realExecute = SpectroTestAccess::Execute(spectro);
    SpectroTestAccess::Execute(spectro) = executeAndClick;

    const QStringList prompts = runUv();
    QVERIFY(!cancelButton); // clicked
    QCOMPARE(clock.waits.size(), waits);
    // Nothing was asked after the click: the questions before it, then the completion box.
    QCOMPARE(prompts.last(), Cancelled);
    QVERIFY(prompts.size() >= 2);
    const QString asked = prompts.at(prompts.size() - 2);
    QVERIFY2(asked.startsWith(lastAsked), qPrintable(asked));
    QCOMPARE(QString::fromLatin1(m_device.sim.AccessLevel()), QStringLiteral("USER"));
    QVERIFY(!m_device.window->progressDialog().isVisible());
}

void tst_ProcedureKeys::cancelAsTheQuestionOpensEndsTheRun_data()
{
    QTest::addColumn<QString>("command"); // the command during which Cancel is clicked
    QTest::addColumn<QString>("question"); // the question that opens next, as the click arrives
    // After the calibration's five seconds: "CalWhite run", "CalStatus Get",
    // the gain's commands, then the home screen.
    QTest::newRow("after the white calibration")
        << "^Scan Set Gain low$" << "UV Factor Calibration | Please locate the White Circled Area";
    QTest::newRow("after the filter switch")
        << "^Param Set ProcessMask auto$" << "White Calibration | The Instrument will now calibrate itself";
}

// A Cancel clicked while the instrument works before a question, which the
// window system hands over only as the question opens (after the procedure
// last looked), is heard: the question does not block the progress dialog,
// closes at the click and answers Abort; nothing after it is asked.
void tst_ProcedureKeys::cancelAsTheQuestionOpensEndsTheRun()
{
    QFETCH(QString, command);
    QFETCH(QString, question);
    VirtualDeviceClock clock;
    QProgressDialog& dialog = m_device.window->progressDialog();
    BoxOperator person(dialog);
    boxOperator = &person;
    armAt = QRegularExpression(command, QRegularExpression::CaseInsensitiveOption);
    realExecute = SpectroTestAccess::Execute(spectro);
    SpectroTestAccess::Execute(spectro) = executeAndArm;

    QMetaObject::invokeMethod(m_device.page, "on_performuVFactorCharPushButton_clicked");

    QVERIFY(!boxOperator); // armed
    QVERIFY(!person.armed); // clicked
    const QStringList& prompts = person.prompts;
    QCOMPARE(prompts.last(), Cancelled);
    QVERIFY(prompts.size() >= 2);
    const QString asked = prompts.at(prompts.size() - 2);
    QVERIFY2(asked.startsWith(question), qPrintable(asked));
    QCOMPARE(QString::fromLatin1(m_device.sim.AccessLevel()), QStringLiteral("USER"));
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_ProcedureKeys)
#include "tst_ProcedureKeys.moc"
