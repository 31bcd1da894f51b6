// Profiles dragged between the local and the instrument user-profile pages,
// and files dropped onto a page from outside: capacity, the origin of a drag,
// the question before a profile of the same name is replaced, refusals, the
// screen commands around a copy, and which dropped files are imported.

#include "ColorSettingsForm.h"
#include "DragOrigin.h"
#include "FormListWidget.h"
#include "ProfilePagesFixture.h"
#include "ReplyReader.h"
#include "InstrumentUserProfileColorSettingsModel.h"
#include "SimulatedContent.h"
#include "UserProfilesDetail.h"
#include "ui_ColorSettingsForm.h"
#include "ui_UserProfilesDetail.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using ProfilePagesFixture::Sides;
using ProfilePagesFixture::toolLabels;

namespace {

// The drag the page's list starts with the rows of these names selected.
std::unique_ptr<QMimeData> dragOf(UserProfilesForm& page, const QStringList& names)
{
    auto* list = page.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSelected(names.contains(list->item(row)->text()));
    return std::unique_ptr<QMimeData>(list->createDragData());
}

// Drops the data on the page as a drag from `origin` (null: another program)
// and lets the copy that follows the drop run; whether the drop was taken.
bool drop(UserProfilesForm& page, QMimeData& data, QObject* origin)
{
    bool taken = false;
    {
        DragOrigin::StandIn standIn(origin);
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        page.internalDropEvent(&event);
        taken = event.isAccepted();
    }
    QCoreApplication::processEvents();
    return taken;
}

} // namespace

class tst_UserProfileDrops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void capacity_data();
    void capacity();
    void dragsFromElsewhereDoNothing_data();
    void dragsFromElsewhereDoNothing();
    void sameNameOnTheInstrumentAsksFirst_data();
    void sameNameOnTheInstrumentAsksFirst();
    void unreadInstrumentListStopsTheDrop_data();
    void unreadInstrumentListStopsTheDrop();
    void refusedProfileIsNamedAndTheNextCopied();
    void refusedSettingIsNamedOnceNotMarkedOnTheShownProfile_data();
    void refusedSettingIsNamedOnceNotMarkedOnTheShownProfile();
    void lostConnectionIsNamed_data();
    void lostConnectionIsNamed();
    void unreadProfileIsNamedAndTheNextCopied_data();
    void unreadProfileIsNamedAndTheNextCopied();
    void bothPagesShowTheirSideAfterAFailedOverwrite_data();
    void bothPagesShowTheirSideAfterAFailedOverwrite();
    void databaseKeepsBothUnderAUniqueName();
    void badStoredLabelIsRefusedBeforeAnythingIsWritten_data();
    void badStoredLabelIsRefusedBeforeAnythingIsWritten();
    void badStoredNameIsRefusedBeforeAnythingIsWritten_data();
    void badStoredNameIsRefusedBeforeAnythingIsWritten();
    void fileDrops_data();
    void fileDrops();

private:
    // Local profiles of these names, each with its two quick tools and one tool labelled after it.
    void addLocal(const QStringList& names);
    // Drops the local profile `name` onto the instrument's page. With a
    // refusal expected, it is the one box and nothing reaches the instrument;
    // else the instrument holds the profile as the local database does.
    // `listUnread`: the instrument's list of profiles does not read, which the
    // list shown after the drop tells as well.
    void dropOntoTheInstrument(const QString& name, const QString& refusal, bool listUnread = false);
    QStringList log() const { return SimulatedInstrument::commands(m_sides.sim); }

    Sides m_sides;
};

void tst_UserProfileDrops::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
}

void tst_UserProfileDrops::init()
{
    QVERIFY(m_sides.fresh());
}

void tst_UserProfileDrops::cleanup()
{
    m_sides.finish();
}

void tst_UserProfileDrops::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_UserProfileDrops::addLocal(const QStringList& names)
{
    UserProfile base;
    QVERIFY(m_sides.instrument.DidGetUserProfile(base, QStringLiteral("Default")));
    for (const QString& name : names) {
        UserProfile profile = base;
        profile.setName(name);
        profile.tools.first().setLabel(QStringLiteral("Tool of ") + name);
        QString stored = name;
        QVERIFY(m_sides.local.DidSetUserProfile(profile, stored));
        QCOMPARE(stored, name);
    }
}

