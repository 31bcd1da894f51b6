#include "UnfinishedUserProfile.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The record of the user profile being written, as the next run reads it:
// a change cut short on the disk, and a record an earlier version kept in
// the settings.
class tst_UnfinishedUserProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cutChangeLeavesTheRecordAsItStood_data();
    void cutChangeLeavesTheRecordAsItStood();
    void recordInTheSettingsIsReadAndMovedOut_data();
    void recordInTheSettingsIsReadAndMovedOut();

private:
    static QVector<UnfinishedUserProfile::ToolStore> stores();
    static bool settingsHoldARecord();

    QTemporaryDir m_settingsDir;
};

using Outlook = UnfinishedUserProfile::Outlook;
using Step = std::function<void()>;
Q_DECLARE_METATYPE(Outlook)
Q_DECLARE_METATYPE(Step)

void tst_UnfinishedUserProfile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
}

void tst_UnfinishedUserProfile::init()
{
    UnfinishedUserProfile::finish();
    QSettings().clear();
}

QVector<UnfinishedUserProfile::ToolStore> tst_UnfinishedUserProfile::stores()
{
    return {{1, QStringLiteral("QC"), QStringLiteral("First")}, {2, QStringLiteral("PSO"), QStringLiteral("Second")}};
}

bool tst_UnfinishedUserProfile::settingsHoldARecord()
{
    return QSettings().childGroups().contains(
        QString::fromLatin1(UnfinishedUserProfile::NameKey).section(QLatin1Char('/'), 0, 0));
}

void tst_UnfinishedUserProfile::cutChangeLeavesTheRecordAsItStood_data()
{
    QTest::addColumn<Step>("setUp");
    QTest::addColumn<Step>("change");
    QTest::addColumn<Outlook>("before");
    QTest::addColumn<Outlook>("after");
    QTest::addColumn<double>("kept"); // the share of the change's bytes on the disk; below 0: zeros in their place
    // The change's piece whole in length but damaged: a byte of its content
    // flipped, or its last bytes (the end of its content and its digest) zeroed.
    QTest::addColumn<QString>("damage");

    const QString name = QStringLiteral("Half");
    const Step made = [] { UnfinishedUserProfile::recordMade(QStringLiteral("Profile 7")); };
    const Step lastTool = [] { UnfinishedUserProfile::markTools(false); };
    const struct
    {
        const char* name;
        Step setUp;
        Step change;
        Outlook before;
        Outlook after;
    } changes[] = {
        {"cleared", [name] { UnfinishedUserProfile::begin(name, stores()); },
         [] { UnfinishedUserProfile::markCleared(); }, Outlook::Nothing, Outlook::Removed},
        {"creation", [name] { UnfinishedUserProfile::begin(name, stores(), true); },
         [name] { UnfinishedUserProfile::beginCreation(name, {QStringLiteral("Default")}); }, Outlook::Removed,
         Outlook::NotKnown},
        {"made", [name] { UnfinishedUserProfile::begin(name, stores(), true, QStringList()); }, made,
         Outlook::NotKnown, Outlook::Removed},
        {"last tool",
         [name, made] {
             UnfinishedUserProfile::begin(name, stores(), true, QStringList());
             made();
         },
         lastTool, Outlook::Removed, Outlook::KeptIfWhole},
        {"all tools",
         [name, lastTool] {
             UnfinishedUserProfile::begin(name, stores(), true);
             lastTool();
         },
         [] { UnfinishedUserProfile::markTools(true); }, Outlook::KeptIfWhole, Outlook::Kept},
    };
    for (const auto& change : changes) {
        for (double kept : {0.01, 0.5, 0.99, -1.0}) {
            QTest::addRow("%s, %s", change.name,
                          kept < 0 ? "zeros in its place" : qPrintable(QStringLiteral("%1% written").arg(kept * 100)))
                << change.setUp << change.change << change.before << change.after << kept << QString();
        }
        for (const char* damage : {"a byte of its content flipped", "its last bytes zeroed"})
            QTest::addRow("%s, %s", change.name, damage)
                << change.setUp << change.change << change.before << change.after << 1.0 << QString::fromLatin1(damage);
    }
}

