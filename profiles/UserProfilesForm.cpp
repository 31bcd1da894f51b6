/*
 * Runs a page that lists user profiles beside a detail editor, on top of one data source that may
 * be the instrument or another store, with a second, local source at its side. Initialize hands
 * both sources to the page and the editor. Profiles arriving by drop or from a file, and copies
 * made on the instrument page, pass through writeProfile, whose result tells the caller whether to
 * report a failure, go on or stop. Selecting an entry makes the source select that profile before
 * the editor shows it. A store may save a profile under another name than the one asked for, so
 * later steps take the name from the profile written.
 */
#include "UserProfilesForm.h"

#include "DBSource.h"
#include "FormListWidget.h"
#include "GeneralLibrariesForm.h"
#include "Helpers.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "ProfileEditorLink.h"
#include "ProfilesLog.h"
#include "Prompt.h"
#include "ReplyText.h"
#include "Tool.h"
#include "ToolContainerWidget.h"
#include "ToolLabel.h"
#include "UserProfile.h"
#include "UserProfileFile.h"
#include "UserProfilesDetail.h"
#include "WaitCursor.h"
#include "ui_GeneralListDetailform.h"

#include <QEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The tabs of the detail editor that the entry edition lacks.
enum EditorTab { AccountTab = 0, ColorSettingsTab = 2, FunctionSettingsTab = 3, EnhancedMainMenuTab = 5 };

const char* const ImportDirectoryKey = "ImportDirectory";

} // namespace

AppExtensions::PageMaker UserProfilesForm::pageMaker(std::shared_ptr<ProfileEditorLink> link)
{
    // The returned maker holds its own share of the link, so the link lives at least as long as
    // the maker. The page is initialized before its editor joins the link, so the link gets an
    // editor that already has its sources.
    return [link](QWidget* parent, DataSourceInterface* source, DataSourceInterface* local) {
        auto* page = new UserProfilesForm(parent);
        page->Initialize(source, local);
        if (link)
            link->add(page->detail());
        AppPage result = AppPage::of(page);
        // The edition hook is set for an instrument source only; a page on any other source never
        // has its tabs restricted through it. The hook holds a plain pointer to the page, so it
        // must not be called once the page is gone.
        if (qobject_cast<InstrumentSource*>(source)) {
            result.applyEdition = [page](const InstrumentEdition& edition) {
                page->applyEdition(edition.entryEdition, edition.filmEdition, edition.modelRead);
            };
        }
        return result;
    };
}

AppExtensions::Command UserProfilesForm::importToolsCommand(std::shared_ptr<ProfileEditorLink> link)
{
    return [link](QWidget* parent) {
        auto* window = qobject_cast<MainWindow*>(parent);
        if (!window)
            return;
        // This writes to the window's local source directly and passes through no page, so the
        // editors learn of the new tools only through the link. The reload follows a failed store
        // too, after the warning, and the tool boxes then show what their source holds. A
        // cancelled or unreadable file ends the command before anything is written.
        QMap<int, Tool> tools;
        if (!chooseToolFile(parent, tools))
            return;
        if (!window->localSource().DidSetTools(tools))
            Prompt::warning(parent, QObject::tr("Import Tools"),
                            QObject::tr("The tools could not be stored in the local database."));
        if (link)
            link->reloadToolBoxes();
    };
}

UserProfilesForm::UserProfilesForm(QWidget* parent)
    : GeneralListDetailform(parent)
{
    m_detail = new UserProfilesDetail(ui->DetailViewCanvas);
    m_detailLayout->addWidget(m_detail);
    m_detail->hide();
    ui->ListWidget->setDropEventHandler(this);
    ui->plusMinusDetailButtonBox->hide();
    ui->jobTemplatesUpdatePushButton->hide();
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 8);
    ui->ListWidget->removeReadOnlyAction();
    keepRoomForNames();
}

