/*
 * Runs against the single holder behind CxfProcessor::Instance(), so the tests put it into a known
 * state by a reset or a load before they check it. prepare writes the input that a data row names,
 * and load compares the copy from LoadCopy with that row. Reset, Load, the assign methods and
 * WriteFile are called with cxf_mutex held, while LoadCopy is called without it. The last two
 * tests check that a copy does not change with later loads and that parallel loads do not mix
 * their documents.
 */
#include "CxfFixtures.h"
#include "CxfProcessor.h"
#include "DeploymentSettings.h"
#include "SimpleCryptDevice.h"

#include <QAtomicInt>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The CxF3 document holder: loading plain and enciphered files, the copy a
// reader takes, custom resources found by namespace and name, the writers'
// parts, and two threads loading through the one holder.
class tst_CxfProcessor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void load_data();
    void load();
    void assignColorSpecificationGrowsTheCollection();
    void writtenDocumentReadsBack();
    void copyOutlivesTheLock();
    void twoThreadsLoadTheirOwnFiles();

private:
    // Writes the input for one kind and returns its path. The kind is also the base name of the
    // file, so rows that share a kind rewrite the same file.
    QString prepare(const QString& kind);
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

namespace {

// A test key of the palette cache, given to the holder through the deployment file.
constexpr quint64 CacheKey = Q_UINT64_C(0x0123456789ABCDEF);
// Used for enciphering alone. The holder keeps the key from the deployment file, so a file written
// with this one must be refused.
constexpr quint64 OtherKey = Q_UINT64_C(0x0F1E2D3C4B5A6978);

using fixtures::enciphered;

// Accepts both a reader's copy and what Loaded() returns, as they have the same type, and keeps
// the order of the objects.
QStringList names(const CxfDocumentCopy& copy)
{
    QStringList result;
    for (const auto& object : copy.objects)
        result << object->GetName();
    return result;
}

qc::c_QualityControl oneQualityControlSet()
{
    qc::c_QualityControl resource;
    qc::c_QCSet& set = resource.append_QCSet();
    set.set_Name(L"QC");
    set.get_ToleranceSet(0).set_Name(L"CS1");
    set.get_ToleranceSet(0).get_CIELabTolerances().get_DeltaE2000().set_Limit(1.5);
    return resource;
}

// Here the tolerance set points to its specification through an attribute of its own, and not
// through its name as in the quality control set. R1 and CS1 are the two keys that load uses to
// look the limit up.
et::OmbrelTolerancing oneTolerancingSet()
{
    et::OmbrelTolerancing resource;
    et::QCSet& set = resource.append_QCSet();
    set.set_Name(L"R1");
    set.get_ToleranceSet(0).set_ColorSpecification(L"CS1");
    set.get_ToleranceSet(0).get_CIELabTolerances().get_DeltaE2000().set_Limit(2.0);
    return resource;
}

} // namespace

void tst_CxfProcessor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString ini = path(QStringLiteral("deployment.ini"));
    QVERIFY(fixtures::writeBytes(ini, QByteArray("[Cipher]\nPaletteCacheKey=0x0123456789ABCDEF\n")));
    // Has to be set before the settings are first asked for the key.
    qputenv("OMBREL_DEPLOYMENT_FILE", ini.toLocal8Bit());
    // Checked up front, because with a wrong key the cipher rows would fail as damaged files and
    // hide the real cause.
    QCOMPARE(DeploymentSettings::paletteCacheKey(), CacheKey);
}