void tst_UserProfileDrops::capacity_data()
{
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("fault"); // a reply fault of the memory summary, -1 none
    QTest::addColumn<int>("occurrence"); // the fault's: 0 every summary, n the nth
    QTest::addColumn<QString>("refusal"); // the box of a refused drop; empty: copied
    QTest::addColumn<int>("asked"); // the summaries asked for by a refused drop
    const QString full = QStringLiteral("Error | Maximum number of items reached. Please free up some space on the device first");
    QTest::newRow("8 listed + 3 dropped over 10") << 3 << -1 << 0 << full << 2;
    QTest::newRow("8 listed + 2 dropped fit 10") << 2 << -1 << 0 << QString() << 0;
    // A summary that does not read whole tells no capacity, and an unknown
    // capacity is not a full instrument: the drop stops, told why. One
    // garbled or lost is asked again, up to three times in all.
    const QString unknown = QStringLiteral("Error | The device did not report how much space it has left, so nothing "
                                           "was copied. Please try again.");
    QTest::newRow("summary refused") << 2 << 7 << 0 << unknown << 1;
    QTest::newRow("summary garbled") << 2 << 0 << 0 << unknown << 3;
    QTest::newRow("summary lost") << 2 << 1 << 0 << unknown << 3;
    QTest::newRow("summary stale") << 2 << 2 << 0 << unknown << 1;
    QTest::newRow("summary cut short") << 2 << 3 << 0 << unknown << 1;
    QTest::newRow("summary garbled once") << 2 << 0 << 1 << QString() << 0;
    QTest::newRow("summary lost once") << 2 << 1 << 1 << QString() << 0;
    QTest::newRow("second summary garbled once") << 2 << 0 << 2 << QString() << 0;
}

void tst_UserProfileDrops::capacity()
{
    QFETCH(int, dropped);
    QFETCH(int, fault);
    QFETCH(int, occurrence);
    QFETCH(QString, refusal);
    QFETCH(int, asked);
    // Eight profiles on an instrument that holds ten.
    QJsonArray profiles = SimulatedContent::list(m_sides.sim, QStringLiteral("profiles"));
    const QJsonObject model = profiles.first().toObject();
    for (int i = profiles.size(); i < 8; ++i) {
        QJsonObject extra = model;
        extra.insert(QStringLiteral("name"), QStringLiteral("Extra %1").arg(i));
        profiles.append(extra);
    }
    QVERIFY(SimulatedContent::setList(m_sides.sim, QStringLiteral("profiles"), profiles));
    QVERIFY(SimulatedContent::setMembers(
        m_sides.sim, {{QStringLiteral("system"),
                       QJsonObject{{QStringLiteral("capacities"), QJsonObject{{QStringLiteral("profiles"), 10}}}}}}));
    addLocal({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const QStringList names = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}.mid(0, dropped);
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    QCOMPARE(device->findChild<QListWidget*>(QStringLiteral("ListWidget"))->count(), 8);
    m_sides.sim.ClearCommandLog();
    m_sides.answers({QStringLiteral("Ok")});

    const std::unique_ptr<QMimeData> data = dragOf(*local, names);
    if (fault >= 0)
        QVERIFY(m_sides.sim.FaultReply("^File Summarize$", fault, occurrence, 1, nullptr));
    // Rows from the other side are taken; the copy that follows checks the room.
    QVERIFY(drop(*device, *data, local->findChild<FormListWidget*>()));
    if (fault >= 0)
        QCOMPARE(m_sides.sim.ReplyFaultsApplied(), occurrence == 0 ? asked : 1);
    m_sides.sim.ClearReplyFaults();
    if (!refusal.isEmpty()) {
        QCOMPARE(m_sides.prompts(), QStringList{refusal});
        // Read twice (two answers alike) unless the first does not read.
        QCOMPARE(log(), QVector<QString>(asked, QStringLiteral("File Summarize")).toList());
        QCOMPARE(Sides::names(m_sides.instrument).size(), 8);
        return;
    }
    QVERIFY(m_sides.prompts().isEmpty());
    for (const QString& name : names)
        QCOMPARE(toolLabels(m_sides.instrument, name), toolLabels(m_sides.local, name));
}

void tst_UserProfileDrops::dragsFromElsewhereDoNothing_data()
{
    QTest::addColumn<QString>("origin");
    QTest::newRow("its own page") << "own";
    QTest::newRow("another program") << "outside";
    QTest::newRow("another process") << "process";
    QTest::newRow("an unknown source") << "unknown";
}

void tst_UserProfileDrops::dragsFromElsewhereDoNothing()
{
    QFETCH(QString, origin);
    addLocal({QStringLiteral("A")});
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    std::unique_ptr<QMimeData> data = dragOf(*local, {QStringLiteral("A")});
    const QVector<FormListDragData::Item> rows{{QStringLiteral("A"), GeneralListItem::E_UserProfile}};
    if (origin == QLatin1String("process"))
        data->setData(FormListDragData::mimeType(),
                      FormListDragData::encode(QStringLiteral("Database"), QCoreApplication::applicationPid() + 1, rows));
    else if (origin == QLatin1String("unknown"))
        data->setData(FormListDragData::mimeType(),
                      FormListDragData::encode(QStringLiteral("Cloud"), QCoreApplication::applicationPid(), rows));
    UserProfilesForm& target = origin == QLatin1String("own") ? *local : *device;
    QSignalSpy added(&target, &GeneralListDetailform::ItemAdded);
    const QStringList before = Sides::names(m_sides.instrument);
    m_sides.sim.ClearCommandLog();

    QVERIFY(!drop(target, *data, origin == QLatin1String("outside") ? nullptr : local->findChild<FormListWidget*>()));
    QCOMPARE(added.count(), 0);
    QVERIFY(m_sides.prompts().isEmpty());
    QVERIFY2(log().filter(QStringLiteral("UserProfile")).isEmpty() && log().filter(QStringLiteral("menu")).isEmpty(),
             qPrintable(log().join(QLatin1Char('\n'))));
    QCOMPARE(Sides::names(m_sides.instrument), before);
    QCOMPARE(Sides::names(m_sides.local), QStringList{QStringLiteral("A")});
}

void tst_UserProfileDrops::sameNameOnTheInstrumentAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Cancel keeps the instrument's") << "Cancel";
    QTest::newRow("Ok replaces it") << "Ok";
}

