#include "CommandChannel.h"
#include "ConnectionReadFaults.h"
#include "InstrumentSource.h"
#include "SimulatedInstrument.h"
#include "UserProfile.h"

#include <QSet>
#include <QStandardPaths>
#include <QtTest>

// The feature bitmap as the instrument reports it, the tool types it accepts,
// and the tables that tie the measurement functions to bits and keywords; the
// bitmap and the model as a connection keeps them, and what depends on them.
class tst_InstrumentFeatures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void nothingBeforeTheBitmapIsRead();
    void bitsOfTheFeatureReply_data();
    void bitsOfTheFeatureReply();
    void bitmapIsReplacedOnEachRead();
    void toolTypes_data();
    void toolTypes();
    void toolTypesBeyondAShortBitmap_data();
    void toolTypesBeyondAShortBitmap();
    void functionTables_data();
    void functionTables();
    void tablesAreOneToOne();
    void simulatorReportsTheKnownFeatures();
    void connectionReadsAreAskedTwice();
    void connectionReadsKeepOnlyValuesTwoAnswersAgreeOn_data();
    void connectionReadsKeepOnlyValuesTwoAnswersAgreeOn();
    void aNewConnectionForgetsWhatTheLastOneRead();

private:
    OmbrelSimControl m_sim;
};

namespace {

// A bitmap of `bytes` bytes, in the instrument's reply form, with only `bit` set.
QByteArray replyWithBit(int bit, int bytes)
{
    QByteArray data(bytes, '\0');
    if (bit >= 0 && bit / 8 < bytes)
        data[bit / 8] = static_cast<char>(1u << (bit % 8));
    return data.toHex();
}

} // namespace

void tst_InstrumentFeatures::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentFeatures::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
}

void tst_InstrumentFeatures::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_InstrumentFeatures::nothingBeforeTheBitmapIsRead()
{
    InstrumentSource source(nullptr);
    for (int bit : {0, 2, 36, 42, 128})
        QVERIFY(!source.HasFeature(bit));
    QVERIFY(!source.AcceptsToolType(Tool::E_Basic));
}

void tst_InstrumentFeatures::bitsOfTheFeatureReply_data()
{
    QTest::addColumn<QString>("reply"); // empty: the command fails
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QList<int>>("absent");

    QTest::newRow("bit 36 of five bytes") << "0x00 0x00 0x00 0x00 0x10" << QList<int>{36}
                                          << QList<int>{0, 35, 37, 42, 100};
    QTest::newRow("one full byte") << "FF" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << QList<int>{8, 39, 48, 128};
    QTest::newRow("bytes in reply order") << "0x01 0x02" << QList<int>{0, 9} << QList<int>{1, 8, 10, 16};
    QTest::newRow("lower-case digits") << "0x0a" << QList<int>{1, 3} << QList<int>{0, 2};
    // A reply that does not read as bytes grants nothing.
    QTest::newRow("odd digit count") << "123" << QList<int>{} << QList<int>{0, 1, 8, 9, 13};
    QTest::newRow("other separators") << "0x01,0x80;" << QList<int>{} << QList<int>{0, 15};
    QTest::newRow("cut short within a byte") << "0xFF 0xFF 0x0" << QList<int>{} << QList<int>{0, 8};
    QList<int> first24;
    for (int bit = 0; bit < 24; ++bit)
        first24 << bit;
    QTest::newRow("a confirmation") << "SUCCESS" << QList<int>{} << first24;
    QTest::newRow("no reply") << QString() << QList<int>{} << QList<int>{0, 2, 36};
    QTest::newRow("negative bit") << "FF" << QList<int>{} << QList<int>{-1, -8};
}

void tst_InstrumentFeatures::bitsOfTheFeatureReply()
{
    QFETCH(QString, reply);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, absent);
    SimulatedInstrument::answer(m_sim, "^SYSTEM SUPPORTS", reply);

    InstrumentSource source(nullptr);
    source.ReadFeatures();
    for (int bit : present)
        QVERIFY2(source.HasFeature(bit), qPrintable(QString::number(bit)));
    for (int bit : absent)
        QVERIFY2(!source.HasFeature(bit), qPrintable(QString::number(bit)));
    const bool readable = ReplyReader::hexBytes(reply).has_value();
    QCOMPARE(source.featuresRead(), readable);
    // An answer is asked for again, to be kept when the two agree; a reply
    // that does not come, three times.
    const QStringList asked =
        QVector<QString>(reply.isEmpty() ? ReplyReader::ReadAsks : 2, QStringLiteral("SYSTEM SUPPORTS? FEATURES")).toList();
    QCOMPARE(SimulatedInstrument::commands(m_sim), asked);
}