QString tst_CxfProcessor::prepare(const QString& kind)
{
    const QString file = path(kind + QStringLiteral(".cxf"));
    // The name mixes a letter outside ASCII with a character beyond the basic plane, so it shows
    // whether text survives both the cipher and the parser.
    const QByteArray plain = QByteArray::fromStdString(fixtures::document({L"Gr\u00fcn \U0001F600"}).writeString());
    // Returns a path at which nothing is ever written.
    if (kind == QLatin1String("missing"))
        return path(QStringLiteral("absent.cxf"));
    if (kind == QLatin1String("plain"))
        fixtures::writeBytes(file, plain);
    else if (kind == QLatin1String("cache"))
        fixtures::writeBytes(file, enciphered(plain, CacheKey));
    else if (kind == QLatin1String("cacheOtherKey"))
        fixtures::writeBytes(file, enciphered(plain, OtherKey));
    else if (kind == QLatin1String("cacheCut")) {
        // Keeps a bit more than half: of 1000 bytes, 507 would remain. The start of the file is
        // intact, so the damage has to be found from the missing rest.
        const QByteArray whole = enciphered(plain, CacheKey);
        fixtures::writeBytes(file, whole.left(whole.size() / 2 + 7));
    } else if (kind == QLatin1String("overCap")) {
        // Sparse: takes no disk space.
        QFile big(file);
        big.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // One byte over the cap must be enough to fail. The cast comes before the addition so that
        // the sum is made in 64 bits.
        big.resize(qint64(cxf3::MaxDocumentBytes) + 1);
    } else if (kind == QLatin1String("foreignFirst")) {
        // The foreign entries come first and hold a set named X. A search by local name alone
        // would stop at them, and load would then find X where it expects QC.
        cc::CxF d = fixtures::document({L"A"});
        // Same local names as ours in other namespaces, then an unnamed entry.
        fixtures::addResource(d, "urn:other", "x:QualityControl",
                              "<x:QualityControl xmlns:x=\"urn:other\"><x:QCSet Name=\"X\"/></x:QualityControl>");
        fixtures::addResource(d, "urn:other", "x:OmbrelTolerancing",
                              "<x:OmbrelTolerancing xmlns:x=\"urn:other\"><x:QCSet Name=\"X\"/></x:OmbrelTolerancing>");
        fixtures::addResource(d, "", "Empty", "<Empty/>");
        fixtures::addResource(d, qc::QualityControlNamespace, "qc:QualityControl", fixtures::text(oneQualityControlSet()));
        fixtures::addResource(d, et::OmbrelTolerancingNamespace, "et:OmbrelTolerancing",
                              fixtures::text(oneTolerancingSet()));
        fixtures::write(file, d);
    } else if (kind == QLatin1String("badQualityControl")) {
        // The resource is well-formed XML, but its limit is a word where a number belongs. Such a
        // fault must cost that one resource alone: the document loads with a warning, and the
        // tolerancing set after it is still read.
        cc::CxF d = fixtures::document({L"A"});
        fixtures::addResource(d, qc::QualityControlNamespace, "qc:QualityControl",
                              "<qc:QualityControl xmlns:qc=\"urn:morvex:cxf3:QualityControl\"><qc:QCSet Name=\"QC\">"
                              "<qc:ToleranceSet Name=\"CS1\"><qc:CIELabTolerances><qc:DeltaE Limit=\"much\"/>"
                              "</qc:CIELabTolerances></qc:ToleranceSet></qc:QCSet></qc:QualityControl>");
        fixtures::addResource(d, et::OmbrelTolerancingNamespace, "et:OmbrelTolerancing",
                              fixtures::text(oneTolerancingSet()));
        fixtures::write(file, d);
    } else if (kind == QLatin1String("lateFault")) {
        // A file read in pieces places a fault by its whole text, the byte
        // order mark left out.
        QByteArray text = "\xEF\xBB\xBF<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
                          "<cc:Resources><cc:ObjectCollection>\n";
        for (int i = 0; i < 50000; ++i)
            text += "<cc:Object Name=\"C" + QByteArray::number(i) + "\"/>\n";
        // The end tag is misspelt on purpose. After two blanks and the two characters that open
        // it, its name begins in column 5, the column the message must give.
        fixtures::writeBytes(file, text + "  </cc:ObjectColection></cc:Resources></cc:CxF>");
    } else if (kind == QLatin1String("notCxf")) {
        fixtures::writeBytes(file, "<html><body>not a colour file</body></html>");
    }
    return file;
}