void UserProfilesForm::keepRoomForNames()
{
    // The splitter gives the list what the detail leaves; however the pages
    // were laid out before, a name as long as the instrument takes is shown
    // whole, beside its icon and the vertical scroll bar.
    QListWidget* list = ui->ListWidget;
    // The font, frame and style metrics below are final only once the widget is polished. Measured
    // earlier, they could be those of the default look and give a wrong width.
    list->ensurePolished();
    const QStyle* style = list->style();
    // A list without an icon size of its own reports an invalid size, and the style's small icon
    // is what it draws then.
    const int icon = list->iconSize().isValid() ? list->iconSize().width()
                                                : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const int name = QFontMetrics(list->font()).averageCharWidth() * MaxNameLength;
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    constexpr int ItemMargins = 16;
    // The frame counts twice, for the left and the right edge. With a frame of 1, an icon of 16, a
    // scroll bar of 17 and names 200 pixels wide, the minimum is 2 + 16 + 16 + 200 + 17 = 251
    // pixels.
    list->setMinimumWidth(2 * list->frameWidth() + icon + ItemMargins + name + scrollBar);
}

UserProfilesForm::~UserProfilesForm() = default;

void UserProfilesForm::Initialize(DataSourceInterface* source, DataSourceInterface* local)
{
    // The base class is set up first, and m_source is assigned before isInstrumentPage is asked,
    // because that answer is read from m_source. Asked earlier, it would be false and the plus
    // button would stay visible on the instrument's page.
    GeneralListDetailform::Initialize(true);
    m_source = source;
    m_local = local;
    followKeptItems(source);
    m_detail->Initialize(source, local);
    if (isInstrumentPage())
        ui->plusButton->hide();
}

bool UserProfilesForm::isInstrumentPage() const
{
    // The answer depends on the type of the source, not on a live connection: it stays true after
    // the instrument is unplugged, which is why copyDroppedProfile asks isConnected separately.
    // Without a source the cast gives null and the answer is false.
    return qobject_cast<InstrumentSource*>(m_source) != nullptr;
}

// --- Editions ---

void UserProfilesForm::enableAccountSettingsTab(bool enable)
{
    // The tab widget is looked up by its object name, and the tab by its place in EditorTab.
    // Renaming the widget in the editor's form makes this and the three methods below do nothing,
    // without any message; reordering the tabs makes them switch the wrong ones.
    if (auto* tabs = m_detail->findChild<QTabWidget*>(QStringLiteral("tabWidget")))
        tabs->setTabEnabled(AccountTab, enable);
}

void UserProfilesForm::enableColorSettingsTab(bool enable)
{
    if (auto* tabs = m_detail->findChild<QTabWidget*>(QStringLiteral("tabWidget")))
        tabs->setTabEnabled(ColorSettingsTab, enable);
}

void UserProfilesForm::enableFunctionSettingsTab(bool enable)
{
    if (auto* tabs = m_detail->findChild<QTabWidget*>(QStringLiteral("tabWidget")))
        tabs->setTabEnabled(FunctionSettingsTab, enable);
}

void UserProfilesForm::enableEnhancedMainMenuTab(bool enable)
{
    if (auto* tabs = m_detail->findChild<QTabWidget*>(QStringLiteral("tabWidget")))
        tabs->setTabEnabled(EnhancedMainMenuTab, enable);
}