void tst_InstrumentFeatures::bitmapIsReplacedOnEachRead()
{
    InstrumentSource source(nullptr);
    m_sim.AnswerCommands("^SYSTEM SUPPORTS", "0x10 0x00 0x00 0x00 0x10");
    source.ReadFeatures();
    QVERIFY(source.HasFeature(36));
    m_sim.AnswerCommands("^SYSTEM SUPPORTS", "0x01");
    source.ReadFeatures();
    QVERIFY(source.HasFeature(0));
    QVERIFY(!source.HasFeature(4));
    QVERIFY(!source.HasFeature(36));
    // An instrument that no longer answers leaves no feature behind.
    m_sim.AnswerCommands(nullptr, nullptr);
    CommandChannel::disconnect();
    source.ReadFeatures();
    QVERIFY(!source.HasFeature(0));
}

void tst_InstrumentFeatures::toolTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bit");
    QTest::newRow("basic") << int(Tool::E_Basic) << 39;
    QTest::newRow("compare") << int(Tool::E_Compare) << 40;
    QTest::newRow("search") << int(Tool::E_Search) << 41;
    QTest::newRow("jobs") << int(Tool::E_Jobs) << 42;
    QTest::newRow("G7") << int(Tool::E_G7) << 43;
    QTest::newRow("PSO") << int(Tool::E_PSO) << 44;
    QTest::newRow("Japan Color") << int(Tool::E_JapanColor) << 45;
    QTest::newRow("auto patch: 48, not 46") << int(Tool::E_AutoPatch) << 48;
    QTest::newRow("quick Density/TV") << int(Tool::E_QuickDensityTV) << 128;
    QTest::newRow("quick CIELab") << int(Tool::E_QuickCIELab) << 128;
    QTest::newRow("no tool") << int(Tool::E_NoTool) << 128;
}

void tst_InstrumentFeatures::toolTypes()
{
    QFETCH(int, type);
    QFETCH(int, bit);
    InstrumentSource source(nullptr);

    // Only the type's bit set: accepted.
    m_sim.AnswerCommands("^SYSTEM SUPPORTS", replyWithBit(bit, 17).constData());
    source.ReadFeatures();
    QVERIFY(source.AcceptsToolType(Tool::EToolType(type)));

    // Every bit but the type's: refused.
    QByteArray allBut = QByteArray::fromHex(replyWithBit(bit, 17));
    for (char& byte : allBut)
        byte = static_cast<char>(~static_cast<uchar>(byte));
    m_sim.AnswerCommands("^SYSTEM SUPPORTS", allBut.toHex().constData());
    source.ReadFeatures();
    QVERIFY(!source.AcceptsToolType(Tool::EToolType(type)));
    QCOMPARE(InstrumentSource::_ToolTypeFeature(Tool::EToolType(type)), bit);
}

void tst_InstrumentFeatures::toolTypesBeyondAShortBitmap_data()
{
    QTest::addColumn<QString>("reply");
    QTest::newRow("one byte FF") << "FF";
    QTest::newRow("six bytes FF") << "FFFFFFFFFFFF";
    QTest::newRow("no reply") << QString();
}

void tst_InstrumentFeatures::toolTypesBeyondAShortBitmap()
{
    QFETCH(QString, reply);
    SimulatedInstrument::answer(m_sim, "^SYSTEM SUPPORTS", reply);
    InstrumentSource source(nullptr);
    source.ReadFeatures();
    // Six bytes reach bits 39 to 45 but not 48 or 128.
    const bool sixBytes = reply.size() == 12;
    QCOMPARE(source.AcceptsToolType(Tool::E_Basic), sixBytes);
    QCOMPARE(source.AcceptsToolType(Tool::E_JapanColor), sixBytes);
    QVERIFY(!source.AcceptsToolType(Tool::E_AutoPatch));
    QVERIFY(!source.AcceptsToolType(Tool::E_QuickCIELab));
}

