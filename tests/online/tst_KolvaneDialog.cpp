#include "DeploymentSettings.h"
#include "FakeCloudService.h"
#include "KolvaneCache.h"
#include "KolvaneDialog.h"
#include "LogCapture.h"
#include "NetworkLimits.h"
#include "Preferences.h"
#include "Prompt.h"
#include "ProxyReaderRunnable.h"
#include "ScriptedPromptAnswerer.h"
#include "TestCertificates.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {

const QString User = QStringLiteral("operator");
const QString Password = QStringLiteral("Secr3t pass");
const QString ColouredMark = QStringLiteral(":Images/Images/Kolvane logo-tiny-30px.png");
const QString GreyMark = QStringLiteral(":Images/Images/Kolvane logo-BW.png");

// How many brand-owner lists the service had been asked for when each refresh ended.
QMutex g_endsMutex;
QList<int> g_brandOwnerRequestsAtRefreshEnd;

int brandOwnerRequests(const FakeCloudService& service)
{
    int count = 0;
    for (const HttpRequest& request : service.requests())
        count += request.path == "/3/BrandOwner/ListXML/";
    return count;
}

FakeCloudService::Palette palette(const QString& id, const QString& name, const QString& brandOwner)
{
    FakeCloudService::Palette p;
    p.id = id;
    p.name = name;
    p.revision = QStringLiteral("1");
    p.brandOwner = brandOwner;
    p.document = FakeCloudService::paletteDocument(name, {QStringLiteral("guid-") + id});
    return p;
}

bool sameImage(const QIcon& icon, const QString& path)
{
    return !icon.isNull() && icon.pixmap(30, 30).toImage() == QIcon(path).pixmap(30, 30).toImage();
}

// Answers as scripted and notes the window each message box opens over.
struct ParentNotingAnswerer : ScriptedPromptAnswerer
{
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    void boxParent(QWidget* parent) override { parents << parent; }
    QList<QWidget*> parents;
};

} // namespace

// The cloud palette picker against the fake cloud service, offscreen, with its
// boxes and the proxy credentials answered through the prompt seam.
class tst_KolvaneDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void proxyLookup_data();
    void proxyLookup();
    void proxyCredentials_data();
    void proxyCredentials();
    void initializeFillsFiltersAndList();
    void filtersWaitForAllListsAndRefillResets();
    void subscribeReturnsTheChosenPalettes();
    void paletteIdThatCannotNameAFileIsNeverLookedUp();
    void clearCacheDuringASlowRefresh();
    void pickerDeletedWhileItsTaskWaits();
    void serverDownShowsOneBox();
    void noServiceConfigured();

private:
    void setServer(const QString& address);
    // Runs Initialize and waits until the refresh has ended and been reported.
    void initializeAndWait(KolvaneDialog& picker);
    QStringList listedNames(KolvaneDialog& picker) const;
    QListWidget* list(KolvaneDialog& picker) const
    {
        return picker.findChild<QListWidget*>(QStringLiteral("PaletteListWidget"));
    }
    QComboBox* combo(KolvaneDialog& picker, const char* name) const
    {
        return picker.findChild<QComboBox*>(QLatin1String(name));
    }

    TestCertificates m_certificates;
    std::unique_ptr<FakeCloudService> m_service;
    ParentNotingAnswerer m_answers;
};

void tst_KolvaneDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(m_certificates.create(&error), qPrintable(error));
    TestCertificates::trustOnly({m_certificates.authority()});
    m_service.reset(new FakeCloudService(m_certificates));
    QVERIFY(m_service->start());
    m_service->addAccount(User, Password);
    m_service->setApplicationId(DeploymentSettings::cloudApplicationId());
    LogCapture::start();
    FakeCloudService* service = m_service.get();
    LogCapture::setObserver([service](const QString& line) {
        if (line == QLatin1String("Kolvane refresh ended")) {
            QMutexLocker lock(&g_endsMutex);
            g_brandOwnerRequestsAtRefreshEnd << brandOwnerRequests(*service);
        }
    });
}

void tst_KolvaneDialog::cleanupTestCase()
{
    LogCapture::stop();
}

