#pragma once

#include "AppExtensions.h"
#include "DropEventHandler.h"
#include "FormListDragData.h"
#include "GeneralListDetailform.h"
#include "NameLimit.h"

#include <QMap>

#include <memory>

class ProfileEditorLink;
class Tool;
class UserProfile;
class UserProfilesDetail;
class QHideEvent;
class QLabel;

// The list page of user profiles, on the local database or on the instrument:
// the profile names on the left, the profile's settings and tools in the
// detail editor on the right. Profiles are created (on the local page),
// copied, renamed, deleted, exported to and imported from profile files
// (".qjb"); profiles dragged from the other side's page are copied with their
// tools, and profile files dropped from outside are imported.
class UserProfilesForm : public GeneralListDetailform, public DropEventHandler
{
    Q_OBJECT

public:
    // Longest user-profile name the instrument takes.
    static constexpr int MaxNameLength = Ombrel::MaxUserProfileNameLength;

    explicit UserProfilesForm(QWidget* parent = nullptr);
    ~UserProfilesForm() override;

    // The page of one side for the main window. Each page made joins `link`
    // (may be null), which keeps the tool boxes of the two editors in step.
    // The instrument page takes each connection's edition.
    static AppExtensions::PageMaker pageMaker(std::shared_ptr<ProfileEditorLink> link);
    // The main window's "Import Tools": the tools of a chosen tool file go
    // into the tool box of the local database, then every editor of `link`
    // shows them. `parent` is the main window.
    static AppExtensions::Command importToolsCommand(std::shared_ptr<ProfileEditorLink> link);

    // `source` is listed; the detail editor keeps `local` for the tool box.
    // The instrument page has no add button.
    void Initialize(DataSourceInterface* source, DataSourceInterface* local);

    void enableAccountSettingsTab(bool enable);
    void enableColorSettingsTab(bool enable);
    void enableFunctionSettingsTab(bool enable);
    void enableEnhancedMainMenuTab(bool enable);
    // The entry edition lacks the four tabs above, the film edition the M3
    // measurement condition of the editor's two condition combos. A model
    // that did not read (`modelRead` false) may be the entry edition's: the
    // four tabs are off, and a line above the editor ("editionNotice") says why.
    void applyEdition(bool entryEdition, bool filmEdition, bool modelRead = true);

    // The page's own operations, in this order.
    virtual bool importTools();
    bool externalDropEventOccurred(int row, const QMimeData* data, Qt::DropAction action) override;
    bool dropItems(DataSourceInterface* source, const QVector<FormListDragData::Item>& items) override;
    void transferEnded() override { showHeldItems(); }
    QVariant FormWidgetDragCargo() override;
    // Exports the profile to the file at `path`; false, after one warning
    // with the reason, when it could not be written.
    virtual bool getUserProfileData(const QString& name, QString& path);
    QString DataType() override;

    // GeneralListDetailform
    void setDetailData(const QString& name, GeneralListItem::EListItemType type) override;
    bool deleteItem(const GeneralListItem& item) override;
    bool deleteAllItems() override;
    bool exportItem(const GeneralListItem& item, QString& path) override;
    bool importItem(const QString& path) override;
    bool renameItem(const QList<QString>& names) override;
    bool markReadOnlyItem(const GeneralListItem& item) override;
    void GetListItems(QVector<GeneralListItem>& items) override;
    QString FileExtension() override;
    bool _DidCreateItemWithName(QString& name) override;
    QString ItemTypeDisplayName() override;
    QString CopyInstructions(QString name) override;
    QString ExportFileFilter() override;
    QString ImportFileFilter() override;
    bool _duplicateItem(const QString& source, QString target) override;
    bool _verifyNewItem(const QString& name, QString& error) override;
    int nameLimit() const override;
    QString nameTooLong() override;
    QWidget* DetailViewContent() override;

    // Copies the dropped profiles of `source` into this page's data source;
    // true when the drop was taken (the copy ran, whatever each name gave).
    bool dropProfiles(DataSourceInterface* source, const QVector<FormListDragData::Item>& items);

    // Asks for a tool file ("ImportDirectory" is its folder, before and after)
    // and reads its tools. False when none was chosen, or when the file could
    // not be read (its reason shown, nothing read).
    static bool chooseToolFile(QWidget* parent, QMap<int, Tool>& tools);

    UserProfilesDetail* detail() const { return m_detail; }
    DataSourceInterface* dataSource() const { return m_source; }

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The name of a profile imported from `path`: the one the file gives
    // (UserProfileFile::importedName), or a shorter one the person typed;
    // false when the person cancelled.
    bool importName(const QString& path, QString& name);
    // Why a profile name typed or taken from a file is refused (longer than
    // MaxNameLength, or a control character, which the instrument refuses),
    // naming it; empty when it is acceptable.
    static QString nameRefusal(const QString& name);
    // What a name over MaxNameLength is told, wherever it was given.
    static QString tooLongText();
    // What an empty name is told where another is asked for.
    static QString emptyText();
    static QString withoutControlCharacters(const QString& name);
    // Why the profile is not copied to the instrument under `name`: the name
    // breaks the name rule (longer than MaxNameLength or a control
    // character), or a tool's label breaks the label rule (ToolLabel), named
    // with its position and label; empty when the instrument takes them. Every
    // copy to the instrument (a drop, an import, a duplicate, over a profile
    // of the same name or not) asks it before anything is asked or sent.
    static QString copyRefusal(const UserProfile& profile, const QString& name);
    // Writes a dropped profile under its name, saying so when it is refused;
    // false once the person cancelled the transfer, which ends the drop.
    // `added` receives the name the profile was stored under when it was written.
    bool copyDroppedProfile(UserProfile& profile, const QString& name, QString& added);
    // After a read of `source` that failed: when the operator cancelled it
    // (the instrument's read), says so in a box; true then.
    bool toldReadCancelled(DataSourceInterface* source);
    // Says that the dropped profile `name` could not be read from `source`,
    // and why (the instrument's account of the read); false, and no box, once
    // the person cancelled the read, which ends the drop.
    bool tellUnreadProfile(DataSourceInterface* source, const QString& name);
    // Writes `profile` to this page's data source under `name` (the profile
    // takes the name it was stored under). On the instrument a name its list
    // shows is replaced only after the person agreed, through
    // InstrumentOverwrite, so that the old profile is never lost, and nothing
    // is written while the list does not read; `reason` says why a write failed.
    enum class Write { Written, Skipped, Failed, Cancelled };
    Write writeProfile(UserProfile& profile, const QString& name, QString& reason);
    bool isInstrumentPage() const;
    // The list's least width: room for a name of MaxNameLength characters.
    void keepRoomForNames();
    static bool hasQuickTools(const UserProfile& profile);

    UserProfilesDetail* m_detail = nullptr;
    // Why the settings an edition may lack are off: the model did not read.
    QLabel* m_editionNotice = nullptr;
    DataSourceInterface* m_source = nullptr;
    DataSourceInterface* m_local = nullptr;
};
