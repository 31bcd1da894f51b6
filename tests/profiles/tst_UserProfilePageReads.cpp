// The instrument's user-profile page under faults on the reads it keeps. Each
// action that keeps or writes what the page read (a tile copied into the tool
// box, a new tool from the settings tabs on the instrument and in the tool
// box, a tile moved between the screens, a tile edited) and the page's
// profile after a delete or after a profile was written over runs with one
// reply fault at one occurrence of the read the action keeps: the page's own
// read (what it shows), or the read the action makes when it keeps the value.
// A row is judged by what the instrument holds (every profile), what the tool
// box holds and what the person was told: a value unlike the instrument's
// kept or written with success fails it, and so does a write into another
// profile. Each write of the page (a tool stored, moved, edited or deleted,
// a setting of the profile edited) goes to the page's profile when another
// one was selected since, or when the instrument carries out the page's
// selection of its profile on another.

#include "ColorSettingsForm.h"
#include "ColorSettingsItemModel.h"
#include "DeviceScreenWidget.h"
#include "DragOrigin.h"
#include "DropFollowUp.h"
#include "FunctionSettingsItemModel.h"
#include "ProfilePagesFixture.h"
#include "ToolBoxWidget.h"
#include "UserProfilesDetail.h"
#include "UserProfilesDetailFixture.h"
#include "ui_UserProfilesDetail.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <optional>

namespace {

const QString Target = QStringLiteral("Press Room");
// The slots of the target's two tools on its first screen.
constexpr int SpotSlot = 7;
// The tab of the main-menu screens.
constexpr int ScreensTab = 5;
// The selection of the target, as the instrument's command log shows it.
const QString TargetSelection = QStringLiteral("UserProfile Select Press\\u0020Room");

// The simulator's reply faults the rows put, as OmbrelSim_FaultReply takes them.
struct ReplyFault
{
    const char* name;
    int kind;
    // Whether the reply reads as a value of the setting (one of another moment).
    bool reads;
    // Whether the read asks again on it: a reply that is unreadable or lost
    // tells nothing, and the next ask is answered as the instrument holds it.
    bool askedAgain;
};
const ReplyFault Faults[] = {
    {"stale", 2, true, false},   {"another moment", 8, true, false}, {"cut short", 3, true, false},
    {"a changed number", 20, true, false}, {"empty", 8, false, false},  {"garbled", 0, false, true},
    {"lost", 1, false, true},    {"refused", 7, false, false},
};

// The answer a fault gives where it gives one: another valid value of the
// setting, or its number changed.
QString answerOf(const ReplyFault& fault)
{
    if (fault.kind == 20)
        return QStringLiteral("0=33");
    if (fault.kind == 8 && fault.reads)
        return QStringLiteral("50");
    return QString();
}

// The differing columns of two settings row models, named by number.
QStringList differingColumns(const SettingsRowModel& a, const SettingsRowModel& b, const QString& what)
{
    QStringList differing;
    for (int column = 1; column < a.columnCount(); ++column) {
        const QVariant left = a.data(a.index(0, column));
        const QVariant right = b.data(b.index(0, column));
        if (left != right)
            differing << QStringLiteral("%1 %2: %3 not %4").arg(what).arg(column).arg(left.toString(), right.toString());
    }
    return differing;
}

// Where the colour and function settings of `kept` differ from `held`.
QStringList differences(ColorSettingsModel keptColors, FunctionSettingsModel keptFunctions, ColorSettingsModel colors,
                        FunctionSettingsModel functions)
{
    return differingColumns(ColorSettingsItemModel(nullptr, &keptColors), ColorSettingsItemModel(nullptr, &colors),
                            QStringLiteral("colour setting"))
           + differingColumns(FunctionSettingsItemModel(nullptr, &keptFunctions),
                              FunctionSettingsItemModel(nullptr, &functions), QStringLiteral("function setting"));
}

} // namespace