void tst_KolvaneDialog::init()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    m_service->clearKnobs();
    m_service->clearRequests();
    m_service->setPalettes({palette(QStringLiteral("P-3"), QStringLiteral("Alpha"), QStringLiteral("brandowner-1")),
                            palette(QStringLiteral("P-1"), QStringLiteral("Gamma"), QString()),
                            palette(QStringLiteral("P-2"), QStringLiteral("Beta"), QStringLiteral("brandowner-1"))});
    NetworkLimits::reset();
    setServer(m_service->address());
    m_answers = ParentNotingAnswerer();
    Prompt::setAnswerer(&m_answers);
    LogCapture::clear();
    QMutexLocker lock(&g_endsMutex);
    g_brandOwnerRequestsAtRefreshEnd.clear();
}

void tst_KolvaneDialog::cleanup()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    Prompt::setAnswerer(nullptr);
    qunsetenv("https_proxy");
    // The proxy password and the account's secrets never reach a log line or a box.
    const QStringList shown = LogCapture::lines() + m_answers.prompts();
    for (const QString& line : shown) {
        for (const QString& secret : {Password, FakeCloudService::digest(Password), QStringLiteral("pr0xy-secret")})
            QVERIFY2(!line.contains(secret), qPrintable(QStringLiteral("secret shown: ") + line));
    }
}

void tst_KolvaneDialog::setServer(const QString& address)
{
    Preferences preferences;
    preferences.SetKolvaneServer(address);
    preferences.m_KolvaneUser = User;
    preferences.m_KolvanePassword = Password;
    preferences.Save();
}

void tst_KolvaneDialog::initializeAndWait(KolvaneDialog& picker)
{
    QSignalSpy ended(&picker, &KolvaneDialog::sgRefreshEnded);
    picker.Initialize();
    QVERIFY(ended.wait(60000));
}

QStringList tst_KolvaneDialog::listedNames(KolvaneDialog& picker) const
{
    QStringList names;
    for (int row = 0; row < list(picker)->count(); ++row)
        names << list(picker)->item(row)->text();
    return names;
}

void tst_KolvaneDialog::proxyLookup_data()
{
    QTest::addColumn<QByteArray>("httpsProxy");
    QTest::addColumn<QString>("expectedHost");
    QTest::addColumn<int>("expectedPort");
    QTest::newRow("no proxy variables") << QByteArray() << QString() << 0;
    QTest::newRow("https_proxy on loopback") << QByteArray("http://127.0.0.1:3128") << QStringLiteral("127.0.0.1")
                                             << 3128;
}

void tst_KolvaneDialog::proxyLookup()
{
    QFETCH(QByteArray, httpsProxy);
    QFETCH(QString, expectedHost);
    QFETCH(int, expectedPort);
    if (!httpsProxy.isEmpty())
        qputenv("https_proxy", httpsProxy);
    auto* lookup = new ProxyReaderRunnable;
    std::unique_ptr<QNetworkProxy> found;
    QSignalSpy answered(lookup, &ProxyReaderRunnable::sgGotProxy);
    connect(lookup, &ProxyReaderRunnable::sgGotProxy, this, [&](QNetworkProxy* proxy) { found.reset(proxy); },
            Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(lookup, 0);
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() == 1 && (found || expectedHost.isEmpty()), 30000);
    QCoreApplication::processEvents();
    if (expectedHost.isEmpty()) {
        QVERIFY(!found);
    } else {
        QVERIFY(found);
        QCOMPARE(found->hostName(), expectedHost);
        QCOMPARE(int(found->port()), expectedPort);
    }
}

void tst_KolvaneDialog::proxyCredentials_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expectedUser");
    QTest::addColumn<QString>("expectedPassword");
    QTest::newRow("OK sets user and password") << QStringLiteral("Ok|proxyuser|pr0xy-secret")
                                               << QStringLiteral("proxyuser") << QStringLiteral("pr0xy-secret");
    QTest::newRow("Cancel keeps the proxy bare") << QStringLiteral("Cancel") << QString() << QString();
}

