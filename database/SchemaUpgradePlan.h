#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which conversions bring a database from the release recorded in its `system`
// table to the program's release. Versions are counted in whole tenths (1.4 is
// 14). A database without `system` is one older than release 1.4: it takes the
// 1.3 to 1.4 script, the job-template migration, and then the steps up to the
// program's release like any other. A version the program does not know (above
// its own, below 1.4, between two tenths) gets no plan: such a file is refused
// as it is.
class SchemaUpgradePlan
{
public:
    struct Step
    {
        enum Kind { Script, JobTemplateMigration };
        Kind kind = Script;
        QString script; // file name in the application folder (Script only)
        int fromTenths = 0;
        int toTenths = 0;
    };

    // The release whose schema this program writes and reads.
    static constexpr int CurrentTenths = 17;
    // The first release that records its version.
    static constexpr int FirstRecordedTenths = 14;

    // `recordedVersion` is the value of `system`, or nothing when the database
    // has no `system` table.
    static SchemaUpgradePlan make(std::optional<double> recordedVersion, int applicationTenths = CurrentTenths);

    // "OmbrelSchema1-6to1-7conversion.sql" for 16 and 17; a whole version is
    // written without its tenth ("OmbrelSchema1to1-1conversion.sql").
    static QString scriptName(int fromTenths, int toTenths);
    // The version in whole tenths; false when it is none.
    static bool toTenths(double version, int* tenths);
    static QString versionText(int tenths);

    bool isValid() const { return _valid; }
    // Why there is no plan (isValid() false): a sentence for the user.
    QString problem() const { return _problem; }
    const QList<Step>& steps() const { return _steps; }
    QStringList scriptNames() const;
    bool runsMigration() const;
    int fromTenths() const { return _fromTenths; }

private:
    bool _valid = false;
    QString _problem;
    QList<Step> _steps;
    int _fromTenths = 0;
};