void tst_UserProfileDrops::sameNameOnTheInstrumentAsksFirst()
{
    QFETCH(QString, answer);
    addLocal({QStringLiteral("Press Room"), QStringLiteral("Zed")});
    const QString old = toolLabels(m_sides.instrument, QStringLiteral("Press Room"));
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    m_sides.sim.ClearCommandLog();
    m_sides.answers({answer});

    const std::unique_ptr<QMimeData> data = dragOf(*local, {QStringLiteral("Press Room"), QStringLiteral("Zed")});
    QVERIFY(drop(*device, *data, local->findChild<FormListWidget*>()));
    QCOMPARE(m_sides.prompts(),
             QStringList{" | Object Press Room already exists in the Instrument.\n"
                         "Do you want to overlay the existing data with this data?"});
    QCOMPARE(toolLabels(m_sides.instrument, QStringLiteral("Press Room")),
             answer == QLatin1String("Ok") ? toolLabels(m_sides.local, QStringLiteral("Press Room")) : old);
    // The other name is copied either way, the copy bracketed by the screen commands.
    QCOMPARE(toolLabels(m_sides.instrument, QStringLiteral("Zed")), toolLabels(m_sides.local, QStringLiteral("Zed")));
    const QStringList commands = log().filter(QRegularExpression(QStringLiteral("^(menu go|UserProfile Set Name)")));
    QCOMPARE(commands.first(), QStringLiteral("menu go sync"));
    QCOMPARE(commands.last(), QStringLiteral("menu go home"));
    QCOMPARE(commands.filter(QStringLiteral("menu go")).size(), 2);
}

void tst_UserProfileDrops::unreadInstrumentListStopsTheDrop_data()
{
    QTest::addColumn<QString>("reply"); // null: refused; empty: carried out, garbled; else answered so
    QTest::newRow("refused") << QString();
    QTest::newRow("garbled") << QStringLiteral("");
    QTest::newRow("readable wrong answer") << QStringLiteral("X1 what 42");
}

