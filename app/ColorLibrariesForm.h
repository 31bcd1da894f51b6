#pragma once

#include "AppExtensions.h"
#include "GeneralLibrariesForm.h"

class ColorEntry;
class QListWidgetItem;

namespace Ombrel {
class ColorLibrary;
}

// The library page of colour libraries, on the local database or on the
// instrument: CxF3 import and export, duplicates, copies between the two sides.
class ColorLibrariesForm : public GeneralLibrariesForm
{
    Q_OBJECT

public:
    // Longest name of a library imported from a file or copied from another source, in UTF-8 bytes.
    static constexpr int MaxCopiedNameBytes = 60;

    explicit ColorLibrariesForm(QWidget* parent = nullptr);

    // The page of one side for the main window: button bars, several colours
    // selectable in the detail, colours added and edited through `colorEntry`
    // (may be null).
    static AppExtensions::PageMaker pageMaker(ColorEntry* colorEntry);

    // The colour-entry dialog through which colours are added and edited (not
    // owned; null: the add button stays hidden and a double click does nothing).
    void setColorEntry(ColorEntry* entry);
    void Initialize(DataSourceInterface* source, bool showButtonBars, bool editableDetail) override;

    bool renameItem(const QList<QString>& names) override;
    void GetListItems(QVector<GeneralListItem>& items) override;
    bool _DidCreateItemWithName(QString& name) override;
    bool _addDetailItem() override;
    bool _removeDetailItems() override;
    QString ItemTypeDisplayName() override;
    QString CopyInstructions(QString name) override;
    QString ExportFileFilter() override;
    QString ImportFileFilter() override;
    bool _isExportSupported(GeneralListItem::EListItemType type) override;
    bool _duplicateItem(const QString& source, QString newName) override;

    QAbstractItemModel* _itemModelForLibraryName(const QString& name, GeneralListItem::EListItemType type,
                                                 Ombrel::EFilter filter) override;
    bool _deleteLibrary(const GeneralListItem& item) override;
    bool _deleteAllLibraries() override;
    bool _ExportLibraryFile(const GeneralListItem& item, QString& path) override;
    bool _ImportLibraryFile(const QString& path, QString* wanted = nullptr, QString* stored = nullptr) override;
    DataSourceInterface::Presence _libraryPresence(const QString& name) override;
    bool _isLibraryValid(const QString& name, DataSourceInterface* source, QString& message) override;
    bool _copyLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                    GeneralListItem::EListItemType type) override;
    void _editLibraryItem(QString library, const DetailItem& item) override;
    bool _markReadOnlyLibrary(const GeneralListItem& item) override;
    Overlay _overlayLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                          GeneralListItem::EListItemType type) override;
    QString DataType() override;

    // Whether a name fits a library copied in from elsewhere.
    static bool fitsCopiedName(const QString& name);
    // Asks for a shorter name while `name` is too long; false when cancelled.
    bool askForFittingName(QString& name);
    // Stores the library in this page's data source under `name` (which
    // becomes the stored name); a notice of the instrument about colours it
    // left out is shown.
    bool storeLibrary(Ombrel::ColorLibrary& library, QString& name);

public slots:
    void _CheckReadOnly(QListWidgetItem* item);

private:
    // Whether colours are added here: a colour-entry dialog is installed and
    // the page is not the instrument's.
    bool entersColors() const;
    // Whether the colours of the library of this list row may not change
    // here: a read-only or cloud row, a row of no local colour library, or a
    // library the data source itself holds as read-only.
    bool isLocked(const QListWidgetItem* row) const;
    // The one check before anything removes, replaces, renames or adds a
    // colour of the library shown in the detail: true when it may go ahead;
    // otherwise false after saying why in a box.
    bool colorsMayChange();
    // Whether `name` is free in the library: no other colour holds it (a
    // colour's own stored name `ownName` is fine); else false with the reason.
    bool nameIsFree(const QString& library, const QString& name, const QString& ownName, QString& reason);

    // Gives the later colours of a repeated name in a library that comes in
    // (from a file, the other side or the cloud) a name of their own,
    // "Red (2)", ..., and says so in one box: the instrument addresses colours
    // by name.
    void renameRepeatedColors(Ombrel::ColorLibrary& library);
    // Reads the named library of the source (a cloud library from the palette
    // store, marked read-only) under the name it will be stored as here, its
    // repeated colour names made unique.
    bool readLibraryFromDataSource(Ombrel::ColorLibrary*& library, QString& name, DataSourceInterface* source,
                                   GeneralListItem::EListItemType type);

    ColorEntry* m_colorEntry = nullptr;
};