void UserProfilesForm::applyEdition(bool entryEdition, bool filmEdition, bool modelRead)
{
    // An instrument whose model did not read may be the entry edition: what
    // it would lack is not written to it.
    const bool offered = modelRead && !entryEdition;
    // The four tabs are enabled for one case only, a model that was read and is not the entry
    // edition. With modelRead false they are disabled whatever entryEdition says.
    enableAccountSettingsTab(offered);
    enableColorSettingsTab(offered);
    enableFunctionSettingsTab(offered);
    enableEnhancedMainMenuTab(offered);
    // The notice is made once, on the first call with an unread model, and kept. Later calls only
    // show or hide it, so an instrument connected again with a readable model clears the text
    // without a second label piling up in the layout.
    if (!modelRead && !m_editionNotice) {
        m_editionNotice = new QLabel(ui->DetailViewCanvas);
        m_editionNotice->setObjectName(QStringLiteral("editionNotice"));
        m_editionNotice->setWordWrap(true);
        m_editionNotice->setTextFormat(Qt::PlainText);
        m_editionNotice->setText(
            tr("The instrument's model could not be read when it was connected, so the account, colour settings, "
               "function settings and enhanced main menu of its user profiles cannot be changed here. Connect the "
               "instrument again to read it."));
        m_detailLayout->insertWidget(0, m_editionNotice);
    }
    if (m_editionNotice)
        m_editionNotice->setVisible(!modelRead);
    // Both directions are handled because the method may run again for another instrument: without
    // the second branch, a film edition seen once would leave M3 missing from both lists for the
    // editions after it.
    if (filmEdition) {
        m_detail->removeColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
        m_detail->removeDensityIllumFilterComboBoxEntry(Ombrel::FilterM3);
    } else {
        m_detail->addColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
        m_detail->addDensityIllumFilterComboBoxEntry(Ombrel::FilterM3);
    }
}

// --- Tool files ---

bool UserProfilesForm::chooseToolFile(QWidget* parent, QMap<int, Tool>& tools)
{
    // False means there is nothing to import, either because the user cancelled or because the
    // file could not be read. The second case has already been shown to the user here, so callers
    // just return.
    const QString path = Prompt::getOpenFileName(parent, QObject::tr("Import Tools"),
                                                 startFolder(QLatin1String(ImportDirectoryKey)),
                                                 QObject::tr("Tools import(*.qjbt)"));
    if (path.isEmpty())
        return false;
    // The folder is remembered as soon as a file is chosen, before it is read, so the next import
    // starts there even when this file turns out to be unreadable.
    QSettings().setValue(QLatin1String(ImportDirectoryKey), QFileInfo(path).absolutePath());
    UserProfileFile file(path);
    QString filePath = path;
    QMap<QString, QVariant> settings;
    QMap<int, Tool> read;
    if (!file.DidGetTools(filePath, read, settings)) {
        file.showError(parent, QObject::tr("Import Tools"));
        return false;
    }
    // The tools are read into a local map and handed over at the end, so the caller's map is
    // untouched when the import fails.
    tools = read;
    return true;
}

bool UserProfilesForm::importTools()
{
    QMap<int, Tool> tools;
    if (!chooseToolFile(this, tools))
        return true;
    // The editor's slot stores the tools, reloads its tool box and signals the change, so nothing
    // has to be refreshed here. The result is true for a cancelled choice as well.
    m_detail->storeToolsSlot(tools);
    return true;
}

// --- Drops ---

bool UserProfilesForm::externalDropEventOccurred(int, const QMimeData* data, Qt::DropAction)
{
    if (!data)
        return true;
    // Each file stands alone: a refused one is told and skipped, and the result of importItem is
    // ignored, so one bad file does not keep the others from being imported.
    for (const QUrl& url : data->urls()) {
        const QString path = Helpers::fromNSUrl(url).toLocalFile();
        const QString refusal = GeneralLibrariesForm::fileDropRefusal(path, FileExtension(), true);
        if (!refusal.isEmpty()) {
            Prompt::message(QMessageBox::NoIcon, nullptr, QString(), refusal, QString());
            continue;
        }
        WaitCursor wait;
        importItem(path);
    }
    return true;
}

bool UserProfilesForm::dropItems(DataSourceInterface* source, const QVector<FormListDragData::Item>& items)
{
    return dropProfiles(source, items);
}

