// The long user-profile operations on the instrument at an instrument's pace
// (the simulator answers each command after a short delay), in the main
// window with its shared progress dialog: a profile read onto the local list,
// a profile copied to the instrument, a profile of the same name overwritten
// there. The dialog shows with a label that names the step, its figure rises
// over the whole work and reaches 100 only at its end, the window's events
// are processed while the work runs, and a Cancel in the middle stops the
// work at its next item: a read stores nothing, a copy removes what it wrote,
// an overwrite puts the old profile back (a step shown without Cancel), each
// told in a box; no "Abort" goes to the instrument, which runs no job. The
// dialog is gone when the work ends.

#include "AppExtensions.h"
#include "CommandChannel.h"
#include "DataAccessor.h"
#include "DragOrigin.h"
#include "FormListWidget.h"
#include "InstrumentSource.h"
#include "MainWindow.h"
#include "ProfilesExtensions.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "UserProfile.h"
#include "UserProfilesForm.h"

#include <QDir>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

enum class Family {
    ReadOntoTheLocalList,
    CopyToTheInstrument,
    OverwriteOnTheInstrument,
};

// The dialog as it stood at one figure of the work.
struct Moment
{
    int figure = 0;
    bool shown = false;
    QString label;
    bool cancelOffered = false;
};

QPushButton* cancelButton(QProgressDialog& dialog)
{
    return dialog.findChild<QPushButton*>();
}

QString toolLabels(DataSourceInterface& source, const QString& name)
{
    UserProfile profile;
    if (!source.DidGetUserProfile(profile, name))
        return QStringLiteral("-");
    QStringList labels;
    for (const Tool& tool : profile.tools)
        labels << tool.getLabel();
    return labels.join(QLatin1Char(','));
}

} // namespace

Q_DECLARE_METATYPE(Family)

class tst_UserProfileTransferProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void progressAndCancel_data();
    void progressAndCancel();

private:
    OmbrelSimControl m_sim;
    QTemporaryDir m_folder;
    AppExtensions m_extensions;
    int m_databases = 0;
};

void tst_UserProfileTransferProgress::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morvex"))
        .removeRecursively();
    QVERIFY(m_folder.isValid());
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_folder.filePath(QStringLiteral("instrument.json"))));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    installProfiles(m_extensions);
}

void tst_UserProfileTransferProgress::init()
{
    m_sim.Reset();
    QSettings().clear();
    DataAccessor::Instance()->setDatabasePath(m_folder.filePath(QStringLiteral("db%1.sqlite").arg(++m_databases)));
}

void tst_UserProfileTransferProgress::cleanup()
{
    m_sim.SetReplyDelay(0);
    Prompt::setAnswerer(nullptr);
}

void tst_UserProfileTransferProgress::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_UserProfileTransferProgress::progressAndCancel_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("told"); // the box after the work, empty: none

    QTest::newRow("read onto the local list") << Family::ReadOntoTheLocalList << false << QString();
    QTest::newRow("read onto the local list, cancelled")
        << Family::ReadOntoTheLocalList << true
        << "Copy cancelled | The read of the user profile Press Room was cancelled: nothing of it was kept.";
    QTest::newRow("copy to the instrument") << Family::CopyToTheInstrument << false << QString();
    QTest::newRow("copy to the instrument, cancelled")
        << Family::CopyToTheInstrument << true
        << "Copy cancelled | The copy of the user profile Press Copy was cancelled.";
    QTest::newRow("overwrite on the instrument") << Family::OverwriteOnTheInstrument << false << QString();
    QTest::newRow("overwrite on the instrument, cancelled")
        << Family::OverwriteOnTheInstrument << true
        << "Copy cancelled | The copy of the user profile Press Room was cancelled. The profile of that name that "
           "was there before was restored.";
}

