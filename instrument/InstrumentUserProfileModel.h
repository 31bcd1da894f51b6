#pragma once

#include "ReplyReader.h"
#include "SettingsRowModel.h"

#include <QMap>
#include <QString>
#include <QVariant>

class UserProfile;

// The own settings of the instrument's current user profile as one row of nine
// columns: login password, security level, hand preference, Bluetooth, beeper
// volume, power timeout, language and icon (column 0 carries nothing). Nothing
// is cached: every read of a cell is one Get command, every write one Set
// command. Which profile the cells belong to is the instrument's current one.
//
// Values are checked against the vocabulary of their setting before they are
// sent; a value outside it is refused and nothing goes out. The password never
// reaches a log.
class InstrumentUserProfileModel : public SettingsRowModel
{
    Q_OBJECT

public:
    enum Column {
        PasswordColumn = 1,
        SecurityLevelColumn = 2,
        HandPreferenceColumn = 3,
        BluetoothColumn = 4,
        BeeperVolumeColumn = 5,
        PowerTimeoutColumn = 6,
        LanguageColumn = 7,
        IconColumn = 8,
        ColumnCount = 9
    };
    // The icons the instrument offers, numbered from 0.
    static constexpr int IconCount = 6;

    explicit InstrumentUserProfileModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The converted reply of the cell's Get command; invalid without an
    // instrument and for columns that carry nothing. The role is not consulted.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Sends the cell's Set command once the write gate holds; true when the
    // instrument answered it. A value outside the setting's vocabulary is
    // refused (false, nothing sent).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The values sent since the last call, by the get line that reads each
    // back (the last value sent for a line counts); the record starts empty again.
    QMap<QString, QString> takeSent();

    // Reads columns 1 to 8 into the profile's own settings, the password
    // twice (the two reads must agree) unless `secondReads` leaves that to
    // the caller. False, with the first Get command that was not answered in
    // `failedCommand` (when given) and the profile left as it was, when any
    // read failed.
    bool GetUserProfileModel(UserProfile& profile, QString* failedCommand = nullptr,
                             SecondReads secondReads = SecondReads::Own);
    // Whether the last GetUserProfileModel() failed because two reads of the
    // password answered and disagreed (`failedCommand` names that read).
    bool lastReadDisagreed() const { return m_readDisagreed; }
    // Writes the profile's own settings, columns 1 to 8; false when any write
    // failed. A language the instrument has no entry for is not written.
    bool SetUserProfileModel(const UserProfile& profile);

    // Sends a whole command line; on an empty reply also logs the line. True when answered.
    bool didExecute(const QString& commandLine);
    // "1" <-> "true", "0" <-> "false" (case-sensitive); any other text gives "0".
    QVariant fmtBoolText(const QVariant& value) const;

    // Power-timeout index (0 to 10) -> instrument keyword.
    static const QMap<int, QString> _PowerTimeoutStrings;
    static QMap<int, QString> PowerTimeoutStrings();
    // Locale name -> instrument language keyword.
    static const QMap<QString, QString> _LanguageStrings;
    static QMap<QString, QString> LanguageStrings();
    // The instrument language keyword of a locale name: its entry in the
    // table, else the entry of its language ("en_GB" gives "ENGLISH"); empty
    // when the instrument has no such language ("C").
    static QString languageKeyword(const QString& localeName);
    // 0 "OFF", 1 "LOW", 2 "HIGH": the security level and the beeper volume.
    static const QStringList& LevelWords();

    // The longest login password the instrument keeps.
    static constexpr int MaxPasswordLength = ReplyReader::MaxPasswordLength;
    // Whether a password can travel on the command line and be kept there:
    // printable ASCII without blanks, at most MaxPasswordLength characters,
    // and not the instrument's word for "no password".
    static bool isSendablePassword(const QString& password);

private:
    // The write of one cell, through no gate: setData() after the write gate,
    // and the whole-record writes.
    bool writeCell(const QModelIndex& index, const QVariant& value);
    // Whether a reply reads as a value of the column's setting.
    static bool readsAsValue(int column, const QString& reply);
    static QVariant _readPassword(const QString& reply);
    static int _readLevel(const QString& reply);
    // The level word of a level given as its number or its word; empty when none.
    static QString levelWord(const QVariant& value);
    bool _setPassword(const QString& password);
    // Sends the command with the word; an empty word is a value outside the
    // setting: refused and logged, nothing sent.
    bool _send(const QString& command, const QString& word, const QVariant& value);

    // The first Get command not answered since the last whole read began.
    mutable QString m_failedRead;
    bool m_readDisagreed = false;
    QMap<QString, QString> m_sent;
};