// Whether the instrument holds a profile of the name is not known while its
// list does not read: the drop asks nothing, writes nothing and says why.
void tst_UserProfileDrops::unreadInstrumentListStopsTheDrop()
{
    QFETCH(QString, reply);
    addLocal({QStringLiteral("Press Room"), QStringLiteral("Zed")});
    const QString old = toolLabels(m_sides.instrument, QStringLiteral("Press Room"));
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    m_sides.sim.ClearCommandLog();
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    if (reply.isNull())
        m_sides.sim.FailCommands("^UserProfile List$", 5);
    else if (reply.isEmpty())
        m_sides.sim.GarbleReplies("^UserProfile List$");
    else
        m_sides.sim.AnswerCommands("^UserProfile List$", reply.toUtf8().constData());

    const std::unique_ptr<QMimeData> data = dragOf(*local, {QStringLiteral("Press Room"), QStringLiteral("Zed")});
    drop(*device, *data, local->findChild<FormListWidget*>());
    m_sides.sim.FailCommands(nullptr, 0);
    m_sides.sim.GarbleReplies(nullptr);
    m_sides.sim.AnswerCommands(nullptr, nullptr);
    // The drop's box, then the page's: its list shown afterwards did not read either.
    QCOMPARE(m_sides.prompts().size(), 2);
    QVERIFY2(m_sides.prompts().first().contains(QLatin1String("The instrument's list of user profiles could not be "
                                                              "read, so the user profile")),
             qPrintable(m_sides.prompts().first()));
    QVERIFY2(m_sides.prompts().at(1).contains(QLatin1String("could not be read, so what it holds is not shown")),
             qPrintable(m_sides.prompts().at(1)));
    QVERIFY(!device->findChild<QWidget*>(QStringLiteral("unreadListNotice"))->isHidden());
    QVERIFY(log().filter(QRegularExpression(QStringLiteral("^UserProfile (Clear|Set New)"))).isEmpty());
    QCOMPARE(toolLabels(m_sides.instrument, QStringLiteral("Press Room")), old);
    QCOMPARE(toolLabels(m_sides.instrument, QStringLiteral("Zed")), QStringLiteral("-"));
}

void tst_UserProfileDrops::refusedProfileIsNamedAndTheNextCopied()
{
    addLocal({QStringLiteral("A"), QStringLiteral("B")});
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    m_sides.sim.FailCommands("^UserProfile Set Name A$", 0);
    m_sides.answers({QStringLiteral("Ok")});

    const std::unique_ptr<QMimeData> data = dragOf(*local, {QStringLiteral("B"), QStringLiteral("A")});
    QVERIFY(drop(*device, *data, local->findChild<FormListWidget*>()));
    QCOMPARE(m_sides.prompts().size(), 1);
    QVERIFY2(m_sides.prompts().first().startsWith(
                 "Error | User Profile A or a Tool within this profile contains a setting which is not supported by the "
                 "connected instrument.\n"),
             qPrintable(m_sides.prompts().first()));
    const QStringList names = Sides::names(m_sides.instrument);
    QVERIFY(!names.contains(QStringLiteral("A")));
    QVERIFY(names.contains(QStringLiteral("B")));
    // "menu go home" follows the last write.
    const QStringList commands = log();
    QVERIFY(commands.lastIndexOf(QStringLiteral("menu go home"))
            > commands.lastIndexOf(QRegularExpression(QStringLiteral("^UserProfile Set Name B$"))));
    QCOMPARE(commands.filter(QStringLiteral("menu go")).size(), 2);
}

void tst_UserProfileDrops::refusedSettingIsNamedOnceNotMarkedOnTheShownProfile_data()
{
    QTest::addColumn<QByteArray>("refused");
    QTest::addColumn<bool>("toolSetting");
    QTest::newRow("a default colour setting") << QByteArray("^PARAM SET ColorIllumFilter") << false;
    QTest::newRow("a colour setting of a tool") << QByteArray("^TOOL SET PARAM ColorIllumFilter") << true;
}

// A setting the instrument refuses while a dropped profile is written belongs
// to that profile: one message names it, and the profile the instrument page
// shows keeps an unmarked colour form, which marks the editor's own refusals
// again after the drop.
void tst_UserProfileDrops::refusedSettingIsNamedOnceNotMarkedOnTheShownProfile()
{
    QFETCH(QByteArray, refused);
    QFETCH(bool, toolSetting);
    addLocal({QStringLiteral("A")});
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    device->setDetailData(QStringLiteral("Press Room"), GeneralListItem::E_UserProfile);
    ColorSettingsForm* form = device->detail()->ui->colorSettingsWidget;
    QComboBox* condition = form->ui->colorIllumFilterComboBox;
    const QColor unmarked = condition->palette().color(QPalette::Text);
    QVERIFY(form->ui->errorLabel->isHidden());
    m_sides.sim.FailCommands(refused.constData(), 0);
    m_sides.answers({QStringLiteral("Ok")});

    const std::unique_ptr<QMimeData> data = dragOf(*local, {QStringLiteral("A")});
    QVERIFY(drop(*device, *data, local->findChild<FormListWidget*>()));
    m_sides.sim.FailCommands(nullptr, 0);
    QCOMPARE(m_sides.prompts().size(), 1);
    QVERIFY2(m_sides.prompts().first().startsWith(
                 "Error | User Profile A or a Tool within this profile contains a setting which is not supported by the "
                 "connected instrument.\n"),
             qPrintable(m_sides.prompts().first()));
    QVERIFY(form->ui->errorLabel->isHidden());
    QCOMPARE(condition->palette().color(QPalette::Text), unmarked);

    // After the drop the editor's own refusals are marked again.
    auto* model = toolSetting ? m_sides.instrument.toolColorSettingsModel()
                              : qobject_cast<InstrumentUserProfileColorSettingsModel*>(
                                    m_sides.instrument.UserProfilesDefaultColorSettingsModelForUser(QVariant(0)));
    QVERIFY(model);
    emit model->settingError(1);
    QVERIFY(!form->ui->errorLabel->isHidden());
    QCOMPARE(condition->palette().color(QPalette::Text), QColor(Qt::red));
}