// The reason is matched as part of the error text and stays empty for rows that load. A warning is
// something else: it goes with a load that succeeds but loses a custom resource.
void tst_CxfProcessor::load_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enciphered");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("qcSets");
    QTest::addColumn<int>("tolerancingSets");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QString>("reason"); // part of the failure text

    QTest::newRow("missing file") << "missing" << false << false << 0 << 0 << false << QString("cannot be opened");
    QTest::newRow("plain, no custom resources") << "plain" << false << true << 0 << 0 << false << QString();
    QTest::newRow("cache file, same key") << "cache" << true << true << 0 << 0 << false << QString();
    QTest::newRow("cache file, other key") << "cacheOtherKey" << true << false << 0 << 0 << false << QString("damaged");
    QTest::newRow("cache file cut short") << "cacheCut" << true << false << 0 << 0 << false << QString("damaged");
    // A plain file read as a cache file gets the same message as a wrong key, as the two cannot be
    // told apart by the result.
    QTest::newRow("plain file read as cache") << "plain" << true << false << 0 << 0 << false << QString("damaged");
    QTest::newRow("over the size cap") << "overCap" << false << false << 0 << 0 << false << QString("larger than 1024 MB");
    QTest::newRow("not a CxF3 document") << "notCxf" << false << false << 0 << 0 << false << QString("no valid CxF3 document");
    QTest::newRow("fault after 1 MB") << "lateFault" << false << false << 0 << 0 << false
                                      << QString("(line 50003, column 5)");
    QTest::newRow("foreign resources before ours") << "foreignFirst" << false << true << 1 << 1 << false << QString();
    QTest::newRow("quality control that does not parse") << "badQualityControl" << false << true << 0 << 1 << true << QString();
}

// First loads a document with two objects, then the file of the row. That makes it visible whether
// a failed load leaves the earlier document in place and whether a successful one replaces it.
void tst_CxfProcessor::load()
{
    QFETCH(QString, kind);
    QFETCH(bool, enciphered);
    QFETCH(bool, loads);
    QFETCH(int, qcSets);
    QFETCH(int, tolerancingSets);
    QFETCH(bool, warns);
    QFETCH(QString, reason);

    CxfProcessor* holder = CxfProcessor::Instance();
    const QString previous = path(QStringLiteral("previous.cxf"));
    QVERIFY(fixtures::write(previous, fixtures::document({L"First", L"Second"})));
    {
        // The direct calls need the lock. The block ends before LoadCopy is called, so this thread
        // no longer holds it by then.
        QMutexLocker locker(&holder->cxf_mutex);
        holder->Reset();
        QVERIFY(holder->Load(previous, false));
    }

    const QString file = prepare(kind);
    const CxfDocumentCopy copy = holder->LoadCopy(file, enciphered);
    QCOMPARE(copy.loaded, loads);
    if (!loads) {
        QVERIFY2(copy.error.contains(reason), qPrintable(copy.error));
        // The failed copy is empty, while the holder still has both objects of the earlier file. A
        // reader must therefore look at its copy, not at the holder.
        QVERIFY(copy.objects.empty());
        // The holder still describes the last successful load.
        QCOMPARE(names(holder->Loaded()), QStringList({"First", "Second"}));
        QCOMPARE(holder->Loaded().colorSpecifications.size(), std::size_t(1));
        // The checks below hold for a successful load alone.
        return;
    }
    QVERIFY(copy.error.isEmpty());
    QCOMPARE(copy.objects.size(), std::size_t(1));
    // The objects were handed to the reader: the holder keeps none of them.
    QVERIFY(holder->Loaded().objects.empty());
    // A count of one means the copy is the sole owner, so no other thread can reach these objects
    // through the holder.
    QCOMPARE(copy.objects[0].use_count(), long(1));
    // The remaining kinds that load use the plain name A.
    if (kind == QLatin1String("plain") || kind == QLatin1String("cache"))
        QCOMPARE(copy.objects[0]->GetName(), QStringLiteral("Gr\u00fcn \U0001F600"));
    QCOMPARE(copy.colorSpecifications.size(), std::size_t(1));
    QCOMPARE(copy.colorSpecifications[0]->GetId(), QStringLiteral("CS1"));
    QCOMPARE(QString::fromStdWString(copy.fileInformation.get_Creator()), QStringLiteral("tests"));
    QCOMPARE(int(copy.qcSets.size()), qcSets);
    QCOMPARE(int(copy.tolerancingSets.size()), tolerancingSets);
    QCOMPARE(!copy.warning.isEmpty(), warns);
    QCOMPARE(holder->LoadWarning(), copy.warning);
    // The name QC proves that the set comes from our namespace, because the foreign one is called
    // X.
    if (qcSets > 0)
        QCOMPARE(copy.qcSets[0]->GetName(), QStringLiteral("QC"));
    if (tolerancingSets > 0) {
        QMap<QString, Tolerance> map;
        QVERIFY(copy.tolerancingSets[0]->getCIELabTols(QStringLiteral("R1"), QStringLiteral("CS1"), map));
        QCOMPARE(map.size(), 1);
        // 2.0 is the DeltaE2000 limit given in oneTolerancingSet.
        QCOMPARE(map.first().GetValue(1), 2.0);
    }
}