bool UserProfilesForm::dropProfiles(DataSourceInterface* source, const QVector<FormListDragData::Item>& items)
{
    // False means that nothing was attempted, as for a drop onto the page's own source or one
    // without room. Once the copying has begun the result is true, even if some or all of the
    // profiles were not written, since each failure is told on its own.
    if (!source || !m_source || source == m_source || items.isEmpty())
        return false;
    // Names in code-unit order, capitals first; a name dragged twice counts once.
    QMap<QString, GeneralListItem::EListItemType> names;
    for (const FormListDragData::Item& item : items)
        names.insert(item.name, item.type);

    // A profile about to replace one of the same name still counts: the
    // target holds the old one while the new one is written.
    if (!GeneralLibrariesForm::hasRoomFor(this, names.size(), ui->ListWidget->count(),
                                          m_source->MaxNumberOfUserProfiles()))
        return false;

    // One of the two sides is always the instrument.
    ReplyReader::ask(QStringLiteral("menu go sync"));
    QStringList sourceNames;
    source->GetUserProfileNames(sourceNames);
    const QMap<QString, int> sourceProfiles = source->UserProfileMap() ? *source->UserProfileMap()
                                                                       : QMap<QString, int>();
    // The last profile written is the one highlighted, with its detail, when the drop ends.
    QString added;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString& name = it.key();
        // The drag carries names only, so a profile that the source no longer holds by now is
        // passed over without a message.
        if (!sourceProfiles.contains(name))
            continue;
        UserProfile profile;
        if (!source->DidGetUserProfile(profile, name)) {
            // A read the operator cancelled stores nothing and ends the drop, told.
            if (toldReadCancelled(source) || !tellUnreadProfile(source, name))
                break;
            // A profile that could not be read, and was not cancelled, costs only itself: the user
            // has been told and the next name is tried.
            continue;
        }
        WaitCursor wait;
        if (!copyDroppedProfile(profile, name, added))
            break;
    }
    // This closes the "menu go sync" sent before the loop. The loop is left by break and never by
    // return, so the instrument is also sent home after a cancelled copy; a new early exit must
    // keep to that.
    ReplyReader::ask(QStringLiteral("menu go home"));
    // The signal goes out even when nothing was written, because a failed overwrite may have left
    // the instrument's old profile in the local database. It comes before the selection, which
    // needs the new entry to be in the list.
    emit ItemAdded();
    if (!added.isEmpty())
        selectAddedItem(added);
    return true;
}

bool UserProfilesForm::toldReadCancelled(DataSourceInterface* source)
{
    // Only a transfer from the instrument can be cancelled. For any other source the answer is
    // false, and dropProfiles goes on to report an ordinary read failure.
    auto* instrument = qobject_cast<InstrumentSource*>(source);
    if (!instrument || !instrument->lastTransferCancelled())
        return false;
    Prompt::information(this, tr("Copy cancelled"), instrument->lastTransferError());
    return true;
}

bool UserProfilesForm::copyDroppedProfile(UserProfile& profile, const QString& name, QString& added)
{
    QString reason;
    const Write written = writeProfile(profile, name, reason);
    // On the instrument the profile is stored under exactly the name asked for. The database may
    // have chosen another, which writeProfile has put into the profile, so the entry to highlight
    // is taken from there.
    if (written == Write::Written)
        added = isInstrumentPage() ? name : profile.getName();
    if (written == Write::Failed) {
        // An instrument that went is the cause, not a setting it refused. The
        // copy's own account says so, with what becomes of what was written
        // and of a profile it replaced: told once, as it is.
        const bool lost = isInstrumentPage() && !InstrumentSource::isConnected();
        if (lost && !reason.isEmpty()) {
            Prompt::critical(this, tr("Error"), reason);
            // The drop goes on to its next name even though the connection is gone. There
            // writeProfile asks for the instrument's list again and ends the drop if it gets none.
            return true;
        }
        const QString text =
            lost ? tr("The connection to the instrument was lost while the user profile %1 was copied to it.")
                       .arg(name)
            : isInstrumentPage()
                ? tr("User Profile %1 or a Tool within this profile contains a setting which is not supported by the "
                     "connected instrument.")
                      .arg(name)
                : tr("User Profile %1 or a Tool within this profile contains a setting which is not supported by the "
                     "%2.")
                      .arg(name, m_source->SourceName());
        Prompt::message(QMessageBox::Critical, this, tr("Error"), text, reason);
    }
    // Only Cancelled ends the drop. A skipped profile, refused for its name or labels or declined
    // by the user, and a failed one both let the next be tried.
    return written != Write::Cancelled;
}