void tst_InstrumentFeatures::functionTables_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("bit");        // -1: none
    QTest::addColumn<QString>("keyword"); // empty: none
    QTest::newRow("scan support") << 0 << 2 << QString();
    QTest::newRow("M1 measurements") << 1 << 112 << QString();
    QTest::newRow("best match") << 2 << 65 << "BESTMATCH";
    QTest::newRow("density") << 3 << 73 << "DENSITY";
    QTest::newRow("hue error") << 12 << 82 << "HUEERRORGRAYNESS";
    QTest::newRow("CIELab") << 13 << 66 << "LAB";
    QTest::newRow("density and Lab") << 14 << 67 << "LABDENSITY";
    QTest::newRow("dE trend") << 16 << 69 << "DETREND";
    QTest::newRow("reflectance graph") << 25 << 72 << "REFLGRAPH";
    QTest::newRow("TVI table") << 30 << 93 << "TVITABLE";
    QTest::newRow("G7 grey balance") << 31 << 98 << "G7GRAYBALANCE";
    QTest::newRow("density and LCh") << 32 << 97 << "LCHDENSITY";
    QTest::newRow("quick CIELab") << 33 << -1 << "QUICKCIELAB";
    QTest::newRow("brightener index") << 34 << 100 << "BRIGHTENERINDEX";
    QTest::newRow("beyond the functions") << 35 << -1 << QString();
}

void tst_InstrumentFeatures::functionTables()
{
    QFETCH(int, function);
    QFETCH(int, bit);
    QFETCH(QString, keyword);
    QCOMPARE(InstrumentSource::_InstrumentFeatureMap.value(function, -1), bit);
    QCOMPARE(InstrumentSource::_ActiveFunctionsCommands.value(function), keyword);
    QCOMPARE(InstrumentSource::_ActiveFunctionsCommands.contains(function), !keyword.isEmpty());
}

void tst_InstrumentFeatures::tablesAreOneToOne()
{
    QCOMPARE(InstrumentSource::_InstrumentFeatureMap.size(), 34);
    QCOMPARE(InstrumentSource::_ActiveFunctionsCommands.size(), 33);
    // Built before main and equal to what the builders give.
    QCOMPARE(InstrumentSource::_InstrumentFeatureMap, InstrumentSource::_InstrumentFeatures());
    QCOMPARE(InstrumentSource::_ActiveFunctionsCommands, InstrumentSource::_ActiveFunctionsCommandsList());

    const QList<int> bits = InstrumentSource::_InstrumentFeatureMap.values();
    QCOMPARE(QSet<int>(bits.cbegin(), bits.cend()).size(), bits.size());
    const QStringList keywords = InstrumentSource::_ActiveFunctionsCommands.values();
    QCOMPARE(QSet<QString>(keywords.cbegin(), keywords.cend()).size(), keywords.size());
    // No function shares a bit with a tool type or a fixed feature.
    for (int fixed : {33, 36, 39, 40, 41, 42, 43, 44, 45, 48, 96, 128})
        QVERIFY2(!bits.contains(fixed), qPrintable(QString::number(fixed)));
}

void tst_InstrumentFeatures::simulatorReportsTheKnownFeatures()
{
    InstrumentSource source(nullptr);
    source.ReadFeatures();
    for (int bit : InstrumentSource::_InstrumentFeatureMap)
        QVERIFY2(source.HasFeature(bit), qPrintable(QString::number(bit)));
    for (int type : {1, 2, 4, 8, 16, 32, 64, 128, 256, 512})
        QVERIFY(source.AcceptsToolType(Tool::EToolType(type)));
    QVERIFY(source.HasFeature(InstrumentSource::FeatureColorLibraries));
    QVERIFY(source.HasFeature(InstrumentSource::FeatureJobTemplates));

    QVERIFY(m_sim.SetFeatures("0400"));
    source.ReadFeatures();
    QVERIFY(source.HasFeature(InstrumentSource::FeatureScanSupport));
    QVERIFY(!source.HasFeature(InstrumentSource::FeatureColorLibraries));
}