void tst_UserProfileDrops::unreadProfileIsNamedAndTheNextCopied_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // in the instrument's account of the read
    QTest::addColumn<QStringList>("unread"); // the profiles told, in the order of the drop
    QTest::newRow("three reads that differ") << "differ" << "it read otherwise each time it was read"
                                             << QStringList{"Press Room"};
    // Every password read refused: each profile is told, and none copied.
    QTest::newRow("password read refused") << "password" << "no answer to \"USERPROFILE Get PASSWORD\""
                                           << QStringList{"Default", "Press Room"};
}

// A profile dragged from the instrument onto the database whose read fails
// is not copied, and the box says so and why; the next one is copied.
void tst_UserProfileDrops::unreadProfileIsNamedAndTheNextCopied()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QFETCH(QStringList, unread);
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok")});
    const std::unique_ptr<QMimeData> data = dragOf(*device, {QStringLiteral("Default"), QStringLiteral("Press Room")});
    if (fault == QLatin1String("password")) {
        m_sides.sim.FailCommands("^USERPROFILE Get PASSWORD$", 5);
    } else {
        // Press Room, read after Default, answers its language otherwise at
        // each of its three whole reads.
        for (const char* profile : {"Default", "Press\\u0020Room"}) {
            QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Select ") + QLatin1String(profile)).confirms());
            const QString truth = ReplyReader::ask(QStringLiteral("PARAM Get Language")).text();
            QVERIFY(truth != QLatin1String("FRENCH") && truth != QLatin1String("GERMAN"));
        }
        const int first = 3; // Default's two reads, then Press Room's
        QVERIFY(m_sides.sim.FaultReply("^PARAM Get Language$", 8, first, 1, "FRENCH"));
        QVERIFY(m_sides.sim.FaultReply("^PARAM Get Language$", 8, first + 1, 1, "GERMAN"));
    }
    QVERIFY(drop(*local, *data, device->findChild<FormListWidget*>()));
    m_sides.sim.FailCommands(nullptr, 0);
    m_sides.sim.ClearReplyFaults();
    const QStringList prompts = m_sides.prompts();
    QCOMPARE(prompts.size(), unread.size());
    for (int i = 0; i < unread.size(); ++i) {
        QVERIFY2(prompts.at(i).startsWith(QStringLiteral("Error | User Profile %1 could not be read from the "
                                                         "Instrument, so it was not copied.\n")
                                              .arg(unread.at(i))),
                 qPrintable(prompts.at(i)));
        QVERIFY2(prompts.at(i).contains(reason), qPrintable(prompts.at(i)));
    }
    const QStringList names = Sides::names(m_sides.local);
    for (const QString& name : {QStringLiteral("Default"), QStringLiteral("Press Room")})
        QVERIFY2(names.contains(name) != unread.contains(name), qPrintable(names.join(QLatin1String(", "))));
}

void tst_UserProfileDrops::lostConnectionIsNamed_data()
{
    QTest::addColumn<QString>("lastAnswered"); // the whole command the instrument answers last
    QTest::newRow("after the name") << "UserProfile Set Name A";
    QTest::newRow("after a setting of its own") << "USERPROFILE SET ICON \\d+";
    QTest::newRow("after the first tool") << "Tool Store \\d+";
}

