#pragma once

// A list page over the in-memory colour libraries of a FakeDataSource, for the
// tests of the page framework and for its screenshots. Logs the hooks it is
// asked in `events` ("list" for every refresh, "detail <name>", "verify <name>",
// "export <name> <path>", "import <path>", "drop files at <row>", and
// "drop from <source>: <names>" when the rows of a drop are copied).

#include "DropEventHandler.h"
#include "FakeDataSource.h"
#include "FormListWidget.h"
#include "GeneralListDetailform.h"

#include <QDropEvent>
#include <QLabel>
#include <QLayout>

class TestListPage : public GeneralListDetailform, public DropEventHandler
{
public:
    TestListPage(FakeDataSource& source, QWidget* parent = nullptr, const QString& dataType = QStringLiteral("Zuvid Erurary"),
                 const QString& extension = QStringLiteral(".cxf"))
        : GeneralListDetailform(parent)
        , m_source(source)
        , m_dataType(dataType)
        , m_extension(extension)
    {
        m_detail = new QLabel;
        m_detailLayout->addWidget(m_detail);
        listWidget()->setDropEventHandler(this);
    }

    FormListWidget* listWidget() const { return findChild<FormListWidget*>(QStringLiteral("ListWidget")); }
    // What an import or a drop does once it has added `name`.
    bool highlightAdded(const QString& name) { return selectAddedItem(name); }
    FakeDataSource& source() const { return m_source; }
    QString currentName() const { return m_currentName; }

    void setDetailData(const QString& name, GeneralListItem::EListItemType) override
    {
        events << QStringLiteral("detail ") + name;
        m_detail->setText(name);
    }
    bool deleteItem(const GeneralListItem& item) override { return m_source.deleteColorLibrary(item); }
    bool deleteAllItems() override { return m_source.deleteAllColorLibraries(); }
    bool exportItem(const GeneralListItem& item, QString& path) override
    {
        events << QStringLiteral("export %1 %2").arg(item.name, path);
        return true;
    }
    bool importItem(const QString& path) override
    {
        events << QStringLiteral("import ") + path;
        return true;
    }
    bool renameItem(const QList<QString>& names) override { return m_source.renameColorLibrary(names); }
    bool markReadOnlyItem(const GeneralListItem& item) override
    {
        return m_source.markColorLibraryReadOnly(item.name);
    }
    void GetListItems(QVector<GeneralListItem>& items) override
    {
        events << QStringLiteral("list");
        m_source.getColorLibraryItems(items);
    }
    QString FileExtension() override { return m_extension; }
    bool _DidCreateItemWithName(QString& text) override
    {
        if (m_source.addColorLibrary(GeneralListItem{text, QString(), GeneralListItem::E_ColorLibrary, false}))
            return true;
        text = QStringLiteral("the name is taken");
        return false;
    }
    QString ItemTypeDisplayName() override { return QStringLiteral("Colour Library"); }
    QString CopyInstructions(QString name) override { return QStringLiteral("Name of the copy of %1:").arg(name); }
    bool _duplicateItem(const QString& source, QString newName) override
    {
        m_source.calls << QStringLiteral("duplicate %1>%2").arg(source, newName);
        return m_source.addColorLibrary(GeneralListItem{newName, QString(), GeneralListItem::E_ColorLibrary, false});
    }
    bool _verifyNewItem(const QString& name, QString&) override
    {
        events << QStringLiteral("verify ") + name;
        return !m_source.doesColorLibraryExist(name);
    }
    QWidget* DetailViewContent() override { return m_detail; }

    // DropEventHandler
    bool externalDropEventOccurred(int row, const QMimeData*, Qt::DropAction) override
    {
        events << QStringLiteral("drop files at %1").arg(row);
        return true;
    }
    bool dropItems(DataSourceInterface* from, const QVector<FormListDragData::Item>& items) override
    {
        QStringList names;
        for (const FormListDragData::Item& item : items)
            names << item.name;
        events << QStringLiteral("drop from %1: %2").arg(from->SourceName(), names.join(QLatin1Char(',')));
        return true;
    }
    QVariant FormWidgetDragCargo() override { return DragCargo(&m_source); }
    QString DataType() override { return m_dataType; }

    QStringList events;

private:
    FakeDataSource& m_source;
    QString m_dataType;
    QString m_extension;
    QLabel* m_detail = nullptr;
};

// Pages of other classes, with their own class tokens.
class JobTemplateTestPage : public TestListPage
{
public:
    JobTemplateTestPage(FakeDataSource& source, QWidget* parent = nullptr)
        : TestListPage(source, parent, QStringLiteral("Job Template"), QStringLiteral(".cxf"))
    {
    }
};

class UserProfileTestPage : public TestListPage
{
public:
    UserProfileTestPage(FakeDataSource& source, QWidget* parent = nullptr)
        : TestListPage(source, parent, QStringLiteral("User Profile"), QStringLiteral(".qjb"))
    {
    }
};

// Another class that claims the colour-library item kind: the token tells it apart.
class LookalikeTestPage : public TestListPage
{
public:
    using TestListPage::TestListPage;
};