class tst_UserProfilePageReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void actionKeepsWhatTheInstrumentHolds_data();
    void actionKeepsWhatTheInstrumentHolds();
    void pageShowsAndEditsItsProfileByName_data();
    void pageShowsAndEditsItsProfileByName();
    void pageWritesGoToItsProfile_data();
    void pageWritesGoToItsProfile();

private:
    // Runs one action of the page on the target it shows: a tile copied into
    // the tool box, a new tool on a screen or in the tool box, a tile moved
    // to the second screen, edited or deleted, or an edit of a setting of
    // the profile ("security level", "tone value", "colour setting").
    void act(const QString& action, UserProfilesDetail* editor, UserProfilesDetailFixture::PaletteClicker& palette);
    // What the target holds once `action` of act() was carried out on what
    // it held `before` (`after`: where a new tool went).
    static QJsonObject expectedTarget(const QString& action, const QJsonObject& before, const QJsonObject& after);
    QJsonObject state() const;
    // The instrument's profiles by name, as it holds them.
    QMap<QString, QJsonObject> profiles() const;
    // The instrument's content for every row: the target's settings and its
    // first tool's unlike the defaults (so that a value of another setting or
    // another tool shows), and with `more` two profiles around the target,
    // "Old" before it and "Xtra" after it; with `twin`, "Twin" after it,
    // which holds all the target holds.
    bool setContent(bool more, bool twin = false);
    QMap<int, Tool> toolBox();
    // Drags `tile` of `source` onto `position` of `target` as the drag run
    // would: entry, one move, the drop, the source's ending, then what the
    // drop left for after the drag.
    Qt::DropAction drag(ToolContainerWidget* source, ToolWidget* tile, ToolContainerWidget* target, int position);
    // The tool of a tile of the container by its slot on the instrument.
    static ToolWidget* tileOf(ToolContainerWidget* container, int slot);

    ProfilePagesFixture::Sides m_sides;
};

void tst_UserProfilePageReads::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
}

void tst_UserProfilePageReads::init()
{
    QVERIFY(m_sides.fresh());
}

