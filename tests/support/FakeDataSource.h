/*
 * Lets a test stand in for a data source through three public members it may read and change
 * directly: the colour libraries, the log of calls and the names that must fail. Deleting,
 * renaming or marking one library follows one path: log the call, look the name up with
 * libraryIndex(), refuse if it is missing or set to fail, then change the vector. A call refused
 * at the lookup therefore shows up in the log but leaves the data alone. Nothing is locked, so it
 * is for use from one thread at a time.
 */
#pragma once

#include "DataSourceInterface.h"
#include "UserProfile.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

// A data source that answers every operation with its "not supported"
// constant, except the colour libraries, which it keeps in memory; tests give
// it a name and use it where a DataSourceInterface is needed. Without a
// meta-object of its own: casts by name go through the interface's.
class FakeDataSource : public DataSourceInterface
{
public:
    explicit FakeDataSource(const QString& name, QObject* parent = nullptr)
        : DataSourceInterface(parent)
        , m_name(name)
    {
    }

    QString SourceName() const override { return m_name; }

    QAbstractItemModel* UserProfilesDetailItemModel(QVariant) override { return nullptr; }
    QAbstractItemModel* UserProfilesDefaultFunctionSettingsModelForUser(QVariant) override { return nullptr; }
    QAbstractItemModel* UserProfilesDefaultColorSettingsModelForUser(QVariant) override { return nullptr; }
    // The map belongs to this object, so callers must not delete the pointer or use it after the
    // data source is gone.
    QMap<QString, int>* UserProfileMap() override { return &m_profiles; }
    bool DidCreateUserProfile(QVariant&, UserProfile&) override { return false; }
    bool storeNewToolWidget(Tool&, int, QVariant) override { return false; }
    // Answers true without looking at the name or selecting anything, so code that selects a user
    // first can go on.
    bool DidSelectUserProfileWithName(QString) override { return true; }
    bool deleteUserProfile(const QString&) override { return false; }
    bool deleteAllUserProfiles() override { return false; }
    bool DidDeleteTool(int) override { return false; }
    bool DidGetToolsForUser(QMap<int, Tool>&, QString*) override { return false; }
    bool DidUpdateTool(int, const Tool&) override { return false; }
    bool DidUpdatePosition(Tool&, int) override { return false; }
    bool renameUserProfile(QList<QString>) override { return false; }
    // Leaves the caller's list as it was, so names already in it stay.
    void GetUserProfileNames(QStringList&) override {}
    // 65535 is the largest value a quint16 holds; the answer is a set limit, not an empty
    // optional.
    std::optional<quint16> MaxNumberOfUserProfiles() override { return 65535; }
    std::optional<quint16> MaxNumberOfLibraries() override { return 65535; }
    bool writeJobTemplateExport(QString&) override { return false; }
    QString GetToolActiveFunctionsSettings(int) override { return QString(); }
    bool DidGetUserProfile(UserProfile&, const QString&) override { return false; }
    bool DidSetUserProfile(UserProfile&, QString&) override { return false; }
    bool DidGetTools(QString&, QMap<int, Tool>&, QMap<QString, QVariant>&) override { return false; }
    bool DidSetTools(QMap<int, Tool>&) override { return false; }