void tst_KolvaneDialog::proxyCredentials()
{
    QFETCH(QString, answer);
    QFETCH(QString, expectedUser);
    QFETCH(QString, expectedPassword);
    // A proxy on loopback that nobody serves: the refresh fails through it.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("https_proxy", QByteArray("http://127.0.0.1:") + QByteArray::number(port));
    m_answers.append(answer);

    KolvaneDialog picker;
    initializeAndWait(picker);
    QVERIFY(picker.Proxy());
    QCOMPARE(picker.Proxy()->user(), expectedUser);
    QCOMPARE(picker.Proxy()->password(), expectedPassword);
    // The dialog was asked first; the download then started (through the
    // dead proxy: nothing reached the service, and one box says why).
    const QStringList prompts = m_answers.prompts();
    QVERIFY(prompts.size() >= 2);
    QVERIFY2(prompts.first().startsWith(QLatin1String("Proxy Settings")), qPrintable(prompts.first()));
    QVERIFY2(prompts.at(1).startsWith(QLatin1String("Kolvane Error")), qPrintable(prompts.at(1)));
    QVERIFY(m_service->requests().isEmpty());
}

void tst_KolvaneDialog::initializeFillsFiltersAndList()
{
    KolvaneDialog picker;
    QVERIFY(!picker.findChild<QPushButton*>(QStringLiteral("subscribeButton"))->isEnabled());
    initializeAndWait(picker);
    QVERIFY2(m_answers.prompts().isEmpty(), qPrintable(m_answers.prompts().join(QLatin1Char('\n'))));
    QVERIFY(!picker.Proxy());

    const struct { const char* combo; const char* oid; const char* name; } filters[] = {
        {"brandOwnerComboBox", "brandowner-1", "BrandOwner one"},
        {"substrateComboBox", "substrate-1", "Substrate one"},
        {"finishComboBox", "finish-1", "Finish one"},
        {"printingProcessComboBox", "printingcondition-1", "PrintingCondition one"},
        {"workflowComboBox", "workflow-1", "Workflow one"},
    };
    for (const auto& filter : filters) {
        QComboBox* box = combo(picker, filter.combo);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("All"));
        QVERIFY(box->itemData(0).toString().isEmpty());
        QCOMPARE(box->itemText(1), QLatin1String(filter.name));
        QCOMPARE(box->itemData(1).toString(), QLatin1String(filter.oid));
        QCOMPARE(box->currentIndex(), 0);
    }
    QCOMPARE(listedNames(picker), (QStringList{"Alpha", "Beta", "Gamma"}));
    for (int row = 0; row < list(picker)->count(); ++row) {
        QListWidgetItem* item = list(picker)->item(row);
        QVERIFY2(sameImage(item->icon(), ColouredMark), qPrintable(item->text()));
        QCOMPARE(item->toolTip(), QStringLiteral("Kolvane") + QChar(0x2122));
    }
}

void tst_KolvaneDialog::filtersWaitForAllListsAndRefillResets()
{
    {
        KolvaneDialog filled;
        initializeAndWait(filled);   // fills the cache
    }
    // A fresh picker whose own refresh hangs at its first list, fed the lists
    // from the cache one by one.
    FakeCloudService::Knob stall;
    stall.stall = true;
    m_service->setKnob(FakeCloudService::BrandOwnerList, stall);
    KolvaneDialog fresh;
    fresh.Initialize();

    fresh.LoadComboBox(7);
    QCOMPARE(listedNames(fresh), (QStringList{"Alpha", "Beta", "Gamma"}));   // sorted by name
    fresh.LoadComboBox(2);
    QComboBox* brand = combo(fresh, "brandOwnerComboBox");
    brand->setCurrentIndex(1);
    for (int kind = 3; kind <= 5; ++kind)
        fresh.LoadComboBox(kind);
    // No rebuild before all six lists exist.
    QCOMPARE(listedNames(fresh), (QStringList{"Alpha", "Beta", "Gamma"}));
    fresh.LoadComboBox(6);
    QCOMPARE(listedNames(fresh), (QStringList{"Alpha", "Beta"}));
    brand->setCurrentIndex(0);
    QCOMPARE(listedNames(fresh), (QStringList{"Alpha", "Beta", "Gamma"}));
    brand->setCurrentIndex(1);
    QCOMPARE(listedNames(fresh), (QStringList{"Alpha", "Beta"}));
    fresh.LoadComboBox(7);   // a new palette list is shown with the filters of the moment
    QCOMPARE(listedNames(fresh), (QStringList{"Alpha", "Beta"}));
    // Refilling a filter list resets it to "All" and shows every palette again.
    fresh.LoadComboBox(2);
    QCOMPARE(brand->currentIndex(), 0);
    QCOMPARE(listedNames(fresh), (QStringList{"Alpha", "Beta", "Gamma"}));
    fresh.LoadComboBox(99);   // an unknown kind does nothing
    QCOMPARE(listedNames(fresh).size(), 3);
}