void tst_UserProfilePageReads::cleanup()
{
    SimulatedInstrument::clearFaults(m_sides.sim);
    m_sides.finish();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QJsonObject tst_UserProfilePageReads::state() const
{
    return QJsonDocument::fromJson(QByteArray(m_sides.sim.StateJson())).object();
}

QMap<QString, QJsonObject> tst_UserProfilePageReads::profiles() const
{
    QMap<QString, QJsonObject> byName;
    for (const QJsonValue& profile : state().value(QStringLiteral("profiles")).toObject().value(QStringLiteral("list")).toArray())
        byName.insert(profile.toObject().value(QStringLiteral("name")).toString(), profile.toObject());
    return byName;
}

bool tst_UserProfilePageReads::setContent(bool more, bool twin)
{
    QJsonObject whole = state();
    QJsonObject part = whole.value(QStringLiteral("profiles")).toObject();
    QJsonArray list = part.value(QStringLiteral("list")).toArray();
    const auto withParameters = [](QJsonObject item, const QMap<QString, QString>& values) {
        QJsonObject parameters = item.value(QStringLiteral("parameters")).toObject();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            parameters.insert(it.key(), it.value());
        item.insert(QStringLiteral("parameters"), parameters);
        return item;
    };
    QJsonArray written;
    for (const QJsonValue& value : list) {
        QJsonObject profile = value.toObject();
        if (profile.value(QStringLiteral("name")).toString() != Target) {
            written.append(profile);
            continue;
        }
        profile = withParameters(profile, {{"TviPatchOne", "60"}, {"dE00KL", "120"}});
        QJsonArray tools;
        for (const QJsonValue& tool : profile.value(QStringLiteral("tools")).toArray()) {
            tools.append(tool.toObject().value(QStringLiteral("slot")).toInt() == SpotSlot
                             ? withParameters(tool.toObject(), {{"TviPatchOne", "70"}, {"dE00KL", "90"}})
                             : tool.toObject());
        }
        profile.insert(QStringLiteral("tools"), tools);
        if (more) {
            QJsonObject old = withParameters(profile, {{"TviPatchOne", "30"}});
            old.insert(QStringLiteral("name"), QStringLiteral("Old"));
            old.insert(QStringLiteral("tools"), QJsonArray());
            written.append(old);
        }
        written.append(profile);
        if (more) {
            QJsonObject xtra = withParameters(profile, {{"TviPatchOne", "40"}});
            xtra.insert(QStringLiteral("name"), QStringLiteral("Xtra"));
            xtra.insert(QStringLiteral("securityLevel"), QStringLiteral("HIGH"));
            xtra.insert(QStringLiteral("icon"), 4);
            written.append(xtra);
        }
        if (twin) {
            profile.insert(QStringLiteral("name"), QStringLiteral("Twin"));
            written.append(profile);
        }
    }
    part.insert(QStringLiteral("list"), written);
    whole.insert(QStringLiteral("profiles"), part);
    return m_sides.sim.SetStateJson(QJsonDocument(whole).toJson(QJsonDocument::Compact).constData()) == 1
           && m_sides.connect();
}

QMap<int, Tool> tst_UserProfilePageReads::toolBox()
{
    QMap<int, Tool> tools;
    m_sides.local.DidGetToolsForUser(tools, nullptr);
    return tools;
}

Qt::DropAction tst_UserProfilePageReads::drag(ToolContainerWidget* source, ToolWidget* tile,
                                              ToolContainerWidget* target, int position)
{
    QScopedPointer<QMimeData> data(source->beginToolDrag(tile));
    if (!data)
        return Qt::IgnoreAction;
    std::optional<DropFollowUp::Drag> running(std::in_place);
    DragOrigin::StandIn origin(source);
    const QPoint point = target->gridGeometry().rectForPosition(position).center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    Qt::DropAction result = Qt::IgnoreAction;
    QDragEnterEvent enter(point, offered, data.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(point, offered, data.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(point, offered, data.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (drop.isAccepted())
        result = drop.dropAction();
    source->endToolDrag(result);
    running.reset();
    QCoreApplication::processEvents();
    return result;
}

ToolWidget* tst_UserProfilePageReads::tileOf(ToolContainerWidget* container, int slot)
{
    for (ToolWidget* tile : container->toolWidgets()) {
        if (tile->tool.getId() == slot)
            return tile;
    }
    return nullptr;
}

void tst_UserProfilePageReads::act(const QString& action, UserProfilesDetail* editor,
                                   UserProfilesDetailFixture::PaletteClicker& palette)
{
    DeviceScreenWidget* screen1 = editor->ui->screen1;
    ToolWidget* spot = tileOf(screen1, SpotSlot);
    QVERIFY2(spot, "the target's first tool is shown");
    m_sides.answers({QStringLiteral("Ok")});
    if (action == QLatin1String("copy to the tool box")) {
        QCOMPARE(drag(screen1, spot, editor->ui->toolBox, 0), Qt::CopyAction);
    } else if (action == QLatin1String("new tool on a screen")) {
        Prompt::setAnswerer(&palette);
        emit screen1->createNewToolSignal(QPoint(5, 5));
    } else if (action == QLatin1String("new tool in the tool box")) {
        Prompt::setAnswerer(&palette);
        emit editor->ui->toolBox->createNewToolSignal(QPoint(5, 5));
    } else if (action == QLatin1String("move")) {
        QCOMPARE(drag(screen1, spot, editor->ui->screen2, 0), Qt::MoveAction);
    } else if (action == QLatin1String("edit")) {
        Tool edited = spot->tool;
        ColorSettingsModel colors = edited.getColorSettings();
        colors.setDe94L(2.5);
        edited.setColorSettings(colors);
        emit screen1->updateToolSignal(screen1, spot->tool, edited);
    } else if (action == QLatin1String("delete")) {
        emit screen1->deleteToolSignal(screen1, SpotSlot);
    } else if (action == QLatin1String("security level")) {
        QComboBox* security = editor->ui->securityLevelComboBox;
        security->setCurrentIndex(security->findData(int(UserProfile::LevelHigh)));
    } else if (action == QLatin1String("tone value")) {
        editor->ui->functionSettingsWidget->findChild<QSpinBox*>(QStringLiteral("tintPatch1spinBox"))->setValue(65);
    } else {
        editor->ui->colorSettingsWidget->findChild<QDoubleSpinBox*>(QStringLiteral("de2000LEdit"))->setValue(1.5);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QJsonObject tst_UserProfilePageReads::expectedTarget(const QString& action, const QJsonObject& before,
                                                     const QJsonObject& after)
{
    const auto toolsOf = [](const QJsonObject& profile) {
        QMap<int, QJsonObject> bySlot;
        for (const QJsonValue& tool : profile.value(QStringLiteral("tools")).toArray())
            bySlot.insert(tool.toObject().value(QStringLiteral("slot")).toInt(), tool.toObject());
        return bySlot;
    };
    const auto withParameter = [](QJsonObject item, const QString& key, const QString& value) {
        QJsonObject parameters = item.value(QStringLiteral("parameters")).toObject();
        parameters.insert(key, value);
        item.insert(QStringLiteral("parameters"), parameters);
        return item;
    };
    const QMap<int, QJsonObject> toolsBefore = toolsOf(before);
    QMap<int, QJsonObject> tools = toolsBefore;
    QJsonObject expected = before;
    if (action == QLatin1String("new tool on a screen")) {
        // One tool more, with the profile's settings; none (or more) is no match.
        QList<int> added;
        for (const int slot : toolsOf(after).keys()) {
            if (!toolsBefore.contains(slot))
                added << slot;
        }
        QJsonObject tool = added.size() == 1 ? toolsOf(after).value(added.first()) : QJsonObject{{"slot", -1}};
        tool.insert(QStringLiteral("parameters"), before.value(QStringLiteral("parameters")));
        tools.insert(tool.value(QStringLiteral("slot")).toInt(), tool);
    } else if (action == QLatin1String("move")) {
        // The tool whole at its new place (the second screen's first), its old place empty.
        QJsonObject moved = tools.take(SpotSlot);
        moved.insert(QStringLiteral("slot"), 13);
        tools.insert(13, moved);
    } else if (action == QLatin1String("edit")) {
        // The edited setting changed, every other as it was.
        tools.insert(SpotSlot, withParameter(tools.value(SpotSlot), QStringLiteral("dE94KL"), QStringLiteral("250")));
    } else if (action == QLatin1String("delete")) {
        tools.remove(SpotSlot);
    } else if (action == QLatin1String("security level")) {
        expected.insert(QStringLiteral("securityLevel"), QStringLiteral("HIGH"));
    } else if (action == QLatin1String("tone value")) {
        expected = withParameter(expected, QStringLiteral("TviPatchOne"), QStringLiteral("65"));
    } else if (action == QLatin1String("colour setting")) {
        expected = withParameter(expected, QStringLiteral("dE00KL"), QStringLiteral("150"));
    }
    QJsonArray list;
    for (const QJsonObject& tool : tools)
        list.append(tool);
    expected.insert(QStringLiteral("tools"), list);
    return expected;
}

void tst_UserProfilePageReads::actionKeepsWhatTheInstrumentHolds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("read");
    // Whether the fault is on the page's own read ("page") or on the first
    // read when the action keeps the value ("kept").
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");
    // Whether the action is carried out (else it stops, told, nothing kept).
    QTest::addColumn<bool>("done");
    const QString toolSetting = QStringLiteral("^TOOL GET PARAM TviPatchOne$");
    const QString toolColour = QStringLiteral("^TOOL GET PARAM dE00KL$");
    const QString profileSetting = QStringLiteral("^PARAM GET TviPatchOne$");
    const QList<QPair<QString, QString>> actions = {
        {QStringLiteral("copy to the tool box"), toolSetting}, {QStringLiteral("new tool on a screen"), profileSetting},
        {QStringLiteral("new tool in the tool box"), profileSetting}, {QStringLiteral("move"), toolSetting},
        {QStringLiteral("edit"), toolSetting},
    };
    for (const auto& action : actions) {
        for (const ReplyFault& fault : Faults) {
            // A reply that does not read fails the page's read: nothing is
            // shown, and nothing can be kept from it.
            if (fault.reads)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 on the page's read").arg(action.first, fault.name)))
                    << action.first << action.second << "page" << fault.kind << answerOf(fault) << true;
            // On the read kept, a garbled or lost reply is asked again and
            // the action is carried out with the value asked again; an empty
            // or refused one fails the read and stops the action.
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 on the read kept").arg(action.first, fault.name)))
                << action.first << action.second << "kept" << fault.kind << answerOf(fault)
                << (fault.reads || fault.askedAgain);
        }
    }
    // A colour setting of a tool, cut short ("100" reads as 1): the copy and the edit.
    QTest::newRow("copy to the tool box, a colour setting cut short on the page's read")
        << "copy to the tool box" << toolColour << "page" << 3 << QString() << true;
    QTest::newRow("edit, a colour setting cut short on the page's read")
        << "edit" << toolColour << "page" << 3 << QString() << true;
}

void tst_UserProfilePageReads::actionKeepsWhatTheInstrumentHolds()
{
    QFETCH(QString, action);
    QFETCH(QString, read);
    QFETCH(QString, at);
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(bool, done);
    QVERIFY(setContent(false));
    std::unique_ptr<UserProfilesForm> page = m_sides.shownPage(m_sides.instrument);
    UserProfilesDetail* editor = page->detail();
    editor->ui->tabWidget->setCurrentIndex(ScreensTab);
    const auto fault = [&] {
        return m_sides.sim.FaultReply(read.toUtf8().constData(), kind, 1, 1, answer.toUtf8().constData()) == 1;
    };
    if (at == QLatin1String("page"))
        QVERIFY(fault());
    page->setDetailData(Target, GeneralListItem::E_UserProfile);
    QCOMPARE(editor->userName(), Target);
    if (at == QLatin1String("kept"))
        QVERIFY(fault());

    const QMap<QString, QJsonObject> before = profiles();
    const QMap<int, Tool> boxBefore = toolBox();
    DeviceScreenWidget* screen1 = editor->ui->screen1;
    ToolWidget* spot = tileOf(screen1, SpotSlot);
    QVERIFY2(spot, "the target's first tool is shown");
    UserProfilesDetailFixture::PaletteClicker palette(0);
    act(action, editor, palette);
    const int applied = m_sides.sim.ReplyFaultsApplied();
    SimulatedInstrument::clearFaults(m_sides.sim);
    QVERIFY2(applied > 0, "the fault changed a reply");

    QStringList told;
    for (const QString& prompt : palette.m_prompts + m_sides.prompts()) {
        if (!prompt.startsWith(QLatin1String("New Tool |")))
            told << prompt;
    }
    const QMap<QString, QJsonObject> after = profiles();
    const QMap<int, Tool> boxAfter = toolBox();
    if (!done) {
        // Nothing kept or written; the person told that the instrument did not tell it.
        QCOMPARE(after, before);
        QCOMPARE(boxAfter.keys(), boxBefore.keys());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Tools | "))
                     && told.first().contains(QStringLiteral("could not be read from the instrument")),
                 qPrintable(told.first()));
        return;
    }
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
    // What the instrument holds, read with no fault.
    UserProfile held;
    QVERIFY(m_sides.instrument.DidGetUserProfile(held, Target));
    const Tool heldSpot = held.tools.value(SpotSlot - 1);
    if (action == QLatin1String("copy to the tool box") || action == QLatin1String("new tool in the tool box")) {
        QCOMPARE(after, before);
        QCOMPARE(boxAfter.size(), boxBefore.size() + 1);
        Tool kept;
        for (auto it = boxAfter.cbegin(); it != boxAfter.cend(); ++it) {
            if (!boxBefore.contains(it.key()))
                kept = it.value();
        }
        const bool copy = action.startsWith(QLatin1String("copy"));
        const QStringList differing =
            copy ? differences(kept.getColorSettings(), kept.getFunctionSettings(), heldSpot.getColorSettings(),
                               heldSpot.getFunctionSettings())
                 : differences(kept.getColorSettings(), kept.getFunctionSettings(), held.colorSettings,
                               held.functionSettings);
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(boxAfter.keys(), boxBefore.keys());
    // Every other profile as it was.
    for (const QString& name : before.keys()) {
        if (name != Target)
            QCOMPARE(after.value(name), before.value(name));
    }
    QCOMPARE(after.value(Target), expectedTarget(action, before.value(Target), after.value(Target)));
}

void tst_UserProfilePageReads::pageShowsAndEditsItsProfileByName_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("after a delete, the list of before the delete") << "delete";
    QTest::newRow("after the profile was written over, the list of before") << "overwrite";
}

// The page addresses its profile by name: a list of another moment (here the
// list of before the change, "Old" and the target in their old places) gives
// the target the place of "Xtra" by now.
void tst_UserProfilePageReads::pageShowsAndEditsItsProfileByName()
{
    QFETCH(QString, change);
    QVERIFY(setContent(true));
    std::unique_ptr<UserProfilesForm> page = m_sides.shownPage(m_sides.instrument);
    UserProfilesDetail* editor = page->detail();
    const QString listBefore = QStringLiteral("Default\nOld\nPress\\u0020Room\nXtra\nSUCCESS");
    if (change == QLatin1String("delete")) {
        QVERIFY(m_sides.instrument.deleteUserProfile(QStringLiteral("Old")));
    } else {
        UserProfile profile;
        QVERIFY(m_sides.instrument.DidGetUserProfile(profile, Target));
        QString name = Target;
        QVERIFY2(m_sides.instrument.DidSetUserProfile(profile, name),
                 qPrintable(m_sides.instrument.lastTransferError()));
    }
    const QMap<QString, QJsonObject> before = profiles();
    QVERIFY(m_sides.sim.FaultReply("^UserProfile List$", 8, 1, 1, listBefore.toUtf8().constData()));
    page->setListData();
    page->setDetailData(Target, GeneralListItem::E_UserProfile);
    const int applied = m_sides.sim.ReplyFaultsApplied();
    SimulatedInstrument::clearFaults(m_sides.sim);
    QVERIFY2(applied > 0, "the fault changed a reply");

    // Shown: the target's settings ("Xtra" has High and another tone value).
    QComboBox* security = editor->ui->securityLevelComboBox;
    QCOMPARE(security->currentData().toInt(), int(UserProfile::LevelLow));
    QCOMPARE(editor->ui->functionSettingsWidget->findChild<QSpinBox*>(QStringLiteral("tintPatch1spinBox"))->value(),
             60);
    // An edit goes into the target, and only there.
    security->setCurrentIndex(security->findData(int(UserProfile::LevelHigh)));
    QMap<QString, QJsonObject> expected = before;
    expected[Target].insert(QStringLiteral("securityLevel"), QStringLiteral("HIGH"));
    QCOMPARE(profiles(), expected);
    QVERIFY2(m_sides.prompts().isEmpty(), qPrintable(m_sides.prompts().join(QLatin1Char('\n'))));
}

void tst_UserProfilePageReads::pageWritesGoToItsProfile_data()
{
    QTest::addColumn<QString>("action");
    // The selection of the target carried out as that of "Twin" (its
    // occurrence since the page showed the target), or 0: "Twin" selected
    // by something else after the page showed the target.
    QTest::addColumn<int>("occurrence");
    const QStringList actions{QStringLiteral("new tool on a screen"), QStringLiteral("move"), QStringLiteral("edit"),
                              QStringLiteral("delete"),               QStringLiteral("security level"),
                              QStringLiteral("tone value"),           QStringLiteral("colour setting")};
    for (const QString& action : actions) {
        QTest::newRow(qPrintable(action + QStringLiteral(", another profile selected before"))) << action << 0;
        // Every selection of the target the action sends, as a run without the fault shows it.
        QVERIFY(m_sides.fresh() && setContent(false, true));
        {
            std::unique_ptr<UserProfilesForm> page = m_sides.shownPage(m_sides.instrument);
            page->detail()->ui->tabWidget->setCurrentIndex(ScreensTab);
            page->setDetailData(Target, GeneralListItem::E_UserProfile);
            m_sides.sim.ClearCommandLog();
            UserProfilesDetailFixture::PaletteClicker palette(0);
            act(action, page->detail(), palette);
        }
        const int selections = int(SimulatedInstrument::commands(m_sides.sim).count(TargetSelection));
        m_sides.finish();
        for (int occurrence = 1; occurrence <= selections; ++occurrence)
            QTest::newRow(qPrintable(QStringLiteral("%1, selection %2 carried out on another profile")
                                         .arg(action)
                                         .arg(occurrence)))
                << action << occurrence;
    }
}

// Each write of the page goes to the profile it shows, whatever profile the
// instrument has selected: one that something else selected since ("Twin",
// which holds what the target holds, so that no read tells them apart), or
// one the instrument selected in place of the target. "Twin" holds what it
// held, and the target holds what was asked, or the person is told.
void tst_UserProfilePageReads::pageWritesGoToItsProfile()
{
    QFETCH(QString, action);
    QFETCH(int, occurrence);
    QVERIFY(setContent(false, true));
    std::unique_ptr<UserProfilesForm> page = m_sides.shownPage(m_sides.instrument);
    UserProfilesDetail* editor = page->detail();
    editor->ui->tabWidget->setCurrentIndex(ScreensTab);
    page->setDetailData(Target, GeneralListItem::E_UserProfile);
    QCOMPARE(editor->userName(), Target);
    const QMap<QString, QJsonObject> before = profiles();
    QVERIFY(before.contains(QStringLiteral("Twin")));
    if (occurrence == 0) {
        QVERIFY(m_sides.instrument.DidSelectUserProfileWithName(QStringLiteral("Twin")));
    } else {
        const QByteArray pattern = '^' + QRegularExpression::escape(TargetSelection).toUtf8() + '$';
        QVERIFY(m_sides.sim.FaultReply(pattern.constData(), 22, occurrence, 1, "UserProfile Select Twin"));
    }
    UserProfilesDetailFixture::PaletteClicker palette(0);
    act(action, editor, palette);
    const int applied = m_sides.sim.ReplyFaultsApplied();
    SimulatedInstrument::clearFaults(m_sides.sim);
    if (occurrence > 0)
        QCOMPARE(applied, 1);

    QStringList told;
    for (const QString& prompt : palette.m_prompts + m_sides.prompts()) {
        if (!prompt.startsWith(QLatin1String("New Tool |")))
            told << prompt;
    }
    const QMap<QString, QJsonObject> after = profiles();
    QCOMPARE(after.value(QStringLiteral("Twin")), before.value(QStringLiteral("Twin")));
    QCOMPARE(after.value(QStringLiteral("Default")), before.value(QStringLiteral("Default")));
    const bool asked = after.value(Target) == expectedTarget(action, before.value(Target), after.value(Target));
    if (occurrence == 0) {
        // Nothing stands in the way: the write is made.
        QVERIFY2(asked, qPrintable(QJsonDocument(after.value(Target)).toJson()));
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
        return;
    }
    // A tool the target does not hold as asked is told; a setting not
    // written stays as it was.
    const bool setting = action == QLatin1String("security level") || action == QLatin1String("tone value")
                         || action == QLatin1String("colour setting");
    if (setting)
        QVERIFY2(asked || after.value(Target) == before.value(Target), qPrintable(action));
    else
        QVERIFY2(asked == told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_UserProfilePageReads)
#include "tst_UserProfilePageReads.moc"