void tst_UserProfileTransferProgress::progressAndCancel()
{
    QFETCH(Family, family);
    QFETCH(bool, cancel);
    QFETCH(QString, told);

    // An overwrite is confirmed.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    MainWindow window(m_extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1400, 860);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.checkForInstrument();
    InstrumentSource& instrument = window.instrumentSource();
    DBSource& local = window.localSource();
    QProgressDialog& dialog = window.progressDialog();

    // "Press Room", a small profile of two tools, is on the instrument; the
    // local side holds what is copied or written over it.
    const QString old = toolLabels(instrument, QStringLiteral("Press Room"));
    QCOMPARE(old, QStringLiteral("Spot,Search"));
    QString name = QStringLiteral("Press Room");
    if (family != Family::ReadOntoTheLocalList) {
        UserProfile profile;
        QVERIFY(instrument.DidGetUserProfile(profile, name));
        if (family == Family::CopyToTheInstrument)
            name = QStringLiteral("Press Copy");
        profile.setName(name);
        profile.tools.first().setLabel(QStringLiteral("Spot 2"));
        QString stored = name;
        QVERIFY(local.DidSetUserProfile(profile, stored));
        QCOMPARE(stored, name);
    }
    auto* localPage = qobject_cast<UserProfilesForm*>(window.page(MainWindow::LocalUserProfiles));
    auto* devicePage = qobject_cast<UserProfilesForm*>(window.page(MainWindow::DeviceUserProfiles));
    QVERIFY(localPage && devicePage);
    localPage->setListData();
    devicePage->setListData();
    UserProfilesForm* from = family == Family::ReadOntoTheLocalList ? devicePage : localPage;
    UserProfilesForm* to = family == Family::ReadOntoTheLocalList ? localPage : devicePage;
    auto* fromList = from->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = fromList->findItems(name, Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    fromList->clearSelection();
    rows.first()->setSelected(true);
    const std::unique_ptr<QMimeData> data(fromList->createDragData());

    // What the dialog shows at each figure; a timer that counts while the
    // work runs; the operator's Cancel, once the step that is to be stopped
    // has begun: the read's second half, or the writing of the new profile.
    QVector<Moment> moments;
    bool working = false;
    bool cancelled = false;
    int clickedAt = -1; // the moments before the click
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ticks += working ? 1 : 0; });
    // The work's figures run from its first to the reset that closes its
    // dialog; what the pages read afterwards (the tools of the profile
    // shown) is no part of it.
    bool ended = false;
    connect(&instrument, &InstrumentSource::progressReset, this, [&] {
        ended = ended || working;
        working = false;
    });
    connect(&instrument, &InstrumentSource::progressChanged, this, [&](int figure) {
        if (ended)
            return;
        working = true;
        QPushButton* button = cancelButton(dialog);
        moments.append({figure, dialog.isVisible(), dialog.labelText(), button && button->isVisible()});
        // Half-way through the read; the new profile's first tool written.
        const bool due = family == Family::ReadOntoTheLocalList
                             ? figure >= 40
                             : dialog.labelText().startsWith(QStringLiteral("Writing")) && figure >= 30;
        if (cancel && !cancelled && due && button && button->isVisible()) {
            cancelled = true;
            QTimer::singleShot(0, button, [&, button] {
                clickedAt = moments.size();
                button->click();
            });
        }
    });
    m_sim.SetReplyDelay(1);
    m_sim.ClearCommandLog();
    timer.start(1);
    {
        DragOrigin::StandIn standIn(fromList);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        to->internalDropEvent(&drop);
        QVERIFY(drop.isAccepted());
        // The copy runs once the drag has ended.
        QCoreApplication::processEvents();
    }
    working = false;
    timer.stop();
    m_sim.SetReplyDelay(0);

    // Events went through while the work ran, and the dialog showed, with
    // the step's name, all along.
    QVERIFY(ticks > 0);
    QVERIFY(moments.size() >= 2);
    for (int i = 0; i < moments.size(); ++i) {
        const Moment& moment = moments.at(i);
        const QString at = QStringLiteral("at %1 %2").arg(moment.figure).arg(moment.label);
        // Its Cancel hides the dialog; it shows again for what follows
        // until the work stops.
        if (!moment.shown && clickedAt >= 0 && i >= clickedAt)
            continue;
        // At 100 the dialog closes.
        if (moment.figure == 100)
            continue;
        QVERIFY2(moment.shown, qPrintable(at));
        QVERIFY2(moment.label.startsWith(QStringLiteral("Reading")) || moment.label.startsWith(QStringLiteral("Writing"))
                     || moment.label.startsWith(QStringLiteral("Putting back")),
                 qPrintable(at));
        // Putting back cannot be stopped: no Cancel is offered there.
        if (moment.label.startsWith(QStringLiteral("Putting back")))
            QVERIFY2(!moment.cancelOffered, qPrintable(at));
    }
    // The figure rises over the whole work, and shows 100 only at its end.
    for (int i = 1; i < moments.size(); ++i)
        QVERIFY2(moments.at(i).figure >= moments.at(i - 1).figure,
                 qPrintable(QStringLiteral("%1 after %2").arg(moments.at(i).figure).arg(moments.at(i - 1).figure)));
    for (int i = 0; i + 1 < moments.size(); ++i)
        QVERIFY2(moments.at(i).figure < 100, qPrintable(QStringLiteral("100 at %1 of %2").arg(i).arg(moments.size())));
    QCOMPARE(moments.last().figure == 100, !cancel);
    QCOMPARE(cancelled, cancel);
    QCOMPARE(clickedAt >= 0, cancel);
    // An overwrite cancelled puts the old profile back, shown as such.
    if (cancel && family == Family::OverwriteOnTheInstrument)
        QVERIFY(std::any_of(moments.cbegin(), moments.cend(), [](const Moment& moment) {
            return moment.shown && moment.label.startsWith(QStringLiteral("Putting back"));
        }));
    // The dialog is gone when the work ends.
    QVERIFY(!dialog.isVisible());
    // No job runs on the instrument: nothing is aborted.
    QVERIFY(!SimulatedInstrument::commands(m_sim).contains(QStringLiteral("Abort")));

    const QStringList prompts = answerer.prompts();
    QCOMPARE(prompts.filter(QStringLiteral("Error")), QStringList());
    QCOMPARE(prompts.filter(QStringLiteral("cancelled")), told.isEmpty() ? QStringList() : QStringList{told});
    QStringList localNames;
    local.GetUserProfileNames(localNames);
    switch (family) {
    case Family::ReadOntoTheLocalList:
        // A cancelled read stores nothing.
        QCOMPARE(localNames.contains(QStringLiteral("Press Room")), !cancel);
        break;
    case Family::CopyToTheInstrument:
        // A cancelled copy leaves nothing of the profile on the instrument.
        QCOMPARE(toolLabels(instrument, name), cancel ? QStringLiteral("-") : QStringLiteral("Spot 2,Search"));
        break;
    case Family::OverwriteOnTheInstrument:
        // A cancelled overwrite puts the old profile back, and keeps no copy here.
        QCOMPARE(toolLabels(instrument, name), cancel ? old : QStringLiteral("Spot 2,Search"));
        QCOMPARE(localNames, QStringList{name});
        break;
    }
}

QTEST_MAIN(tst_UserProfileTransferProgress)
#include "tst_UserProfileTransferProgress.moc"
