// The instrument's menus on the profile editor: filling the four tool
// containers and writing what the user does to their tiles to the source that
// holds them.

#include "UserProfilesDetail.h"
#include "ui_UserProfilesDetail.h"

#include "ActiveFunctionsModel.h"
#include "ColorSettingsForm.h"
#include "ColorSettingsItemModel.h"
#include "ColorSettingsModel.h"
#include "DBSource.h"
#include "DataSourceInterface.h"
#include "DeviceScreenWidget.h"
#include "FunctionSettingsItemModel.h"
#include "FunctionSettingsModel.h"
#include "InstrumentSource.h"
#include "ProfilesLog.h"
#include "Prompt.h"
#include "ToolBoxWidget.h"
#include "ToolFactoryDialog.h"
#include "ToolLabel.h"
#include "ToolWidget.h"
#include "UserProfile.h"
#include "UserProfileFile.h"

#include <QTimer>

namespace {

// Grid positions of the main-screen pages and the quick menu within a
// profile's menu positions.
constexpr int FirstScreenOffset = 6;
constexpr int SecondScreenOffset = 12;
constexpr int LastMenuPosition = 17;
constexpr int QuickToolWrap = 18;
const QSize QuickToolSize(132, 121);

bool isQuickTool(const Tool& tool)
{
    return tool.getToolType() == Tool::E_QuickDensityTV || tool.getToolType() == Tool::E_QuickCIELab;
}

// The columns of one row model whose values differ between `before` and
// `after` written into `into`, column by column.
void applyChangedColumns(const SettingsRowModel& before, const SettingsRowModel& after, SettingsRowModel& into)
{
    for (int column = 1; column < after.columnCount(); ++column) {
        const QVariant now = after.data(after.index(0, column));
        if (now != before.data(before.index(0, column)))
            into.setData(into.index(0, column), now);
    }
}

// What the person did in the configuration dialog (the tool as it opened,
// `before`, and as it was accepted, `after`) applied to `held`, the tool as
// its store holds it now: every setting, function and the label the person
// changed as the dialog left it, everything else as held.
Tool withEdits(const Tool& held, const Tool& before, const Tool& after)
{
    Tool edited(held);
    if (after.getLabel() != before.getLabel())
        edited.setLabel(after.getLabel());

    ColorSettingsModel colorsBefore = before.getColorSettings();
    ColorSettingsModel colorsAfter = after.getColorSettings();
    ColorSettingsModel colors = held.getColorSettings();
    ColorSettingsItemModel colorsInto(nullptr, &colors);
    applyChangedColumns(ColorSettingsItemModel(nullptr, &colorsBefore), ColorSettingsItemModel(nullptr, &colorsAfter),
                        colorsInto);
    edited.setColorSettings(colors);

    FunctionSettingsModel functionsBefore = before.getFunctionSettings();
    FunctionSettingsModel functionsAfter = after.getFunctionSettings();
    FunctionSettingsModel functions = held.getFunctionSettings();
    FunctionSettingsItemModel functionsInto(nullptr, &functions);
    applyChangedColumns(FunctionSettingsItemModel(nullptr, &functionsBefore),
                        FunctionSettingsItemModel(nullptr, &functionsAfter), functionsInto);
    edited.setFunctionSettings(functions);

    // A function's place in the text is on when it holds "1".
    const QString was = before.getActiveFunctions().getActiveSettings();
    const QString now = after.getActiveFunctions().getActiveSettings();
    QString active = held.getActiveFunctions().getActiveSettings();
    const auto on = [](const QString& text, int i) { return i < text.size() && text.at(i) == QLatin1Char('1'); };
    for (int i = 0; i < qMax(was.size(), now.size()); ++i) {
        if (on(was, i) == on(now, i))
            continue;
        if (active.size() <= i)
            active.append(QString(i + 1 - active.size(), QLatin1Char('0')));
        active[i] = on(now, i) ? QLatin1Char('1') : QLatin1Char('0');
    }
    ActiveFunctionsModel functionsOn;
    functionsOn.setActiveSettings(active);
    edited.setActiveFunctions(functionsOn);
    return edited;
}

} // namespace

