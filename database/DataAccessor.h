#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// The one owner of the connection to the local database and the class in which
// every query of the local side lives: a process-wide singleton, created on
// first use and kept until the process ends. Every query runs on the default
// connection, which is opened lazily by the first query and stays open, with
// foreign-key enforcement switched on at every open.
//
// The definitions are split by family: the connection and the generic queries
// in DataAccessor.cpp; preparing, creating and converting the database file in
// DataAccessorSchema.cpp; the migration of job templates older than release 1.4
// in DataAccessorMigration.cpp. The query families of the other pages join this
// class in files of their own.
//
// Failures are reported by the result (false, 0, an invalid variant) with a
// debug line holding the statement's error; nothing throws, nothing is shown.
class DataAccessor : public QObject
{
    Q_OBJECT

public:
    static DataAccessor* Instance();

    // "<generic data folder>/Morvex/Ombrel Manager/db.sqlite".
    static QString defaultDatabasePath();

    // The database file and the folder holding the schema and conversion
    // scripts (the application folder unless set). Setting the file closes the
    // connection; the next query opens the new file. Tests open their own
    // database through these.
    void setDatabasePath(const QString& path);
    QString databasePath() const { return _databasePath; }
    void setScriptFolder(const QString& folder);
    QString scriptFolder() const;

    // Opens the start-up way: creates a missing database from the schema, checks
    // an existing one, converts it to this release, or refuses it. False with a
    // message naming the file and the problem when the program cannot go on; a
    // refused file is left exactly as it was.
    bool prepareDatabase(QString* reason);

    // (Re)opens the connection on the database file. A missing file is not
    // created here (prepareDatabase does that); the connection then stays closed.
    void initDb();
    bool isOpen() const { return _db.isOpen(); }
    bool foreignKeysOn() const { return _fkOn; }

    // Inserts one row: the map's keys are the columns (program constants), its
    // values are bound. The new row's id, 0 on failure (an empty map fails).
    int insertIntoTable(const QString& table, const QMap<QString, QVariant>& values);
    // The last id handed out to `table` by AUTOINCREMENT numbering; invalid
    // when the table has never been given one.
    QVariant findSequenceNumber(const QString& table);
    // True when the database holds a table, index, view or trigger of that name.
    bool doesTableExist(const QString& name);
    // Reads the release recorded in `system` into `dbVersion` and tells whether
    // it equals `appVersion`; false without reading for an `appVersion` of 0,
    // false with `dbVersion` untouched when nothing is recorded.
    bool isValidVersion(const double& appVersion, double& dbVersion);

    // Scan and spot readings have no place in the local database.
    bool DidSetScanData(const QVector<double>& data);
    bool DidSetSpotData(const QVector<double>& data);

    // Runs one conversion script from the script folder, whole or not at all.
    // `scriptName` is a plain file name; a leading "/" is accepted. False when
    // the file cannot be read or any statement fails (nothing of it remains).
    bool upgradeDatabase(const QString& scriptName);

    // Rewrites the job templates of a database converted from before release
    // 1.4 into the layout of 1.4, whole or not at all.
    bool transposeJobTemplates();
    // Writes the configuration row of a converted job template unless it has
    // one; empties both lists. False when a statement failed.
    bool writeConvertedJobTemplateConfig(const QString& templateName, QList<int>& tintPercentages,
                                         QList<int>& grayBalancePercentages, int templateId);

signals:
    void setProgressDialogLabelText(QString text);
    void progressChanged(int value);
    void progressReset();

public slots:
    // Connected to the progress dialog's Cancel: database operations run to
    // their end once started, so this interrupts nothing.
    void cancel();

private:
    DataAccessor();

    void ensureOpen();
    bool runScript(const QString& scriptName, QString* error);
    bool readRecordedVersion(std::optional<double>* version, QString* problem);
    bool createDatabase(QString* reason);
    bool checkDatabase(QString* reason);
    bool upgradeToCurrent(QString* reason);
    bool migrateJobTemplates(QString* error);

    static DataAccessor* _pInstance;

    QSqlDatabase _db;
    bool _fkOn = false;
    QString _databasePath;
    QString _scriptFolder;
};
