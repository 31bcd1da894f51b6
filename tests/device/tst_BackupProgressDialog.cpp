#include "DevicePageWindow.h"
#include "DeviceProfileDetail.h"
#include "InstrumentSource.h"
#include "MainWindow.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"
#include "ui_MainWindow.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window's progress dialog during a backup or a restore from the
// device page: however the job ends, the dialog is gone before the box that
// tells how it ended opens, and no Cancel is left on screen that would send
// "Abort" to an instrument that has nothing to stop.
class tst_BackupProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dialogClosesWhenTheJobEnds_data();
    void dialogClosesWhenTheJobEnds();

private:
    DevicePageWindow m_device;
    QTemporaryDir m_folder;
};

namespace {

// Answers every question as scripted, noting whether the progress dialog was
// on screen as each one opened.
class WatchingAnswerer : public ScriptedPromptAnswerer
{
public:
    WatchingAnswerer(const QStringList& answers, const QProgressDialog& dialog)
        : ScriptedPromptAnswerer(answers)
        , m_dialog(dialog)
    {
    }
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        dialogUp << m_dialog.isVisible();
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }
    QVector<bool> dialogUp;

private:
    const QProgressDialog& m_dialog;
};

} // namespace

void tst_BackupProgressDialog::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QString error;
    QVERIFY2(m_device.load(&error), qPrintable(error));
}

void tst_BackupProgressDialog::init()
{
    QVERIFY(m_device.open());
    // A job of four polls, the dialog up from its first figure, as it is
    // for a job that takes its time.
    m_device.sim.SetProgressStep(25);
    m_device.window->instrumentSource().setProgressPollInterval(1);
    m_device.window->progressDialog().setMinimumDuration(0);
}

void tst_BackupProgressDialog::cleanup()
{
    SimulatedInstrument::clearFaults(m_device.sim);
    m_device.close();
}

void tst_BackupProgressDialog::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_BackupProgressDialog::dialogClosesWhenTheJobEnds_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("kind");       // the simulator's reply fault on a progress poll; -1: none
    QTest::addColumn<int>("occurrence"); // which poll
    QTest::addColumn<QString>("title");  // of the box that tells the end

    QTest::newRow("backup, completed") << false << -1 << 0 << "Backup complete";
    QTest::newRow("backup, last progress reply lost") << false << 1 << 4 << "Backup not confirmed";
    QTest::newRow("backup, last progress reply garbled") << false << 0 << 4 << "Backup not confirmed";
    QTest::newRow("backup, second progress reply lost") << false << 1 << 2 << "Backup failed";
    QTest::newRow("restore, completed") << true << -1 << 0 << "Restore complete";
    QTest::newRow("restore, last progress reply lost") << true << 1 << 4 << "Restore not confirmed";
    QTest::newRow("restore, last progress reply cut short") << true << 3 << 4 << "Restore not confirmed";
    QTest::newRow("restore, second progress poll refused") << true << 7 << 2 << "Restore not confirmed";
}

void tst_BackupProgressDialog::dialogClosesWhenTheJobEnds()
{
    QFETCH(bool, restore);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QString, title);
    QProgressDialog& dialog = m_device.window->progressDialog();
    const QString path = m_folder.filePath(QStringLiteral("b.bkq"));
    QFile::remove(path);
    if (restore) {
        QString error;
        QVERIFY2(m_device.window->instrumentSource().BackupInstrument(path, &error), qPrintable(error));
    }
    QVERIFY(!dialog.isVisible());
    bool shown = false;
    const QMetaObject::Connection watching = connect(&m_device.window->instrumentSource(), &DataSourceInterface::progressChanged,
                                                     this, [&] { shown = shown || dialog.isVisible(); });
    if (kind >= 0)
        QVERIFY(m_device.sim.FaultReply("^GetProgress$", kind, occurrence, kind == 7 ? 0 : 1, nullptr));

    WatchingAnswerer answerer({QStringLiteral("Ok|") + path, QStringLiteral("Ok"), QStringLiteral("Ok")}, dialog);
    Prompt::setAnswerer(&answerer);
    m_device.page->findChild<QPushButton*>(restore ? "restoreButton" : "backupButton")->click();
    Prompt::setAnswerer(nullptr);
    disconnect(watching);
    if (kind >= 0)
        QCOMPARE(m_device.sim.ReplyFaultsApplied(), 1);

    QVERIFY(shown);
    QVERIFY2(answerer.prompts().last().startsWith(title + QLatin1String(" | ")), qPrintable(answerer.prompts().last()));
    // Gone before the box opened, and after.
    QVERIFY(!answerer.dialogUp.isEmpty());
    QCOMPARE(answerer.dialogUp.last(), false);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_BackupProgressDialog)
#include "tst_BackupProgressDialog.moc"