// The instrument unplugged while a dropped profile is written: the box says
// the connection was lost, not that a setting was refused, and says it once.
void tst_UserProfileDrops::lostConnectionIsNamed()
{
    QFETCH(QString, lastAnswered);
    // Where the command comes in a whole copy.
    addLocal({QStringLiteral("A")});
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok")});
    m_sides.sim.ClearCommandLog();
    std::unique_ptr<QMimeData> data = dragOf(*local, {QStringLiteral("A")});
    QVERIFY(drop(*device, *data, local->findChild<FormListWidget*>()));
    QCOMPARE(m_sides.prompts(), QStringList());
    const int at = log().indexOf(QRegularExpression(lastAnswered, QRegularExpression::CaseInsensitiveOption));
    QVERIFY2(at >= 0, qPrintable(log().join(QLatin1Char('\n'))));

    device.reset();
    local.reset();
    QVERIFY(m_sides.fresh());
    addLocal({QStringLiteral("A")});
    local = m_sides.page(m_sides.local);
    device = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok")});
    m_sides.sim.ClearCommandLog();
    m_sides.sim.DisconnectAfter(at + 1);
    data = dragOf(*local, {QStringLiteral("A")});
    drop(*device, *data, local->findChild<FormListWidget*>());
    m_sides.sim.DisconnectAfter(-1);
    QVERIFY(!InstrumentSource::isConnected());
    QCOMPARE(m_sides.prompts().size(), 1);
    const QString box = m_sides.prompts().first();
    QVERIFY2(box.startsWith("Error | The connection to the instrument was lost while the user profile A was written "
                            "to it."),
             qPrintable(box));
    QCOMPARE(box.count(QLatin1String("was lost")), 1);
}

// A profile dropped over the instrument's profile of its name, which the
// instrument refuses, and the old one cannot go back: the instrument no longer
// holds it, the local database keeps it under a new name, and both pages show
// so once the copy has ended, whether the profile came from the local page or
// from a file.
void tst_UserProfileDrops::bothPagesShowTheirSideAfterAFailedOverwrite_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("dragged from the local page") << false;
    QTest::newRow("a file dropped on the instrument's page") << true;
}

void tst_UserProfileDrops::bothPagesShowTheirSideAfterAFailedOverwrite()
{
    QFETCH(bool, fromFile);
    addLocal({QStringLiteral("Press Room")});
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    const auto rows = [](UserProfilesForm& page) {
        const auto* list = page.findChild<QListWidget*>(QStringLiteral("ListWidget"));
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    };
    QVERIFY(rows(*device).contains(QStringLiteral("Press Room")));
    QCOMPARE(rows(*local), QStringList{"Press Room"});
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Press Room.qjb"));
    QVERIFY(m_sides.writeProfileFile(file, QStringLiteral("Press Room")));
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    m_sides.sim.FailCommands("^Tool Store", 0);
    if (fromFile) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QVERIFY(device->externalDropEventOccurred(0, &data, Qt::CopyAction));
    } else {
        const std::unique_ptr<QMimeData> data = dragOf(*local, {QStringLiteral("Press Room")});
        QVERIFY(drop(*device, *data, local->findChild<FormListWidget*>()));
    }
    m_sides.sim.FailCommands(nullptr, 0);

    QCOMPARE(m_sides.prompts().size(), 2);
    QVERIFY2(m_sides.prompts().at(1).contains(QLatin1String("kept in the local database as Press R (instrument)")),
             qPrintable(m_sides.prompts().at(1)));
    QVERIFY(!Sides::names(m_sides.instrument).contains(QStringLiteral("Press Room")));
    QCOMPARE(rows(*device), Sides::names(m_sides.instrument));
    QCOMPARE(rows(*local), (QStringList{"Press R (instrument)", "Press Room"}));
}

void tst_UserProfileDrops::databaseKeepsBothUnderAUniqueName()
{
    addLocal({QStringLiteral("Press Room")});
    const QString kept = toolLabels(m_sides.local, QStringLiteral("Press Room"));
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    QSignalSpy added(local.get(), &GeneralListDetailform::ItemAdded);

    const std::unique_ptr<QMimeData> data = dragOf(*device, {QStringLiteral("Press Room")});
    QVERIFY(drop(*local, *data, device->findChild<FormListWidget*>()));
    QVERIFY(m_sides.prompts().isEmpty());
    QCOMPARE(added.count(), 1);
    QCOMPARE(toolLabels(m_sides.local, QStringLiteral("Press Room")), kept);
    QCOMPARE(toolLabels(m_sides.local, QStringLiteral("Press Room-2")),
             toolLabels(m_sides.instrument, QStringLiteral("Press Room")));
    const QStringList commands = log().filter(QStringLiteral("menu go"));
    QCOMPARE(commands, (QStringList{QStringLiteral("menu go sync"), QStringLiteral("menu go home")}));
}