void UserProfilesDetail::_connectToolSignals()
{
    using C = ToolContainerWidget;
    connect(ui->toolBox, &C::createNewToolSignal, this, &UserProfilesDetail::createNewToolSlotToolbox);
    connect(ui->screen1, &C::createNewToolSignal, this, &UserProfilesDetail::createNewToolSlotScreen1);
    connect(ui->screen2, &C::createNewToolSignal, this, &UserProfilesDetail::createNewToolSlotScreen2);
    for (C* container : std::initializer_list<C*>{ui->toolBox, ui->screen1, ui->screen2}) {
        connect(container, &C::deleteToolSignal, this, &UserProfilesDetail::deleteToolSlot);
        connect(container, &C::StoreToolSignal, this, &UserProfilesDetail::storeToolSlot);
        connect(container, &C::UpdatePositionSignal, this, &UserProfilesDetail::UpdatePositionSlot);
    }
    for (C* container : std::initializer_list<C*>{ui->toolBox, ui->screen1, ui->screen2, ui->quickToolsScreen})
        connect(container, &C::updateToolSignal, this, &UserProfilesDetail::updateToolSlot);
    connect(ui->toolBox, &C::exportToolSignal, this, &UserProfilesDetail::exportToolSlot);
    connect(ui->toolBox, &C::StoreToolsSignal, this, &UserProfilesDetail::storeToolsSlot);
    connect(this, &UserProfilesDetail::sgToolBoxColorSettingsError, ui->toolBox, &C::DisplayTool);
    connect(this, &UserProfilesDetail::sgToolScreen1ColorSettingsError, ui->screen1, &C::DisplayTool);
    connect(this, &UserProfilesDetail::sgToolScreen2ColorSettingsError, ui->screen2, &C::DisplayTool);

    // A colour setting of a tool that the instrument refuses is marked in
    // the profile's colour form.
    setSettingErrorsMarked(true);

    // A tile of the instrument's screens dropped as a copy elsewhere (a tool
    // box, the other page's screens) is copied as the instrument holds it.
    for (C* screen : std::initializer_list<C*>{ui->screen1, ui->screen2}) {
        screen->toolToCopy = [this, screen](Tool& tool) {
            return _toolAsHeld(
                screen, tool,
                tr("The tool \"%1\" could not be read from the instrument, so it was not copied.").arg(tool.getLabel()));
        };
    }
}

DataSourceInterface* UserProfilesDetail::_sourceOf(ToolContainerWidget* container) const
{
    return container == ui->toolBox ? m_toolBoxDataSource : m_profileDataSource;
}

int UserProfilesDetail::_tileSourceOf(DataSourceInterface* source) const
{
    if (qobject_cast<InstrumentSource*>(source))
        return ToolWidget::E_Instrument;
    if (qobject_cast<DBSource*>(source))
        return ToolWidget::E_LocalDatabase;
    return ToolWidget::E_UnknownDataSource;
}

int UserProfilesDetail::_storedPosition(ToolContainerWidget* container, int position) const
{
    if (container == ui->toolBox)
        return position;
    if (container->page == 1)
        return position + FirstScreenOffset;
    if (container->page == 2)
        return position + SecondScreenOffset;
    return position;
}

void UserProfilesDetail::_reload(ToolContainerWidget* container)
{
    if (container == ui->toolBox)
        LoadToolBoxTools();
    else if (container == ui->quickToolsScreen)
        _LoadQuickTools();
    else
        _LoadUserTools();
}

bool UserProfilesDetail::_toolAsHeld(ToolContainerWidget* container, Tool& tool, const QString& refusal)
{
    auto* instrument = qobject_cast<InstrumentSource*>(_sourceOf(container));
    if (!instrument)
        return true;
    Tool held;
    if (instrument->readAgreedTool(m_userName, tool.getId(), held)) {
        tool = held;
        return true;
    }
    const QString text = refusal + QLatin1Char('\n') + instrument->lastTransferError();
    qCWarning(lcProfiles).noquote() << text;
    Prompt::warning(this, tr("Tools"), text);
    return false;
}

bool UserProfilesDetail::_newToolDefaults(ColorSettingsModel& colors, FunctionSettingsModel& functions)
{
    GetColorSettingsModel(colors);
    GetFunctionSettingsModel(functions);
    // The tabs show the instrument's profile as it was read, cell by cell.
    auto* instrument = qobject_cast<InstrumentSource*>(m_profileDataSource);
    if (!instrument || m_userName.isEmpty())
        return true;
    if (instrument->readAgreedProfileSettings(m_userName, colors, functions))
        return true;
    const QString text =
        tr("The settings of the user profile %1 could not be read from the instrument, so no tool was made.")
            .arg(m_userName)
        + QLatin1Char('\n') + instrument->lastTransferError();
    qCWarning(lcProfiles).noquote() << text;
    Prompt::warning(this, tr("Tools"), text);
    return false;
}