bool UserProfilesForm::tellUnreadProfile(DataSourceInterface* source, const QString& name)
{
    QString reason;
    if (const auto* instrument = qobject_cast<InstrumentSource*>(source)) {
        if (instrument->lastTransferCancelled())
            return false;
        reason = instrument->lastTransferError();
    }
    Prompt::message(QMessageBox::Critical, this, tr("Error"),
                    tr("User Profile %1 could not be read from the %2, so it was not copied.")
                        .arg(name, source->SourceName()),
                    reason);
    return true;
}

UserProfilesForm::Write UserProfilesForm::writeProfile(UserProfile& profile, const QString& name,
                                                       QString& reason)
{
    // The result settles who speaks to the user. Failed leaves the message to the caller, with
    // `reason` as its detail, which stays empty when the database refuses. For Skipped and
    // Cancelled the user has been told here or has just declined, so callers add nothing.
    reason.clear();
    auto* instrument = qobject_cast<InstrumentSource*>(m_source);
    if (!instrument) {
        // The database never replaces: a taken name is stored under a unique one.
        QString stored = name;
        if (!m_source || !m_source->DidSetUserProfile(profile, stored))
            return Write::Failed;
        // DidSetUserProfile can change `stored`, and the profile takes over the result. If "Press"
        // is taken and the database picks another name, callers find that name with getName, while
        // their own `name` still says "Press".
        profile.setName(stored);
        return Write::Written;
    }
    // A name or labels stored locally by an older program or another writer
    // are checked before anything is asked or sent: the instrument gets none
    // of the profile.
    const QString refusal = copyRefusal(profile, name);
    if (!refusal.isEmpty()) {
        Prompt::critical(this, tr("Error"), refusal);
        return Write::Skipped;
    }
    // Whether the instrument holds a profile of the name is asked of it now:
    // without its list, that is not known, and nothing is written.
    const std::optional<QStringList> held = instrument->readUserProfileNames();
    if (!held) {
        Prompt::critical(this, tr("Error"),
                         tr("The instrument's list of user profiles could not be read, so the user profile %1 was "
                            "not copied to it.")
                             .arg(name));
        // Cancelled and not Failed: the user has just been told, so a second message is avoided,
        // and a drop of several profiles stops here instead of repeating the same question for
        // each.
        return Write::Cancelled;
    }
    // The comparison is case-sensitive, so writing "press" asks nothing when the instrument lists
    // "Press".
    if (held->contains(name) && !GeneralLibrariesForm::confirmOverlay(this, name, m_source->SourceName()))
        return Write::Skipped;
    auto* local = qobject_cast<DBSource*>(m_local);
    if (!local) {
        qCWarning(lcProfiles) << "No local database to keep a replaced user profile in";
        return Write::Failed;
    }
    // Through the overwrite even for a name the list does not show: the
    // instrument may still hold it, and what it replaced is then kept.
    InstrumentOverwrite overwrite(*instrument, *local);
    // A setting the instrument refuses belongs to the profile being written,
    // not to the one the editor shows: it is named in one message afterwards.
    m_detail->setSettingErrorsMarked(false);
    const InstrumentOverwrite::Outcome outcome = overwrite.replaceUserProfile(profile, name);
    // Marking is switched back on before any return below. Left off, a colour setting refused
    // later, while the user edits a tool, would no longer be marked in the colour form.
    m_detail->setSettingErrorsMarked(true);
    if (outcome == InstrumentOverwrite::Outcome::Replaced)
        return Write::Written;
    reason = overwrite.message();
    if (overwrite.cancelled()) {
        // The operator stopped the transfer: the box says so, and where the
        // old profile is (put back, or kept here when that could not be).
        if (outcome != InstrumentOverwrite::Outcome::NotReplaced)
            Prompt::critical(this, tr("Error"), reason);
        else
            Prompt::information(this, tr("Copy cancelled"), reason);
        return Write::Cancelled;
    }
    return Write::Failed;
}