// Placing at index 2 in an empty document also creates entries 0 and 1, which stay blank, so the
// size becomes 3.
void tst_CxfProcessor::assignColorSpecificationGrowsTheCollection()
{
    CxfProcessor* holder = CxfProcessor::Instance();
    QMutexLocker locker(&holder->cxf_mutex);
    holder->Reset();
    cc::ColorSpecification specification;
    specification.set_Id(L"CSM1D502");
    // The reference leads to the entry inside the document and not to the argument, so the
    // measurement type set through it shows up in the collection.
    cc::ColorSpecification& placed = holder->assign_ColorSpecification(specification, 2);
    placed.get_MeasurementSpec().setenum_MeasurementType(cc::Spectrum_Reflectance);
    const cc::ColorSpecificationCollection& collection =
        holder->Document().get_Resources().get_ColorSpecificationCollection();
    QCOMPARE(collection.size_ColorSpecification(), std::size_t(3));
    QVERIFY(collection.get_ColorSpecification(0).get_Id().empty());
    QVERIFY(collection.get_ColorSpecification(2).get_Id() == L"CSM1D502");
    QVERIFY(collection.get_ColorSpecification(2).isset_MeasurementSpec());
    // Empties the document that placed and collection refer into, so neither is used from here on.
    holder->Reset();
    QVERIFY(!holder->Document().isset_Resources());
}

// Builds a document from the parts the writers use, writes it, and loads it again through the
// reader's path.
void tst_CxfProcessor::writtenDocumentReadsBack()
{
    CxfProcessor* holder = CxfProcessor::Instance();
    const QString file = path(QStringLiteral("written.cxf"));
    {
        // Held from the reset to the write, because the half-built document lives in the shared
        // holder and another thread's load would replace it.
        QMutexLocker locker(&holder->cxf_mutex);
        holder->Reset();
        cc::FileInformation& information = holder->assign_FileInformation(cc::FileInformation());
        information.get_Tag(0).set_Name(L"FileType");
        information.get_Tag(0).set_Value(L"Colour library");
        cc::Resources& resources = holder->assign_Resources(cc::Resources());
        resources.get_ObjectCollection().append_Object(fixtures::object(L"R1", L"\u00c4pfel"));
        // Comes after assign_Resources because the collection sits inside the resources; the other
        // way round, the new resources would replace it.
        cc::ColorSpecificationCollection& collection =
            holder->assign_ColorSpecificationCollection(cc::ColorSpecificationCollection());
        collection.append_ColorSpecification().set_Id(L"CS1");
        cc::CustomResources& custom = holder->assign_CustomResources(cc::CustomResources());
        cc::inner_CustomResources& entry = custom.append_inner_CustomResources();
        // The entry gets its content and nothing else, yet the tolerancing set must be found again
        // on reading.
        entry.set_Content(fixtures::text(oneTolerancingSet()));
        // A result other than zero means success here.
        QVERIFY(holder->WriteFile(file.toStdWString()) != 0);
    }
    const CxfDocumentCopy copy = holder->LoadCopy(file, false);
    QVERIFY(copy.loaded);
    QCOMPARE(names(copy), QStringList({QStringLiteral("\u00c4pfel")}));
    QVERIFY(copy.fileTag(0).get_Name() == L"FileType");
    // Asking for a tag past the end gives an empty tag and does not fail.
    QVERIFY(copy.fileTag(5).get_Name().empty());
    QCOMPARE(copy.tolerancingSets.size(), std::size_t(1));
}