void UserProfilesDetail::_reportFailure(ToolContainerWidget* container, const QString& message)
{
    QString text = message;
    if (auto* instrument = qobject_cast<InstrumentSource*>(_sourceOf(container))) {
        if (!instrument->lastTransferError().isEmpty())
            text += QLatin1Char('\n') + instrument->lastTransferError();
    }
    qCWarning(lcProfiles).noquote() << text;
    Prompt::warning(this, tr("Tools"), text);
}

// --- Loading

void UserProfilesDetail::LoadToolBoxTools()
{
    ToolBoxWidget* box = ui->toolBox;
    QMap<int, Tool> tools;
    const bool read = m_toolBoxDataSource && m_toolBoxDataSource->DidGetToolsForUser(tools, nullptr);
    // A tile away on a drag goes with a full reload.
    if (!read || box->draggedWidget()) {
        box->Clear();
        if (!read)
            return;
    }
    // Every change of the tool box reloads both pages' boxes: the tiles on
    // squares that still hold a tool are kept and shown with the tool read.
    const QList<int> shown = box->toolWidgets().keys();
    for (int key : shown) {
        if (!tools.contains(key))
            box->removeToolWidget(key);
    }
    const auto mark = ToolWidget::EToolWidgetDataSource(_tileSourceOf(m_toolBoxDataSource));
    box->setUpdatesEnabled(false);
    // From the last key down: the box takes its final height with the first
    // new tile instead of growing (and laying every tile out again) row by row.
    for (auto it = tools.cend(); it != tools.cbegin();) {
        --it;
        if (ToolWidget* kept = box->toolWidgets().value(it.key())) {
            kept->setTool(it.value());
            kept->setDataSource(mark);
            continue;
        }
        auto* tile = new ToolWidget(it.value(), nullptr, false);
        tile->setDataSource(mark);
        box->AddToolWidget(tile, it.key(), QSize());
        tile->show();
    }
    box->setUpdatesEnabled(true);
}

bool UserProfilesDetail::_readProfileTools(QMap<int, Tool>& tools)
{
    // No profile shown yet: nothing to show.
    if (!m_profileDataSource || m_userName.isEmpty())
        return false;
    return m_profileDataSource->DidGetToolsForUser(tools, &m_userName);
}

void UserProfilesDetail::_LoadUserTools()
{
    ui->screen1->Clear();
    ui->screen2->Clear();
    m_userToolsLoaded = true;
    QMap<int, Tool> tools;
    if (!_readProfileTools(tools))
        return;
    const auto mark = ToolWidget::EToolWidgetDataSource(_tileSourceOf(m_profileDataSource));
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        const int key = it.key();
        if (key < FirstScreenOffset || key > LastMenuPosition)
            continue;
        auto* tile = new ToolWidget(it.value(), nullptr, false);
        tile->setDataSource(mark);
        if (key < SecondScreenOffset)
            ui->screen1->AddToolWidget(tile, key - FirstScreenOffset, QSize());
        else
            ui->screen2->AddToolWidget(tile, key - SecondScreenOffset, QSize());
        tile->show();
    }
}

void UserProfilesDetail::_LoadQuickTools()
{
    ui->quickToolsScreen->Clear();
    m_quickToolsLoaded = true;
    QMap<int, Tool> tools;
    if (!_readProfileTools(tools))
        return;
    const auto mark = ToolWidget::EToolWidgetDataSource(_tileSourceOf(m_profileDataSource));
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        if (!isQuickTool(it.value()))
            continue;
        auto* tile = new ToolWidget(it.value(), this, true);
        tile->SetDeleteable(false);
        tile->setDataSource(mark);
        ui->quickToolsScreen->SetRenderDots(false);
        const int position = it.key() < QuickToolWrap ? it.key() : it.key() - (QuickToolWrap - 1);
        ui->quickToolsScreen->AddToolWidget(tile, position, QuickToolSize);
        tile->show();
    }
}