void tst_KolvaneDialog::subscribeReturnsTheChosenPalettes()
{
    KolvaneDialog picker;
    initializeAndWait(picker);
    QPushButton* subscribe = picker.findChild<QPushButton*>(QStringLiteral("subscribeButton"));
    QListWidget* palettes = list(picker);
    QVERIFY(!subscribe->isEnabled());
    palettes->item(0)->setSelected(true);   // Alpha
    palettes->item(2)->setSelected(true);   // Gamma
    QVERIFY(subscribe->isEnabled());

    // An item whose id is no longer in the palette list is left out.
    auto* gone = new QListWidgetItem(QStringLiteral("Gone"));
    gone->setData(Qt::UserRole + 1, QStringLiteral("P-9"));
    palettes->addItem(gone);
    gone->setSelected(true);

    QVector<PaletteList::PaletteCondition> chosen;
    picker.GetSelectedPaletteConditions(chosen);
    QStringList records;
    for (const PaletteList::PaletteCondition& record : qAsConst(chosen))
        records << record.PaletteOID + QLatin1Char('=') + record.Name + QLatin1Char('|') + record.BrandOwnerOID;
    records.sort();
    QCOMPARE(records, (QStringList{"P-1=Gamma|", "P-3=Alpha|"}));

    palettes->clearSelection();
    QVERIFY(!subscribe->isEnabled());
    // Subscribe accepts, Close rejects.
    palettes->item(1)->setSelected(true);
    QSignalSpy accepted(&picker, &QDialog::accepted);
    subscribe->click();
    QCOMPARE(accepted.count(), 1);
}

void tst_KolvaneDialog::paletteIdThatCannotNameAFileIsNeverLookedUp()
{
    m_service->setPalettes({palette(QStringLiteral("../outside"), QStringLiteral("Zeta"), QString())});
    KolvaneDialog picker;
    initializeAndWait(picker);
    // A file where the id would lead outside the palette folder.
    QFile planted(KolvaneCache::folder(Preferences()) + QStringLiteral("outside.cxf"));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    picker.LoadComboBox(7);
    picker.UpdatePaletteListWidget(QStringLiteral("../outside"));
    QCOMPARE(listedNames(picker), QStringList{"Zeta"});
    QVERIFY(sameImage(list(picker)->item(0)->icon(), GreyMark));
    QVERIFY(list(picker)->item(0)->toolTip().isEmpty());
}