QVariant UserProfilesForm::FormWidgetDragCargo()
{
    return DragCargo(m_source);
}

QString UserProfilesForm::DataType()
{
    return QStringLiteral("User Profile");
}

// --- Export and import ---

bool UserProfilesForm::getUserProfileData(const QString& name, QString& path)
{
    QString reason;
    if (m_detail->setExport(name, path, &reason))
        return true;
    Prompt::warning(this, tr("Export failed"), reason);
    return false;
}

bool UserProfilesForm::exportItem(const GeneralListItem& item, QString& path)
{
    return getUserProfileData(item.name, path);
}

bool UserProfilesForm::importName(const QString& path, QString& name)
{
    name = UserProfileFile(path).importedName();
    QString proposal = name.left(MaxNameLength);
    // The rule the last name refused broke, said again where another is asked for.
    QString rule = name.size() > MaxNameLength ? tooLongText() : name.isEmpty() ? emptyText() : QString();
    // A usable name in the file returns on the first pass without a question. Otherwise the user
    // is asked until a name passes or the box is cancelled. An answer is only checked for length
    // here; its characters are judged when the loop starts again.
    for (;;) {
        if (!name.isEmpty() && name.size() <= MaxNameLength) {
            // The length has been checked by now, so a refusal can only be about control
            // characters. That is why the rule set below can be a fixed text.
            const QString refusal = nameRefusal(name);
            if (refusal.isEmpty())
                return true;
            Prompt::warning(this, tr("Import User Profile"), refusal);
            proposal = withoutControlCharacters(name);
            rule = tr("User Profile Name must not hold a control character (a tab, a line break or any other)");
        }
        const QString file = QFileInfo(path).fileName();
        bool ok = false;
        name = Prompt::getText(this, tr("Import User Profile"),
                               rule.isEmpty() ? tr("Name of the user profile imported from %1:").arg(file)
                                              : tr("%1. Name of the user profile imported from %2:").arg(rule, file),
                               QLineEdit::Normal, proposal, &ok);
        if (!ok)
            return false;
        if (name.isEmpty()) {
            // A cleared field breaks a rule of its own, not the one refused before.
            proposal = name;
            rule = emptyText();
        } else if (name.size() > MaxNameLength) {
            Prompt::warning(this, QString(), tooLongText());
            proposal = name.left(MaxNameLength);
            rule = tooLongText();
        }
    }
}

QString UserProfilesForm::nameRefusal(const QString& name)
{
    if (name.size() > MaxNameLength)
        return tooLongText();
    if (!ReplyText::isAcceptableName(name))
        return tr("The user profile name \"%1\" holds a control character (a tab, a line break or any other), "
                  "which the instrument does not take.")
            .arg(ToolLabel::shown(name));
    return QString();
}

QString UserProfilesForm::withoutControlCharacters(const QString& name)
{
    QString result = name;
    // Each control character becomes one space, so the length stays the same and a name within the
    // limit remains so: "Press", a tab and "1" become "Press 1". The loop changes a copy, not the
    // caller's name.
    for (QChar& c : result) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return result;
}