// --- New tools

bool UserProfilesDetail::_createNewTool(QPoint point, ToolContainerWidget* container, QString name)
{
    ColorSettingsModel colorSettings;
    FunctionSettingsModel functionSettings;
    if (!_newToolDefaults(colorSettings, functionSettings))
        return false;

    ToolFactoryDialog dialog(this);
    dialog.Initialize(colorSettings, functionSettings, container->copyToolValidator());
    const QPoint click = container->mapToGlobal(point);
    dialog.setGeometry(QRect(QPoint(click.x() - 350, click.y() - 50), QPoint(click.x() + 29, click.y() + 149)));
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return false;
    ToolWidget* tile = dialog.SelectedToolWidget();
    int position = 0;
    if (!tile || !container->DidGetFirstFreePosition(position))
        return false;

    tile->setDataSource(container->dataSource);
    container->AddToolWidget(tile, position, QSize());
    DataSourceInterface* source = _sourceOf(container);
    const bool stored =
        source && source->storeNewToolWidget(tile->tool, _storedPosition(container, position), QVariant(name));
    if (!stored) {
        const QString label = tile->tool.getLabel();
        _reload(container);
        _reportFailure(container, tr("The tool \"%1\" could not be created.").arg(label));
        return false;
    }
    tile->show();
    tile->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    tile->setFocusPolicy(Qt::ClickFocus);
    return true;
}

bool UserProfilesDetail::_createNewQuickTools(ToolContainerWidget*, QString name)
{
    if (!m_profileDataSource)
        return false;
    // The quick tools take the settings the profile was stored with (its
    // regional defaults, or what its file held), never what the forms show:
    // at this moment they show another profile, or none.
    UserProfile profile;
    if (!m_profileDataSource->DidGetUserProfile(profile, name)) {
        qCWarning(lcProfiles).noquote() << "The user profile" << name << "could not be read for its quick tools";
        return false;
    }
    Tool densityTool(0, Tool::E_QuickDensityTV, tr("Density/TV"), profile.colorSettings, profile.functionSettings,
                     ActiveFunctionsModel(Tool::E_QuickDensityTV));
    Tool labTool(0, Tool::E_QuickCIELab, tr("CIEL*a*b*"), profile.colorSettings, profile.functionSettings,
                 ActiveFunctionsModel(Tool::E_QuickCIELab));
    const bool first = m_profileDataSource->storeNewToolWidget(densityTool, 1, QVariant(name));
    const bool second = m_profileDataSource->storeNewToolWidget(labTool, 2, QVariant(name));
    if (!first || !second)
        qCWarning(lcProfiles).noquote() << "The quick tools of" << name << "were not both stored";
    return first && second;
}

void UserProfilesDetail::createNewToolSlotToolbox(QPoint point)
{
    _createNewTool(point, ui->toolBox, QString());
    emit sgToolBoxRefresh();
}

void UserProfilesDetail::createNewToolSlotScreen1(QPoint point)
{
    _createNewTool(point, ui->screen1, m_userName);
}

void UserProfilesDetail::createNewToolSlotScreen2(QPoint point)
{
    _createNewTool(point, ui->screen2, m_userName);
}

// --- Changes of the tiles

void UserProfilesDetail::deleteToolSlot(ToolContainerWidget* container, int toolId)
{
    DataSourceInterface* source = _sourceOf(container);
    const bool deleted = source && source->DidDeleteTool(toolId);
    if (!deleted) {
        // The tile comes back as the source still holds it.
        _reload(container);
        QString label;
        for (ToolWidget* tile : container->toolWidgets()) {
            if (tile->tool.getId() == toolId)
                label = tile->tool.getLabel();
        }
        _reportFailure(container, label.isEmpty() ? tr("The tool could not be deleted.")
                                                  : tr("The tool \"%1\" could not be deleted.").arg(label));
    }
    if (container == ui->toolBox)
        emit sgToolBoxRefresh();
}