void tst_KolvaneDialog::clearCacheDuringASlowRefresh()
{
    FakeCloudService::Knob stall;
    stall.stall = true;
    m_service->setKnob(FakeCloudService::PaletteFile, stall);

    KolvaneDialog picker;
    QSignalSpy ended(&picker, &KolvaneDialog::sgRefreshEnded);
    picker.Initialize();
    const auto fileRequests = [this] {
        int count = 0;
        for (const HttpRequest& request : m_service->requests())
            count += request.path.startsWith("/files/");
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(fileRequests() == 3 && list(picker)->count() == 3, 30000);
    for (int row = 0; row < 3; ++row)
        QVERIFY(sameImage(list(picker)->item(row)->icon(), GreyMark));

    // Clear Cache while the first refresh waits on the stalled files, with the
    // service still stalling: the second refresh lists, then waits too.
    QPushButton* clear = picker.findChild<QPushButton*>(QStringLiteral("clearCacheButton"));
    clear->click();
    QVERIFY(list(picker)->count() == 0);
    QTRY_VERIFY_WITH_TIMEOUT(fileRequests() == 6 && list(picker)->count() == 3, 30000);
    {
        QMutexLocker lock(&g_endsMutex);
        // The first refresh had ended before the second sent anything.
        QCOMPARE(g_brandOwnerRequestsAtRefreshEnd, QList<int>{1});
    }
    for (int row = 0; row < 3; ++row)
        QVERIFY(sameImage(list(picker)->item(row)->icon(), GreyMark));

    // Once the service answers, a further Clear Cache rebuilds the whole cache
    // and every mark turns coloured as its palette arrives.
    m_service->clearKnobs();
    clear->click();
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.count(), 1);   // only the last task's end is reported
    {
        QMutexLocker lock(&g_endsMutex);
        QCOMPARE(g_brandOwnerRequestsAtRefreshEnd, (QList<int>{1, 2, 3}));
    }
    QCOMPARE(listedNames(picker), (QStringList{"Alpha", "Beta", "Gamma"}));
    for (int row = 0; row < 3; ++row)
        QVERIFY(sameImage(list(picker)->item(row)->icon(), ColouredMark));
    for (const QString& id : {QStringLiteral("P-1"), QStringLiteral("P-2"), QStringLiteral("P-3")})
        QVERIFY(QFileInfo::exists(KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(id)));
    // Stopped refreshes are not failures: no box.
    QVERIFY2(m_answers.prompts().isEmpty(), qPrintable(m_answers.prompts().join(QLatin1Char('\n'))));
}

void tst_KolvaneDialog::pickerDeletedWhileItsTaskWaits()
{
    FakeCloudService::Knob stall;
    stall.stall = true;
    m_service->setKnob(FakeCloudService::SubstrateList, stall);
    auto* picker = new KolvaneDialog;
    picker->Initialize();
    QTRY_VERIFY_WITH_TIMEOUT(m_service->requests().size() == 2, 30000);   // the substrate list hangs
    delete picker;
    // The task ends without touching the picker; its reports are dropped.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QMutexLocker lock(&g_endsMutex);
    QCOMPARE(g_brandOwnerRequestsAtRefreshEnd.size(), 1);

    // Deleted before its proxy answer and task arrive: nothing runs on it either.
    lock.unlock();
    picker = new KolvaneDialog;
    picker->Initialize();
    delete picker;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void tst_KolvaneDialog::serverDownShowsOneBox()
{
    FakeCloudService gone(m_certificates);
    QVERIFY(gone.start());
    const QString address = gone.address();
    gone.stop();
    setServer(address);
    m_answers.append(QStringLiteral("Ok"));

    // The main window's picker, never shown: the box still comes, centred
    // over the main window.
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KolvaneDialog picker(&window);
    initializeAndWait(picker);
    QCOMPARE(m_answers.prompts().size(), 1);
    QVERIFY2(m_answers.prompts().first().startsWith(QLatin1String("Kolvane Error | ")),
             qPrintable(m_answers.prompts().first()));
    QCOMPARE(m_answers.parents, QList<QWidget*>{&window});
    // An empty cache: only "All" in the filters and no palette.
    QCOMPARE(combo(picker, "brandOwnerComboBox")->count(), 1);
    QCOMPARE(list(picker)->count(), 0);
}

void tst_KolvaneDialog::noServiceConfigured()
{
    Preferences preferences;
    preferences.m_KolvaneServer.clear();
    preferences.Save();
    QVERIFY(Preferences().m_KolvaneServer.isEmpty());   // the deployment names none either

    KolvaneDialog picker;
    QSignalSpy ended(&picker, &KolvaneDialog::sgRefreshEnded);
    picker.Initialize();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(m_service->requests().isEmpty());
    QVERIFY(m_answers.prompts().isEmpty());
    QCOMPARE(ended.count(), 0);
    QVERIFY(!picker.findChild<QLabel*>(QStringLiteral("serviceStateLabel"))->isHidden());
    QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("serviceStateLabel"))->text(),
             QStringLiteral("No cloud service is configured."));
}

QTEST_MAIN(tst_KolvaneDialog)
#include "tst_KolvaneDialog.moc"