void tst_UserProfileDrops::badStoredLabelIsRefusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("taken"); // the instrument holds a profile of that name
    QTest::newRow("tab") << "Tab\there" << "Tab\\u0009here" << false;
    QTest::newRow("line feed") << "Line\nfeed" << "Line\\u000Afeed" << false;
    QTest::newRow("escape") << "Esc\x1b" << "Esc\\u001B" << false;
    QTest::newRow("300 characters") << QString(300, QLatin1Char('L')) << QString(300, QLatin1Char('L')) << false;
    QTest::newRow("tab, replacing a profile") << "Tab\there" << "Tab\\u0009here" << true;
    QTest::newRow("20 characters go") << QString(20, QLatin1Char('L')) << QString() << false;
}

// A tool label that an older database or another writer left in the local
// database: the copy to the instrument names the tool and its label in one
// box and writes nothing of the profile.
void tst_UserProfileDrops::badStoredLabelIsRefusedBeforeAnythingIsWritten()
{
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(bool, taken);
    const QString name = taken ? QStringLiteral("Press Room") : QStringLiteral("Night");
    UserProfile profile;
    QVERIFY(m_sides.instrument.DidGetUserProfile(profile, QStringLiteral("Default")));
    profile.setName(name);
    const int position = profile.tools.lastKey();
    profile.tools[position].setLabel(label);
    QString stored = name;
    QVERIFY(m_sides.local.DidSetUserProfile(profile, stored));
    QCOMPARE(toolLabels(m_sides.local, name).split(QLatin1Char(',')).last(), label);

    dropOntoTheInstrument(name, shown.isEmpty()
                                    ? QString()
                                    : QStringLiteral("Error | The tool at position %1 of the user profile %2 has the "
                                                     "label \"%3\", which is longer than 20 characters or holds a "
                                                     "control character. Nothing of the user profile was copied to "
                                                     "the instrument.")
                                          .arg(QString::number(position), name, shown));
}

void tst_UserProfileDrops::badStoredNameIsRefusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("taken"); // the instrument holds a profile of that name
    QTest::newRow("tab") << "Night\tShift" << "Night\\u0009Shift" << false;
    QTest::newRow("line feed") << "Night\nShift" << "Night\\u000AShift" << false;
    QTest::newRow("escape") << "Night\x1b" << "Night\\u001B" << false;
    QTest::newRow("21 characters") << QString(21, QLatin1Char('N')) << QString(21, QLatin1Char('N')) << false;
    QTest::newRow("300 characters") << QString(300, QLatin1Char('N')) << QString(300, QLatin1Char('N')) << false;
    QTest::newRow("21 characters, replacing a profile")
        << QString(21, QLatin1Char('N')) << QString(21, QLatin1Char('N')) << true;
    QTest::newRow("20 characters go") << QString(20, QLatin1Char('N')) << QString() << false;
}

// A profile name that an older database or another writer left in the local
// database: the copy to the instrument names it in one box and writes nothing
// of the profile, over a profile of that name too.
void tst_UserProfileDrops::badStoredNameIsRefusedBeforeAnythingIsWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, taken);
    UserProfile profile;
    QVERIFY(m_sides.instrument.DidGetUserProfile(profile, QStringLiteral("Default")));
    profile.setName(name);
    profile.tools.first().setLabel(QStringLiteral("Local"));
    // The database takes no name over the instrument's limit any more: one
    // that an older database holds is put in place by hand.
    QString stored = QStringLiteral("Placeholder");
    QVERIFY(m_sides.local.DidSetUserProfile(profile, stored));
    QSqlQuery rename;
    QVERIFY(rename.prepare(QStringLiteral("UPDATE user_profiles_users SET name = ? WHERE name = ?")));
    rename.addBindValue(name);
    rename.addBindValue(stored);
    QVERIFY(rename.exec());
    QCOMPARE(rename.numRowsAffected(), 1);
    if (taken) {
        // The instrument's own, left there by another writer: its "Press
        // Room" under that name. (The instrument's list of such a name does
        // not read, so the program could not confirm writing it itself.)
        QJsonArray profiles = SimulatedContent::list(m_sides.sim, QStringLiteral("profiles"));
        bool renamed = false;
        for (int i = 0; i < profiles.size(); ++i) {
            QJsonObject entry = profiles.at(i).toObject();
            if (entry.value(QStringLiteral("name")).toString() != QLatin1String("Press Room"))
                continue;
            entry.insert(QStringLiteral("name"), name);
            profiles.replace(i, entry);
            renamed = true;
        }
        QVERIFY(renamed);
        QVERIFY(SimulatedContent::setList(m_sides.sim, QStringLiteral("profiles"), profiles));
        QVERIFY(SimulatedContent::names(m_sides.sim, QStringLiteral("profiles")).contains(name));
    }

    dropOntoTheInstrument(name, shown.isEmpty()
                                    ? QString()
                                    : QStringLiteral("Error | The user profile name \"%1\" is longer than 20 "
                                                     "characters or holds a control character, which the instrument "
                                                     "does not take. Nothing of the user profile was copied to the "
                                                     "instrument.")
                                          .arg(shown),
                          taken);
}