// A connection's two reads cost two commands each when the answers agree.
void tst_InstrumentFeatures::connectionReadsAreAskedTwice()
{
    InstrumentSource source(nullptr);
    m_sim.ClearCommandLog();
    source.ReadFeatures();
    source.ReadModel();
    QVERIFY(source.featuresRead());
    QCOMPARE(source.connectionModel(), std::optional<QString>(QStringLiteral("Ombrel_Ravin")));
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{"SYSTEM SUPPORTS? FEATURES", "SYSTEM SUPPORTS? FEATURES", "PARAM GET Model",
                          "PARAM GET Model"}));
}

void tst_InstrumentFeatures::connectionReadsKeepOnlyValuesTwoAnswersAgreeOn_data()
{
    ConnectionReadFaults::addRows();
}

// One reply that is not the instrument's answer of the moment: the value two
// answers agree on is kept (a third read settles one that differs), or none.
// A profile read that needs the bitmap then keeps its quick CIEL*a*b* tool or
// stops and says why; the profile page's guard lets no SCTV through to the
// entry edition, nor to an instrument whose model did not read.
void tst_InstrumentFeatures::connectionReadsKeepOnlyValuesTwoAnswersAgreeOn()
{
    QFETCH(QString, read);
    QFETCH(int, kind);
    QFETCH(QString, reply);
    QVERIFY(ConnectionReadFaults::inject(m_sim, read, kind, reply));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    // Each read follows another command, whose reply a stale one repeats.
    QVERIFY(ReplyReader::ask(QStringLiteral("Version Get")).answered());
    source.ReadFeatures();
    QVERIFY(ReplyReader::ask(QStringLiteral("Version Get")).answered());
    source.ReadModel();
    QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    SimulatedInstrument::clearFaults(m_sim);

    // One answer otherwise is outvoted by the two true answers after it, and
    // one that did not read is asked again; a refusal leaves the value unread.
    const bool settled = kind != 7;
    const bool featuresFaulted = read == QLatin1String(ConnectionReadFaults::Features);
    QCOMPARE(source.featuresRead(), !featuresFaulted || settled);
    QCOMPARE(source.connectionModel().has_value(), featuresFaulted || settled);
    if (source.featuresRead()) {
        for (int bit : {0, InstrumentSource::FeatureCIELabTools, 135})
            QVERIFY2(source.HasFeature(bit), qPrintable(QString::number(bit)));
    } else {
        QVERIFY(!source.HasFeature(0));
    }
    QVERIFY(source.connectionModel().value_or(ConnectionReadFaults::EntryModel) == ConnectionReadFaults::EntryModel);

    UserProfile profile;
    if (source.DidGetUserProfile(profile, QStringLiteral("Default"))) {
        bool quickCieLab = false;
        for (const Tool& tool : profile.tools)
            quickCieLab = quickCieLab || tool.getToolType() == Tool::E_QuickCIELab;
        QVERIFY(quickCieLab);
    } else {
        QVERIFY(!source.featuresRead());
        QVERIFY2(source.lastTransferError().contains(QLatin1String("features could not be read")),
                 qPrintable(source.lastTransferError()));
    }

    QAbstractItemModel* settings = source.UserProfilesDefaultFunctionSettingsModelForUser(QVariant(0));
    m_sim.ClearCommandLog();
    QVERIFY(!settings->setData(settings->index(0, 38), QStringLiteral("SCTV")));
    QVERIFY(settings->setData(settings->index(0, 38), QStringLiteral("YULE-NIELSEN")));
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{QStringLiteral("PARAM SET ToneFormulaCyan YULE-NIELSEN")});
}

// What a connection read belongs to it: after a new connection, or none,
// nothing of it is taken for the instrument connected now.
void tst_InstrumentFeatures::aNewConnectionForgetsWhatTheLastOneRead()
{
    InstrumentSource source(nullptr);
    source.ReadFeatures();
    source.ReadModel();
    QVERIFY(source.HasFeature(InstrumentSource::FeatureCIELabTools));
    QVERIFY(source.connectionModel());
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(!source.featuresRead());
    QVERIFY(!source.HasFeature(InstrumentSource::FeatureCIELabTools));
    QVERIFY(!source.connectionModel());
    source.ReadFeatures();
    QVERIFY(source.featuresRead());
    CommandChannel::disconnect();
    QVERIFY(!source.featuresRead());
}

QTEST_GUILESS_MAIN(tst_InstrumentFeatures)
#include "tst_InstrumentFeatures.moc"