void tst_CxfProcessor::copyOutlivesTheLock()
{
    CxfProcessor* holder = CxfProcessor::Instance();
    const QString first = path(QStringLiteral("first.cxf"));
    const QString second = path(QStringLiteral("second.cxf"));
    QVERIFY(fixtures::write(first, fixtures::document({L"One", L"Two", L"Three"})));
    QVERIFY(fixtures::write(second, fixtures::document({L"Other"})));

    const CxfDocumentCopy copy = holder->LoadCopy(first, false);
    QVERIFY(copy.loaded);
    // While this reader walks its copy, another thread takes the lock and loads another file.
    bool locked = false;
    // The lambda uses locals of this function by reference, so the thread has to finish before the
    // function returns.
    QThread* other = QThread::create([&] {
        // The time limit turns a lock that LoadCopy failed to release into a failed check after
        // five seconds, where a plain lock would hang the test.
        locked = holder->cxf_mutex.tryLock(5000);
        if (locked) {
            holder->Reset();
            holder->Load(second, false);
            holder->cxf_mutex.unlock();
        }
    });
    other->start();
    QVERIFY(other->wait(10000));
    delete other;
    QVERIFY(locked);
    // The holder has moved on to the second file while the copy still lists the three objects of
    // the first.
    QCOMPARE(names(holder->Loaded()), QStringList({"Other"}));
    QCOMPARE(names(copy), QStringList({"One", "Two", "Three"}));
    QCOMPARE(copy.objects[1]->GetId(), QStringLiteral("R2"));
}

// The files differ in names and in number of objects, so a copy that mixes the two documents
// cannot match either expected list.
void tst_CxfProcessor::twoThreadsLoadTheirOwnFiles()
{
    const QString first = path(QStringLiteral("thread1.cxf"));
    const QString second = path(QStringLiteral("thread2.cxf"));
    QVERIFY(fixtures::write(first, fixtures::document({L"A1", L"A2"})));
    QVERIFY(fixtures::write(second, fixtures::document({L"B1", L"B2", L"B3"})));

    // Both threads count into this, so it has to be atomic. The comparison is left to the main
    // thread, since a failing test macro in the lambda would just leave the lambda.
    QAtomicInt mismatches;
    auto reader = [&mismatches](const QString& file, const QStringList& expected) {
        for (int i = 0; i < 50; ++i) {
            const CxfDocumentCopy copy = CxfProcessor::Instance()->LoadCopy(file, false);
            if (!copy.loaded || names(copy) != expected)
                mismatches.ref();
        }
    };
    // QThread::create copies the file name and the list into the thread, so the temporary lists
    // may go at the end of the statement.
    QThread* a = QThread::create(reader, first, QStringList({"A1", "A2"}));
    QThread* b = QThread::create(reader, second, QStringList({"B1", "B2", "B3"}));
    a->start();
    b->start();
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    delete a;
    delete b;
    // A relaxed read is enough, because both threads have ended and been waited for.
    QCOMPARE(mismatches.loadRelaxed(), 0);
}

QTEST_GUILESS_MAIN(tst_CxfProcessor)
#include "tst_CxfProcessor.moc"