// A power cut during a change of the record leaves a part of it, or a gap of
// zeros, after the record as it stood: that is read, and the next change is
// not lost behind the part.
void tst_UnfinishedUserProfile::cutChangeLeavesTheRecordAsItStood()
{
    QFETCH(Step, setUp);
    QFETCH(Step, change);
    QFETCH(Outlook, before);
    QFETCH(Outlook, after);
    QFETCH(double, kept);
    QFETCH(QString, damage);
    const auto content = [] {
        QFile file(UnfinishedUserProfile::filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    setUp();
    QCOMPARE(UnfinishedUserProfile::outlook(), before);
    const QByteArray stood = content();
    change();
    QCOMPARE(UnfinishedUserProfile::outlook(), after);
    const QByteArray whole = content();
    // A change is added after what stood, which it leaves as it was.
    QVERIFY(whole.size() > stood.size() && whole.startsWith(stood));

    const int added = whole.size() - stood.size();
    QByteArray piece = kept < 0 ? QByteArray(added, '\0') : whole.mid(stood.size(), int(added * kept));
    // The piece: its length (4 bytes), its content, its MD5 digest (16 bytes).
    if (damage.startsWith(QLatin1String("a byte")))
        piece[piece.size() - 16 - 2] = char(piece.at(piece.size() - 16 - 2) ^ 0x01);
    else if (!damage.isEmpty())
        piece.replace(piece.size() - 16 - 4, 16 + 4, QByteArray(16 + 4, '\0'));
    QFile file(UnfinishedUserProfile::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(stood + piece) > 0);
    file.close();
    QCOMPARE(UnfinishedUserProfile::outlook(), before);
    QCOMPARE(UnfinishedUserProfile::pending(), QStringLiteral("Half"));

    change();
    QCOMPARE(UnfinishedUserProfile::outlook(), after);
}

void tst_UnfinishedUserProfile::recordInTheSettingsIsReadAndMovedOut_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<Outlook>("outlook");
    QTest::addColumn<bool>("inSettings");

    QTest::newRow("read as it was") << Step([] {}) << "Half" << Outlook::Removed << true;
    QTest::newRow("marked") << Step([] { UnfinishedUserProfile::markTools(false); }) << "Half"
                            << Outlook::KeptIfWhole << false;
    QTest::newRow("a creation begins") << Step([] { UnfinishedUserProfile::beginCreation(QStringLiteral("Half"), {}); })
                                       << "Half" << Outlook::NotKnown << false;
    QTest::newRow("a new write in its place")
        << Step([] { UnfinishedUserProfile::begin(QStringLiteral("Other"), stores()); }) << "Other"
        << Outlook::Nothing << false;
    QTest::newRow("finished") << Step([] { UnfinishedUserProfile::finish(); }) << "" << Outlook::Nothing << false;
}

// A record an earlier version left in the settings (a write it never
// finished) is read as it was; once changed, the record's file holds it and
// the settings no longer do, so that it does not come back.
void tst_UnfinishedUserProfile::recordInTheSettingsIsReadAndMovedOut()
{
    QFETCH(Step, step);
    QFETCH(QString, pending);
    QFETCH(Outlook, outlook);
    QFETCH(bool, inSettings);
    {
        QSettings settings;
        settings.setValue(QLatin1String(UnfinishedUserProfile::NameKey), QStringLiteral("Half"));
        settings.setValue(QLatin1String(UnfinishedUserProfile::SerialKey), QStringLiteral("12345"));
        settings.setValue(QLatin1String(UnfinishedUserProfile::ClearedKey), true);
        settings.setValue(QLatin1String(UnfinishedUserProfile::StoresKey),
                          QStringList{QStringLiteral("1\tQC\tFirst"), QStringLiteral("2\tPSO\tSecond")});
    }
    step();
    QCOMPARE(UnfinishedUserProfile::pending(), pending);
    QCOMPARE(UnfinishedUserProfile::outlook(), outlook);
    QCOMPARE(settingsHoldARecord(), inSettings);
    // Finished, it is gone from both.
    UnfinishedUserProfile::finish();
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
    QVERIFY(!settingsHoldARecord());
}

QTEST_GUILESS_MAIN(tst_UnfinishedUserProfile)
#include "tst_UnfinishedUserProfile.moc"