void UserProfilesDetail::updateToolSlot(ToolContainerWidget* container, const Tool& before, const Tool& after)
{
    DataSourceInterface* source = _sourceOf(container);
    if (!source)
        return;
    // The tool is written whole: what the person left as it was is written
    // as the source holds it now, not as the tile read it once.
    Tool held(before);
    if (!_toolAsHeld(container, held,
                     tr("The tool \"%1\" could not be read from the instrument, so the change was not written to it.")
                         .arg(before.getLabel()))) {
        QTimer::singleShot(0, this, [this, container] { _reload(container); });
        return;
    }
    const Tool edited = qobject_cast<InstrumentSource*>(source) ? withEdits(held, before, after) : after;
    if (source->DidUpdateTool(before.getId(), edited)) {
        if (container == ui->toolBox)
            emit sgToolBoxRefresh();
        return;
    }
    qCWarning(lcProfiles).noquote() << "The source refused the settings of tool" << after.getId();
    Prompt::critical(this, tr("Error"), tr("Incorrect tool setting. Please make another selection."));
    Tool refused(edited);
    if (container == ui->toolBox)
        emit sgToolBoxColorSettingsError(refused, 1);
    else if (container == ui->screen1)
        emit sgToolScreen1ColorSettingsError(refused, 1);
    else if (container == ui->screen2)
        emit sgToolScreen2ColorSettingsError(refused, 1);
    else
        // The quick menu is not configured again: it shows what is stored.
        QTimer::singleShot(0, this, [this, container] { _reload(container); });
}

void UserProfilesDetail::storeToolSlot(Tool& tool, ToolContainerWidget* container, int position)
{
    DataSourceInterface* source = _sourceOf(container);
    // A label stored locally by an older program or another writer never reaches the instrument.
    if (qobject_cast<InstrumentSource*>(source) && !ToolLabel::isAcceptable(tool.getLabel())) {
        Prompt::critical(this, tr("Error"),
                         tr("The tool labelled \"%1\" was not copied to the instrument: its label is longer than %2 "
                            "characters or holds a control character.")
                             .arg(ToolLabel::shown(tool.getLabel()), QString::number(ToolLabel::MaximumLength)));
        QTimer::singleShot(0, this, [this, container] { _reload(container); });
        return;
    }
    const QVariant user = container == ui->toolBox ? QVariant() : QVariant(m_userName);
    const bool stored = source && source->storeNewToolWidget(tool, _storedPosition(container, position), user);
    if (!stored) {
        _reportFailure(container, tr("The tool \"%1\" could not be copied.").arg(tool.getLabel()));
        // After the drop has placed its tile: the container shows the source's content.
        QTimer::singleShot(0, this, [this, container] { _reload(container); });
    }
    if (container == ui->toolBox)
        emit sgToolBoxRefresh();
}

void UserProfilesDetail::UpdatePositionSlot(Tool& tool, ToolContainerWidget* container, int position)
{
    DataSourceInterface* source = _sourceOf(container);
    // Written at its new place as the source holds it now: the old place,
    // emptied afterwards, held it right.
    if (!_toolAsHeld(container, tool,
                     tr("The tool \"%1\" could not be read from the instrument, so it was not moved.")
                         .arg(tool.getLabel()))) {
        QTimer::singleShot(0, this, [this, container] { _reload(container); });
        return;
    }
    const bool moved = source && source->DidUpdatePosition(tool, _storedPosition(container, position));
    if (!moved) {
        _reportFailure(container, tr("The tool \"%1\" could not be moved.").arg(tool.getLabel()));
        QTimer::singleShot(0, this, [this, container] { _reload(container); });
    }
    if (container == ui->toolBox)
        emit sgToolBoxRefresh();
}

void UserProfilesDetail::exportToolSlot(ToolContainerWidget* container, const QList<Tool>& tools, const QString& path)
{
    Q_UNUSED(container)
    QString error;
    if (!UserProfileFile::writeToolFile(path, tools, &error)) {
        qCWarning(lcProfiles).noquote() << error;
        Prompt::warning(this, tr("Export Tools"), tr("The tools could not be exported.") + QLatin1Char('\n') + error);
    }
}

void UserProfilesDetail::storeToolsSlot(QMap<int, Tool> tools)
{
    // Imported tools go to the tool box, whose source is the local database
    // on both pages.
    if (m_toolBoxDataSource && m_toolBoxDataSource->DidSetTools(tools)) {
        LoadToolBoxTools();
    } else {
        qCWarning(lcProfiles) << "The tool box did not take the imported tools";
        Prompt::warning(this, tr("Import Tools"), tr("The tools could not be imported into the tool box."));
    }
    emit sgToolBoxRefresh();
}