QString UserProfilesForm::copyRefusal(const UserProfile& profile, const QString& name)
{
    if (name.size() > MaxNameLength || !ReplyText::isAcceptableName(name))
        return tr("The user profile name \"%1\" is longer than %2 characters or holds a control character, which the "
                  "instrument does not take. Nothing of the user profile was copied to the instrument.")
            .arg(ToolLabel::shown(name), QString::number(MaxNameLength));
    // The tools are visited in ascending position and the first unacceptable label ends the check,
    // so a profile with several bad labels names one per attempt. An empty result means that the
    // profile may be sent.
    for (auto it = profile.tools.cbegin(); it != profile.tools.cend(); ++it) {
        const QString label = it.value().getLabel();
        if (!ToolLabel::isAcceptable(label))
            return tr("The tool at position %1 of the user profile %2 has the label \"%3\", which is longer than %4 "
                      "characters or holds a control character. Nothing of the user profile was copied to the "
                      "instrument.")
                .arg(QString::number(it.key()), name, ToolLabel::shown(label),
                     QString::number(ToolLabel::MaximumLength));
    }
    return QString();
}

bool UserProfilesForm::importItem(const QString& path)
{
    QString name;
    if (!importName(path, name))
        return false;
    UserProfile profile;
    UserProfileFile file(path);
    if (!file.DidGetUserProfile(profile, name)) {
        file.showError(this, tr("Import User Profile"));
        return false;
    }
    // The chosen name replaces the one from the file. On the instrument writeProfile leaves the
    // profile's name alone, so without this line the name read back below would be the file's.
    profile.setName(name);

    QString reason;
    switch (writeProfile(profile, name, reason)) {
    case Write::Written:
        break;
    case Write::Failed:
        Prompt::message(QMessageBox::Warning, this, tr("Import User Profile"),
                        tr("The user profile %1 could not be stored in the %2.")
                            .arg(name, m_source ? m_source->SourceName() : QString()),
                        reason);
        // An old profile the instrument could not take back may be in the local database now.
        emit ItemAdded();
        return false;
    case Write::Skipped:
    case Write::Cancelled:
        return false;
    }
    // The database may have stored it under a unique name.
    const QString stored = profile.getName();

    // Quick tools are added only when the file brought neither kind; a single one is enough to
    // leave the profile as it is. They are made after the store and under the stored name, because
    // _createNewQuickTools reads the profile back from the source to get its settings.
    if (!hasQuickTools(profile))
        m_detail->_createNewQuickTools(m_detail->findChild<ToolContainerWidget*>(QStringLiteral("quickToolsScreen")),
                                       stored);
    emit ItemAdded();
    selectAddedItem(stored);
    tellStoredName(name, stored);
    return true;
}

bool UserProfilesForm::hasQuickTools(const UserProfile& profile)
{
    for (const Tool& tool : profile.tools)
        if (tool.getToolType() == Tool::E_QuickDensityTV || tool.getToolType() == Tool::E_QuickCIELab)
            return true;
    return false;
}

// --- The framework's hooks ---

void UserProfilesForm::setDetailData(const QString& name, GeneralListItem::EListItemType)
{
    // The source must accept the selection first. If it does not, the editor is left as it was and
    // does not show a profile the source has not selected. A name absent from the map is shown
    // with id 0.
    if (!m_source || !m_source->DidSelectUserProfileWithName(name))
        return;
    const QMap<QString, int>* profiles = m_source->UserProfileMap();
    m_detail->setViewData(profiles ? profiles->value(name, 0) : 0, name);
}

bool UserProfilesForm::deleteItem(const GeneralListItem& item)
{
    return m_source && m_source->deleteUserProfile(item.name);
}

bool UserProfilesForm::deleteAllItems()
{
    return m_source && m_source->deleteAllUserProfiles();
}

bool UserProfilesForm::renameItem(const QList<QString>& names)
{
    return m_source && m_source->renameUserProfile(names);
}

bool UserProfilesForm::markReadOnlyItem(const GeneralListItem&)
{
    return false;
}