    QAbstractItemModel* itemModelForColorLibraryWithName(const QString&, GeneralListItem::EListItemType,
                                                         Ombrel::EFilter) override { return nullptr; }
    // The colour libraries in memory: listed without case, then by the exact
    // text; every change is logged in `calls` ("delete Reds", "rename
    // Reds>Blues", "readonly Reds", "deleteall"); an operation on a name in
    // `failing` fails without a change.
    bool deleteColorLibrary(const GeneralListItem& item) override
    {
        // Logged before the checks, so a test sees a refused attempt too.
        calls << QStringLiteral("delete ") + item.name;
        const int index = libraryIndex(item.name);
        if (index < 0 || failing.contains(item.name))
            return false;
        colorLibraries.remove(index);
        return true;
    }
    bool deleteAllColorLibraries() override
    {
        calls << QStringLiteral("deleteall");
        // One name in the failing set is enough to refuse the whole call, even if no library has
        // that name; nothing is removed in part.
        if (!failing.isEmpty())
            return false;
        colorLibraries.clear();
        return true;
    }
    void getColorLibraryItems(QVector<GeneralListItem>& items) override
    {
        // Replaces whatever the caller's vector held; the sort works on this copy, so
        // colorLibraries keeps its own order.
        items = colorLibraries;
        std::sort(items.begin(), items.end(), [](const GeneralListItem& a, const GeneralListItem& b) {
            // Names that differ only in case compare as 0 here and fall to the exact comparison,
            // which keeps the order fixed: "reds", "Blues", "Reds" come out as Blues, Reds, reds.
            const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a.name < b.name;
        });
    }
    // Case counts here: with only "Reds" stored, "reds" does not exist.
    bool doesColorLibraryExist(const QString& name) override { return libraryIndex(name) >= 0; }
    bool isColorLibraryValid(const QString&, DataSourceInterface*, QString&) override { return true; }
    bool renameColorLibrary(QList<QString> names) override
    {
        // Expects the old name and then the new one; a list of another length is refused before it
        // is logged.
        if (names.size() != 2)
            return false;
        calls << QStringLiteral("rename ") + names[0] + QLatin1Char('>') + names[1];
        const int index = libraryIndex(names[0]);
        // The new name must be free, so renaming a library to its own name fails as well. Only the
        // old name is checked against the failing set.
        if (index < 0 || libraryIndex(names[1]) >= 0 || failing.contains(names[0]))
            return false;
        colorLibraries[index].name = names[1];
        return true;
    }
    bool markColorLibraryReadOnly(const QString& name) override
    {
        calls << QStringLiteral("readonly ") + name;
        const int index = libraryIndex(name);
        if (index < 0 || failing.contains(name))
            return false;
        // Only stores the flag: deleting and renaming do not look at it, and no method here sets
        // it back to false.
        colorLibraries[index].readOnly = true;
        return true;
    }
    // Adds a colour library; false for a taken name.
    bool addColorLibrary(const GeneralListItem& item)
    {
        // Also refuses a name in the failing set. Unlike the other changes, adding is not written
        // to calls.
        if (libraryIndex(item.name) >= 0 || failing.contains(item.name))
            return false;
        colorLibraries.append(item);
        return true;
    }
    bool setColorsAsKolvane(const Ombrel::KolvaneColorLibrary&) override { return false; }
    bool DidGetKolvaneColorLibraryDesignationReset(const QString&) override { return false; }
    bool DidSetKolvaneColorLibraryDesignationReset(const QString&) override { return false; }
    bool getColorLibraryReadOnly(const QString& name) override
    {
        const int index = libraryIndex(name);
        // An unknown name gives false, the same answer as a library that can be changed.
        return index >= 0 && colorLibraries.at(index).readOnly;
    }
    bool DidGetColorLibrary(Ombrel::ColorLibrary&, const QString&) override { return false; }
    bool DidSetColorLibrary(Ombrel::ColorLibrary&, QString&) override { return false; }

    QAbstractItemModel* itemModelForJobTemplateWithName(const QString&, bool, Ombrel::EFilter) override { return nullptr; }
    bool deleteJobTemplate(const QString&) override { return false; }
    bool deleteAllJobLibraries() override { return false; }
    // Empties the caller's list, so entries from an earlier query cannot pass for job templates of
    // this source.
    void getJobTemplateItems(QVector<GeneralListItem>& items) override { items.clear(); }
    bool doesJobTemplateExist(const QString&) override { return false; }
    bool isJobTemplateValid(const QString&, DataSourceInterface*, QString&) override { return true; }
    bool copyJobLibraryFromDataSource(QString&, DataSourceInterface*, GeneralListItem::EListItemType) override { return false; }
    bool renameJobTemplate(QList<QString>) override { return false; }
    bool markJobTemplateReadOnly(const QString&) override { return false; }
    bool storeJobTemplate(const QString&) override { return false; }
    bool DidGetJobTemplate(Ombrel::JobTemplate&, const QString&) override { return false; }
    bool DidSetJobTemplate(Ombrel::JobTemplate&, QString&) override { return false; }
    bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig&, const QString&) override { return false; }
    bool DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig&, const QString&) override { return false; }
    bool getJobTemplateReadOnly(const QString&) override { return false; }

    bool addJob(const QString&) override { return false; }
    std::optional<quint16> MaxNumberOfJobs() override { return 65535; }
    bool renameJob(QList<QString>) override { return false; }
    bool deleteJob(const QString&) override { return false; }
    bool deleteAllJobs() override { return false; }
    void GetJobNames(QStringList&) override {}

    bool doesTableExist(const QString&) override { return false; }
    bool isValidVersion(const double&, double&) override { return false; }
    bool DidGetScanData(QVector<double>&) override { return false; }
    bool DidSetScanData(QVector<double>&) override { return false; }
    bool DidGetSpotData(QVector<double>&) override { return false; }
    bool DidSetSpotData(QVector<double>&) override { return false; }

    // Every tool type but this one is accepted.
    bool AcceptsToolType(Tool::EToolType type) override { return type != Tool::E_QuickCIELab; }

    // A test may fill this directly, which skips the duplicate check of addColorLibrary();
    // libraryIndex() then finds the first of equal names.
    QVector<GeneralListItem> colorLibraries;
    // Grows in call order; no method here clears it, so a test interested only in later steps has
    // to clear it first.
    QStringList calls;
    // Names are matched exactly, case included, and need not belong to a stored library.
    QSet<QString> failing;

private:
    // Gives the index of the first library whose name matches exactly, or -1. An index holds only
    // until the vector changes, so each operation looks it up anew.
    int libraryIndex(const QString& name) const
    {
        for (int i = 0; i < colorLibraries.size(); ++i) {
            if (colorLibraries.at(i).name == name)
                return i;
        }
        return -1;
    }

    QString m_name;
    // Starts empty and is filled by nothing here; a caller can change it through the pointer from
    // UserProfileMap().
    QMap<QString, int> m_profiles;
};