void tst_UserProfileDrops::dropOntoTheInstrument(const QString& name, const QString& refusal, bool listUnread)
{
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    const QJsonArray before = SimulatedContent::list(m_sides.sim, QStringLiteral("profiles"));
    const QString kept = toolLabels(m_sides.instrument, name);
    m_sides.sim.ClearCommandLog();
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});

    const std::unique_ptr<QMimeData> data = dragOf(*local, {name});
    QVERIFY(drop(*device, *data, local->findChild<FormListWidget*>()));
    if (refusal.isEmpty()) {
        QVERIFY(m_sides.prompts().isEmpty());
        QCOMPARE(toolLabels(m_sides.instrument, name), toolLabels(m_sides.local, name));
        return;
    }
    QStringList told{refusal};
    if (listUnread)
        told << QStringLiteral("Warning | The instrument's list of the User Profile items could not be read, so what "
                               "it holds is not shown. Check the connection and try again.");
    QCOMPARE(m_sides.prompts(), told);
    QCOMPARE(SimulatedContent::list(m_sides.sim, QStringLiteral("profiles")), before);
    QCOMPARE(toolLabels(m_sides.instrument, name), kept);
    const QRegularExpression write(QStringLiteral("\\b(SET|STORE|CLEAR|NEW|DELETE|ADD)\\b"),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& command : log())
        QVERIFY2(!command.contains(write), qPrintable(command));
}

void tst_UserProfileDrops::fileDrops_data()
{
    QTest::addColumn<QStringList>("files"); // "bad:" in front: a broken profile file
    QTest::addColumn<QStringList>("imported");
    QTest::addColumn<QString>("message");   // the start of the one message, empty: none
    QTest::newRow("two profiles and a text file") << QStringList{"a.qjb", "notes.txt", "b.qjb"}
                                                  << QStringList{"a", "b"}
                                                  << " | Import not supported for file type txt";
    QTest::newRow("upper-case extension") << QStringList{"PROFILE.QJB"} << QStringList()
                                          << " | Import not supported for file type QJB";
    QTest::newRow("no suffix") << QStringList{"notes"} << QStringList() << " | Invalid file type";
    QTest::newRow("a broken profile file") << QStringList{"bad:broken.qjb"} << QStringList() << "Import User Profile | ";
}

void tst_UserProfileDrops::fileDrops()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, imported);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<QUrl> urls;
    for (QString file : files) {
        const bool bad = file.startsWith(QLatin1String("bad:"));
        file.remove(QStringLiteral("bad:"));
        const QString path = folder.filePath(file);
        if (bad || !file.endsWith(QLatin1String(".qjb"))) {
            QFile plain(path);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write(bad ? "ProfileName=broken\n" : "text\n");
        } else {
            QVERIFY(m_sides.writeProfileFile(path, QStringLiteral("Press Room")));
        }
        urls << QUrl::fromLocalFile(path);
    }
    auto local = m_sides.page(m_sides.local);
    m_sides.answers({QStringLiteral("Ok")});
    QMimeData data;
    data.setUrls(urls);

    QVERIFY(local->externalDropEventOccurred(0, &data, Qt::CopyAction));
    QCOMPARE(Sides::names(m_sides.local), imported);
    if (message.isEmpty()) {
        QVERIFY(m_sides.prompts().isEmpty());
    } else {
        QCOMPARE(m_sides.prompts().size(), 1);
        QVERIFY2(m_sides.prompts().first().startsWith(message), qPrintable(m_sides.prompts().first()));
    }
}

QTEST_MAIN(tst_UserProfileDrops)
#include "tst_UserProfileDrops.moc"