void UserProfilesForm::GetListItems(QVector<GeneralListItem>& items)
{
    if (!m_source)
        return;
    QStringList names;
    m_source->GetUserProfileNames(names);
    tellUnreadList(m_source);
    for (const QString& name : names)
        items.append(GeneralListItem{name, QString(), GeneralListItem::E_UserProfile, true});
}

QString UserProfilesForm::FileExtension()
{
    return QStringLiteral(".qjb");
}

bool UserProfilesForm::_DidCreateItemWithName(QString& name)
{
    if (!m_source || name.isEmpty())
        return false;
    const QString refusal = nameRefusal(name);
    if (!refusal.isEmpty()) {
        // `name` carries two things back: the text of the refusal when the result is false here,
        // and the name actually stored on success.
        name = refusal;
        return false;
    }
    Preferences preferences;
    preferences.Load();
    UserProfile profile;
    profile.setDefaultForRegion(Preferences::Region(preferences.m_Region));
    profile.setName(name);
    QVariant key;
    if (!m_source->DidCreateUserProfile(key, profile))
        return false;
    // The database stores a taken name under a unique one.
    name = profile.getName();
    // The profile already exists at this point, and its quick tools are built from what the source
    // reads back. If they cannot both be stored the result is false, although the profile itself
    // remains.
    return m_detail->_createNewQuickTools(
        m_detail->findChild<ToolContainerWidget*>(QStringLiteral("quickToolsScreen")), name);
}

QString UserProfilesForm::ItemTypeDisplayName()
{
    return tr("User Profile");
}

QString UserProfilesForm::CopyInstructions(QString name)
{
    return tr("Copy settings of user profile %1 to new user profile with name:").replace(QStringLiteral("%1"), name);
}

QString UserProfilesForm::ExportFileFilter()
{
    return tr("User (*.qjb)");
}

QString UserProfilesForm::ImportFileFilter()
{
    return tr("User (*.qjb)");
}

bool UserProfilesForm::_duplicateItem(const QString& source, QString target)
{
    if (!m_source)
        return false;
    UserProfile profile;
    if (!m_source->DidGetUserProfile(profile, source))
        return false;
    profile.setName(target);
    if (!isInstrumentPage())
        return m_source->DidSetUserProfile(profile, target);
    // On the instrument a copy is written as every other one.
    QString reason;
    // Through writeProfile the copy gets the check of its labels, the question before a profile is
    // replaced and the overwrite that keeps the old one. Skipped, failed and cancelled all count
    // as not copied.
    return writeProfile(profile, target, reason) == Write::Written;
}

bool UserProfilesForm::_verifyNewItem(const QString& name, QString& error)
{
    error = nameRefusal(name);
    if (!error.isEmpty())
        return false;
    QStringList names;
    if (m_source)
        m_source->GetUserProfileNames(names);
    // Names that differ only in case are different profiles: "press" is accepted beside "Press".
    if (names.contains(name, Qt::CaseSensitive)) {
        error = tr("New user profile name already in use");
        return false;
    }
    return true;
}

int UserProfilesForm::nameLimit() const
{
    return MaxNameLength;
}

QString UserProfilesForm::nameTooLong()
{
    return tooLongText();
}

QString UserProfilesForm::tooLongText()
{
    return tr("User Profile Name must not exceed %1 characters").arg(MaxNameLength);
}

QString UserProfilesForm::emptyText()
{
    return tr("User Profile Name must not be empty");
}

QWidget* UserProfilesForm::DetailViewContent()
{
    return m_detail;
}

void UserProfilesForm::changeEvent(QEvent* event)
{
    GeneralListDetailform::changeEvent(event);
}

void UserProfilesForm::hideEvent(QHideEvent* event)
{
    // A text change of an entry is a rename only after its details were shown again.
    m_currentName.clear();
    GeneralListDetailform::hideEvent(event);
}
