#include "FakeCloudService.h"
#include "KolvaneController.h"
#include "KolvaneDownloader.h"
#include "LogCapture.h"
#include "NetworkLimits.h"
#include "TestCertificates.h"
#include "TestPaletteReader.h"

#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString User = QStringLiteral("operator");
// Its digest holds "+", "/" or "=", which the file query must percent-encode.
const QString Password = QStringLiteral("Secr3t pass");


QByteArray decipheredFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    if (!device.open(QIODevice::ReadOnly))
        return QByteArray();
    return device.readAll();
}

QByteArray plainFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FakeCloudService::Palette palette(const QString& id, const QString& revision, int status = 1,
                                  const QString& variant = QString())
{
    FakeCloudService::Palette p;
    p.id = id;
    p.name = QStringLiteral("Palette ") + id;
    p.revision = revision;
    p.status = status;
    p.document = FakeCloudService::paletteDocument(p.name + variant,
                                                   {QStringLiteral("guid-%1-a").arg(id), QStringLiteral("guid-%1-b").arg(id)});
    return p;
}

// What one refresh reported.
struct Refresh
{
    QStringList errors;
    QList<int> listsLoaded;
    QStringList completes;
};

} // namespace

class tst_KolvaneDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fullRefreshStoresListsAndPalettes();
    void secondRefresh_data();
    void secondRefresh();
    void failuresEndTheRefreshAndKeepFiles_data();
    void failuresEndTheRefreshAndKeepFiles();
    void unreachableServer_data();
    void unreachableServer();
    void deeplyNestedAnswers_data();
    void deeplyNestedAnswers();
    void paletteIdsThatCannotNameFiles();
    void emptyUserNameUsesServiceAccountForLists();
    void abortDuringListRequestStopsTheRest();
    void nonHttpsServerSendsNothing_data();
    void nonHttpsServerSendsNothing();
    void noAccountSendsNothing();

private:
    Refresh refresh();
    void setServer(const QString& address, const QString& user = User, const QString& password = Password);
    QString cache() const { return KolvaneCache::folder(Preferences()); }
    QList<FakeCloudService::Palette> standardPalettes() const
    {
        return {palette(QStringLiteral("P-100"), QStringLiteral("1")),
                palette(QStringLiteral("P-200"), QStringLiteral("3")),
                palette(QStringLiteral("P-300"), QStringLiteral("2"), 0)};
    }
    QStringList secrets() const;

    TestCertificates m_certificates;
    TestCertificates m_otherCertificates;   // an authority nobody trusts
    std::unique_ptr<FakeCloudService> m_service;
    std::unique_ptr<KolvaneController> m_controller;
};

void tst_KolvaneDownloader::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);   // data under ~/.qttest, never the user's own
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(m_certificates.create(&error), qPrintable(error));
    QVERIFY2(m_otherCertificates.create(&error), qPrintable(error));
    TestCertificates::trustOnly({m_certificates.authority()});

    m_service.reset(new FakeCloudService(m_certificates));
    QVERIFY(m_service->start());
    m_service->addAccount(User, Password);
    m_service->addAccount(DeploymentSettings::cloudServiceUser(), DeploymentSettings::cloudServicePassword());
    m_service->setApplicationId(DeploymentSettings::cloudApplicationId());
    QVERIFY(!DeploymentSettings::cloudServiceUser().isEmpty());

    const QString digest = FakeCloudService::digest(Password);
    QVERIFY2(digest.contains(QLatin1Char('+')) || digest.contains(QLatin1Char('/')) || digest.contains(QLatin1Char('=')),
             "the password must give a digest that needs percent-encoding");
    LogCapture::start();
}

void tst_KolvaneDownloader::cleanupTestCase()
{
    LogCapture::stop();
}

void tst_KolvaneDownloader::init()
{
    QDir(KolvaneCache::rootFolder()).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    m_service->clearKnobs();
    m_service->clearRequests();
    m_service->setPalettes(standardPalettes());
    NetworkLimits::reset();
    setServer(m_service->address());
    LogCapture::clear();
    m_controller.reset(new KolvaneController);
    m_controller->setPaletteLoader(readTestPalette);
}

void tst_KolvaneDownloader::cleanup()
{
    m_controller.reset();
    NetworkLimits::reset();
    // No password, digest or query in any log line.
    for (const QString& message : LogCapture::lines()) {
        for (const QString& secret : secrets())
            QVERIFY2(!message.contains(secret), qPrintable(QStringLiteral("log line holds a secret: ") + message));
    }
}

QStringList tst_KolvaneDownloader::secrets() const
{
    QStringList texts;
    for (const QString& password : {Password, DeploymentSettings::cloudServicePassword()}) {
        const QString digest = FakeCloudService::digest(password);
        texts << password << digest << QString::fromLatin1(QUrl::toPercentEncoding(digest));
    }
    texts << QStringLiteral("UserID=") << QStringLiteral("ApplicationID=");
    return texts;
}

void tst_KolvaneDownloader::setServer(const QString& address, const QString& user, const QString& password)
{
    Preferences preferences;
    preferences.SetKolvaneServer(address);
    preferences.m_KolvaneUser = user;
    preferences.m_KolvanePassword = password;
    preferences.Save();
}

Refresh tst_KolvaneDownloader::refresh()
{
    Refresh result;
    KolvaneDownloader downloader;
    connect(&downloader, &KolvaneDownloader::sgError, this, [&](const QString& text) { result.errors << text; });
    connect(&downloader, &KolvaneDownloader::ListLoaded, this, [&](int kind) { result.listsLoaded << kind; });
    connect(&downloader, &KolvaneDownloader::PaletteComplete, this,
            [&](const QString& id) { result.completes << id; });
    downloader.Start();
    m_controller->waitForLoads();
    LogCapture::append(result.errors);   // error texts are checked like log lines
    return result;
}

void tst_KolvaneDownloader::fullRefreshStoresListsAndPalettes()
{
    const Refresh result = refresh();
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    QCOMPARE(result.listsLoaded, (QList<int>{2, 3, 4, 5, 6, 7}));
    QStringList completes = result.completes;
    completes.sort();
    QCOMPARE(completes, (QStringList{QStringLiteral("P-100"), QStringLiteral("P-200")}));

    const QList<HttpRequest> requests = m_service->requests();
    QCOMPARE(requests.size(), 10);
    const QByteArray body = "{\"UserID\":\"operator\",\"Password\":\"" + FakeCloudService::digest(Password).toLatin1()
        + "\",\"ApplicationID\":\"" + DeploymentSettings::cloudApplicationId().toUtf8() + "\"}";
    const QByteArray lists[] = {"/3/BrandOwner/ListXML/", "/3/Substrate/ListXML/", "/3/Finish/ListXML/",
                                "/3/PrintingCondition/ListXML/", "/3/Workflow/ListXML/", "/3/Palette/ListXML/"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(requests[i].method, QByteArray("POST"));
        QCOMPARE(requests[i].path, lists[i]);
        QCOMPARE(requests[i].body, body);
        QCOMPARE(requests[i].headers.value("content-type"), QByteArray("application/json"));
    }
    QByteArray encodedDigest;
    for (const char c : FakeCloudService::digest(Password).toLatin1())
        encodedDigest += (c == '+' ? QByteArray("%2B") : c == '/' ? QByteArray("%2F") : c == '=' ? QByteArray("%3D") : QByteArray(1, c));
    const QByteArray query = "UserID=operator&Password=" + encodedDigest + "&ApplicationID="
        + DeploymentSettings::cloudApplicationId().toUtf8();
    QSet<QByteArray> links, files;
    for (int i = 6; i < requests.size(); ++i) {
        if (requests[i].method == "POST") {
            QCOMPARE(requests[i].body, body);
            links.insert(requests[i].path);
        } else {
            QCOMPARE(requests[i].method, QByteArray("GET"));
            QCOMPARE(requests[i].query, query);
            files.insert(requests[i].path);
        }
    }
    QCOMPARE(links, (QSet<QByteArray>{"/3/Palette/ListCXFZ/P-100", "/3/Palette/ListCXFZ/P-200"}));
    QCOMPARE(files, (QSet<QByteArray>{"/files/P-100.cxfz", "/files/P-200.cxfz"}));

    // Plain filter lists, enciphered palette lists and palettes.
    QVERIFY(plainFile(cache() + QStringLiteral("BrandOwner.xml")).contains("<BrandOwnerOID>brandowner-1<"));
    QVERIFY(plainFile(cache() + QStringLiteral("WorkflowList.xml")).contains("<WorkflowOID>workflow-1<"));
    for (const char* file : {"SubstrateList.xml", "FinishList.xml", "PrintingConditionList.xml"})
        QVERIFY(QFileInfo::exists(cache() + QLatin1String(file)));
    const QByteArray list = decipheredFile(cache() + QStringLiteral("PaletteList.xml"));
    QVERIFY(list.contains("<PaletteOID>P-100</PaletteOID>"));
    QCOMPARE(decipheredFile(cache() + QStringLiteral("PaletteListNew.xml")), list);
    QVERIFY(!plainFile(cache() + QStringLiteral("PaletteList.xml")).contains("PaletteOID"));
    const QList<FakeCloudService::Palette> palettes = standardPalettes();
    QCOMPARE(decipheredFile(cache() + QStringLiteral("Palettes/P-100.cxf")), palettes[0].document);
    QCOMPARE(decipheredFile(cache() + QStringLiteral("Palettes/P-200.cxf")), palettes[1].document);
    QVERIFY(!QFileInfo::exists(cache() + QStringLiteral("Palettes/P-300.cxf")));

    // The completes reached the controller, which finds colours in any case.
    Ombrel::ColorLibraryColor* color = m_controller->ColorLibraryColor(QStringLiteral("GUID-P-200-B"));
    QVERIFY(color);
    QCOMPARE(color->guid(), QStringLiteral("guid-P-200-b"));
    QCOMPARE(color->cloudPaletteId(), QStringLiteral("P-200"));
}

enum SecondChange { Unchanged, RevisionLeadingZero, Removed, StatusZero, DamagedFile };

void tst_KolvaneDownloader::secondRefresh_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("linksRequested");
    QTest::addColumn<QStringList>("filesAfter");

    const QStringList both{QStringLiteral("P-100"), QStringLiteral("P-200")};
    QTest::newRow("unchanged and readable") << int(Unchanged) << QStringList() << both;
    QTest::newRow("revision 07 against 7") << int(RevisionLeadingZero) << QStringList{QStringLiteral("P-100")} << both;
    QTest::newRow("removed") << int(Removed) << QStringList() << QStringList{QStringLiteral("P-100")};
    QTest::newRow("status 1 to 0") << int(StatusZero) << QStringList() << QStringList{QStringLiteral("P-100")};
    QTest::newRow("damaged file") << int(DamagedFile) << QStringList{QStringLiteral("P-200")} << both;
}

void tst_KolvaneDownloader::secondRefresh()
{
    QFETCH(int, change);
    QFETCH(QStringList, linksRequested);
    QFETCH(QStringList, filesAfter);

    QList<FakeCloudService::Palette> palettes{palette(QStringLiteral("P-100"), QStringLiteral("7")),
                                              palette(QStringLiteral("P-200"), QStringLiteral("3"))};
    m_service->setPalettes(palettes);
    QVERIFY(refresh().errors.isEmpty());

    switch (change) {
    case RevisionLeadingZero:
        palettes[0] = palette(QStringLiteral("P-100"), QStringLiteral("07"), 1, QStringLiteral(" new"));
        break;
    case Removed:
        palettes.removeLast();
        break;
    case StatusZero:
        palettes[1].status = 0;
        break;
    case DamagedFile: {
        QFile file(cache() + QStringLiteral("Palettes/P-200.cxf"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write("damage");
        break;
    }
    default:
        break;
    }
    m_service->setPalettes(palettes);
    m_service->clearRequests();
    const Refresh result = refresh();
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));

    QStringList links;
    for (const HttpRequest& request : m_service->requests())
        if (request.path.startsWith("/3/Palette/ListCXFZ/"))
            links << QString::fromLatin1(request.path.mid(20));
    links.sort();
    QCOMPARE(links, linksRequested);
    QStringList files = QDir(cache() + QStringLiteral("Palettes")).entryList(QDir::Files, QDir::Name);
    files.replaceInStrings(QStringLiteral(".cxf"), QString());
    QCOMPARE(files, filesAfter);
    for (const FakeCloudService::Palette& p : palettes)
        if (p.status == 1)
            QCOMPARE(decipheredFile(cache() + KolvaneCache::paletteFileName(p.id)), p.document);
    QCOMPARE(decipheredFile(cache() + QStringLiteral("PaletteList.xml")),
             decipheredFile(cache() + QStringLiteral("PaletteListNew.xml")));
}

void tst_KolvaneDownloader::failuresEndTheRefreshAndKeepFiles_data()
{
    QTest::addColumn<int>("endpoint");
    QTest::addColumn<QString>("knobName");
    QTest::addColumn<QString>("expectedError");   // empty: no error text; "*": any
    QTest::addColumn<bool>("completes");          // P-100 reported complete

    using F = FakeCloudService;
    QTest::newRow("palette list error document") << int(F::PaletteList) << "error document" << QString() << false;
    QTest::newRow("palette list status 500") << int(F::PaletteList) << "status 500" << "status 500" << false;
    QTest::newRow("palette list garbage") << int(F::PaletteList) << "garbage" << "*" << false;
    QTest::newRow("link code 7") << int(F::PaletteLink) << "code 7" << "Invalid identification" << true;
    QTest::newRow("link code 0") << int(F::PaletteLink) << "code 0" << QString() << true;
    QTest::newRow("link code 11") << int(F::PaletteLink) << "code 11" << QString() << true;
    QTest::newRow("link redirect") << int(F::PaletteLink) << "redirect" << "status 302" << false;
    QTest::newRow("link without FileURL") << int(F::PaletteLink) << "no url" << "no file address" << false;
    QTest::newRow("two FileURLs") << int(F::PaletteLink) << "two urls" << QString() << true;
    QTest::newRow("http FileURL") << int(F::PaletteLink) << "http url" << "is refused" << false;
    QTest::newRow("foreign port FileURL") << int(F::PaletteLink) << "foreign port" << "is refused" << false;
    QTest::newRow("foreign host FileURL") << int(F::PaletteLink) << "foreign host" << "is refused" << false;
    QTest::newRow("non-zip body") << int(F::PaletteFile) << "non-zip" << "not a zip archive" << false;
    QTest::newRow("stalled file") << int(F::PaletteFile) << "stall" << "did not answer in time" << false;
    QTest::newRow("oversized file") << int(F::PaletteFile) << "oversized" << "larger than" << false;
    QTest::newRow("file status 404") << int(F::PaletteFile) << "status 404" << "status 404" << false;
}

void tst_KolvaneDownloader::failuresEndTheRefreshAndKeepFiles()
{
    QFETCH(int, endpoint);
    QFETCH(QString, knobName);
    QFETCH(QString, expectedError);
    QFETCH(bool, completes);

    // A first good refresh, then P-100 changes and its download is disturbed.
    QVERIFY(refresh().errors.isEmpty());
    const QByteArray oldList = decipheredFile(cache() + QStringLiteral("PaletteList.xml"));
    const QByteArray oldDocument = decipheredFile(cache() + QStringLiteral("Palettes/P-100.cxf"));
    QVERIFY(!oldDocument.isEmpty());
    QList<FakeCloudService::Palette> palettes = standardPalettes();
    palettes[0] = palette(QStringLiteral("P-100"), QStringLiteral("2"), 1, QStringLiteral(" new"));
    m_service->setPalettes(palettes);

    FakeCloudService other(m_certificates);   // a second server; must see nothing
    QVERIFY(other.start());
    FakeCloudService::Knob knob;
    if (knobName == QLatin1String("error document"))
        knob.errorCode = 7;
    else if (knobName.startsWith(QLatin1String("status ")))
        knob.status = knobName.mid(7).toInt();
    else if (knobName == QLatin1String("garbage"))
        knob.garbage = true;
    else if (knobName.startsWith(QLatin1String("code ")))
        knob.errorCode = knobName.mid(5).toInt();
    else if (knobName == QLatin1String("redirect"))
        knob.redirect = other.address().toLatin1() + "/files/P-100.cxfz";
    else if (knobName == QLatin1String("no url"))
        knob.body = "<Palette><Name>no address</Name></Palette>";
    else if (knobName == QLatin1String("two urls"))
        knob.fileUrls = QStringList{QStringLiteral("%BASE%/files/P-100.cxfz"), other.address() + QStringLiteral("/files/P-100.cxfz")};
    else if (knobName == QLatin1String("http url"))
        knob.fileUrls = QStringList{QStringLiteral("http://127.0.0.1:%1/files/P-100.cxfz").arg(other.requests().size() + 1)};
    else if (knobName == QLatin1String("foreign port"))
        knob.fileUrls = QStringList{other.address() + QStringLiteral("/files/P-100.cxfz")};
    else if (knobName == QLatin1String("foreign host"))
        knob.fileUrls = QStringList{QStringLiteral("https://localhost:%1/files/P-100.cxfz").arg(other.address().section(QLatin1Char(':'), -1))};
    else if (knobName == QLatin1String("non-zip"))
        knob.body = "this body is not a zip archive";
    else if (knobName == QLatin1String("stall")) {
        knob.stall = true;
        NetworkLimits::Values limits;
        limits.transferTimeoutMs = 1500;
        NetworkLimits::set(limits);
    } else if (knobName == QLatin1String("oversized")) {
        NetworkLimits::Values limits;
        limits.archiveBytes = 64;
        NetworkLimits::set(limits);
    }
    m_service->setKnob(FakeCloudService::Endpoint(endpoint), knob);

    const Refresh result = refresh();   // returns: the refresh ended
    if (expectedError.isEmpty()) {
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    } else {
        QVERIFY(!result.errors.isEmpty());
        if (expectedError != QLatin1String("*"))
            QVERIFY2(result.errors.join(QLatin1Char('\n')).contains(expectedError),
                 qPrintable(result.errors.join(QLatin1Char('\n'))));
    }
    QCOMPARE(result.completes.contains(QStringLiteral("P-100")), completes);
    QVERIFY(other.requests().isEmpty());

    const QByteArray document = decipheredFile(cache() + QStringLiteral("Palettes/P-100.cxf"));
    if (knobName == QLatin1String("two urls"))
        QCOMPARE(document, palettes[0].document);
    else
        QCOMPARE(document, oldDocument);   // a failed download keeps the previous file
    if (knobName != QLatin1String("two urls")) {
        // Not every palette arrived: the cached list stays, so P-100 is asked for again.
        QCOMPARE(decipheredFile(cache() + QStringLiteral("PaletteList.xml")), oldList);
    }
    QCOMPARE(decipheredFile(cache() + QStringLiteral("Palettes/P-200.cxf")), standardPalettes()[1].document);
}

void tst_KolvaneDownloader::unreachableServer_data()
{
    QTest::addColumn<QString>("peer");
    QTest::newRow("server down") << "closed port";
    QTest::newRow("untrusted certificate") << "untrusted";
    QTest::newRow("peer that never answers") << "silent";
}

// A service that cannot be reached ends the refresh at the first list, with
// one error, instead of failing each list in turn after its own time-out.
void tst_KolvaneDownloader::unreachableServer()
{
    QFETCH(QString, peer);
    std::unique_ptr<FakeCloudService> server;
    QTcpServer silent;   // accepts connections, never says a word
    int connections = 0;
    if (peer == QLatin1String("untrusted")) {
        server.reset(new FakeCloudService(m_otherCertificates));
        QVERIFY(server->start());
        server->addAccount(User, Password);
        server->setApplicationId(DeploymentSettings::cloudApplicationId());
        setServer(server->address());
    } else if (peer == QLatin1String("silent")) {
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* socket = silent.nextPendingConnection()) {
                ++connections;
                socket->setParent(&silent);
            }
        });
        NetworkLimits::Values limits;
        limits.transferTimeoutMs = 300;
        NetworkLimits::set(limits);
        setServer(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort()));
    } else {
        FakeCloudService gone(m_certificates);
        QVERIFY(gone.start());
        const QString address = gone.address();
        gone.stop();
        setServer(address);
    }

    const Refresh result = refresh();
    QCOMPARE(result.errors.size(), 1);
    if (peer == QLatin1String("silent"))
        QVERIFY2(result.errors.first().contains(QLatin1String("did not answer in time")), qPrintable(result.errors.first()));
    QCOMPARE(result.listsLoaded, (QList<int>{2, 7, 3, 4, 5, 6}));
    QVERIFY(result.completes.isEmpty());
    QVERIFY(!QFileInfo::exists(cache()));
    if (server)
        QVERIFY(server->requests().isEmpty());   // nothing is sent over a refused connection
    if (peer == QLatin1String("silent"))
        QCOMPARE(connections, 1);                // the second list is never asked for
}

void tst_KolvaneDownloader::deeplyNestedAnswers_data()
{
    QTest::addColumn<int>("endpoint");
    QTest::newRow("palette list") << int(FakeCloudService::PaletteList);
    QTest::newRow("palette link") << int(FakeCloudService::PaletteLink);
}

// Answers nested far deeper than a recursive reader survives on a pool
// thread's stack (50,000 levels were enough) are read, and what the nesting
// holds is still found. The reader itself is taken to a million levels in
// tst_KolvaneListReaders; over the network a fifth of that keeps this quick.
void tst_KolvaneDownloader::deeplyNestedAnswers()
{
    QFETCH(int, endpoint);
    const int levels = 200000;
    const QByteArray open = QByteArray("<n>").repeated(levels);
    const QByteArray close = QByteArray("</n>").repeated(levels);
    FakeCloudService::Knob knob;
    if (endpoint == FakeCloudService::PaletteList) {
        m_service->setPalettes({palette(QStringLiteral("P-100"), QStringLiteral("1"))});
        knob.body = "<?xml version=\"1.0\"?><Response>" + open
            + "<DbObject><Palette><PaletteOID>P-100</PaletteOID><Name>Palette P-100</Name>"
              "<LibraryRevisionNumber>1</LibraryRevisionNumber><Status>1</Status></Palette></DbObject>"
            + close + "</Response>";
    } else {
        knob.body = "<?xml version=\"1.0\"?><Response><Palette>" + open + "<FileURL>"
            + m_service->address().toUtf8() + "/files/P-100.cxfz</FileURL>" + close + "</Palette></Response>";
    }
    m_service->setKnob(FakeCloudService::Endpoint(endpoint), knob);

    const Refresh result = refresh();
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    QVERIFY(result.completes.contains(QStringLiteral("P-100")));
    QCOMPARE(decipheredFile(cache() + QStringLiteral("Palettes/P-100.cxf")), standardPalettes()[0].document);
}

void tst_KolvaneDownloader::paletteIdsThatCannotNameFiles()
{
    m_service->setPalettes({palette(QStringLiteral("../evil"), QStringLiteral("1")),
                            palette(QStringLiteral("a/b"), QStringLiteral("1")),
                            palette(QString(), QStringLiteral("1")),
                            palette(QStringLiteral("P-100"), QStringLiteral("1"))});
    const Refresh result = refresh();
    QCOMPARE(result.completes, QStringList{QStringLiteral("P-100")});
    QStringList paths;
    for (const HttpRequest& request : m_service->requests())
        paths << QString::fromLatin1(request.path);
    QCOMPARE(paths.filter(QStringLiteral("ListCXFZ")), QStringList{QStringLiteral("/3/Palette/ListCXFZ/P-100")});

    // Everything written lies in the cache folder.
    const QString dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDirIterator it(dataRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/QtProject")) || path.endsWith(QLatin1String(".conf")))
            continue;
        QVERIFY2(path.startsWith(cache()), qPrintable(path));
    }
    QStringList files = QDir(cache() + QStringLiteral("Palettes")).entryList(QDir::Files);
    QCOMPARE(files, QStringList{QStringLiteral("P-100.cxf")});
}

void tst_KolvaneDownloader::emptyUserNameUsesServiceAccountForLists()
{
    setServer(m_service->address(), QString(), QString());
    m_service->addAccount(QString(), QString());
    m_service->setPalettes({palette(QStringLiteral("P-100"), QStringLiteral("1"))});
    const Refresh result = refresh();
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));

    const QByteArray app = DeploymentSettings::cloudApplicationId().toUtf8();
    const QByteArray serviceBody = "{\"UserID\":\"" + DeploymentSettings::cloudServiceUser().toUtf8()
        + "\",\"Password\":\"" + FakeCloudService::digest(DeploymentSettings::cloudServicePassword()).toLatin1()
        + "\",\"ApplicationID\":\"" + app + "\"}";
    const QByteArray emptyDigest = FakeCloudService::digest(QString()).toLatin1();
    const QByteArray userBody = "{\"UserID\":\"\",\"Password\":\"" + emptyDigest + "\",\"ApplicationID\":\"" + app + "\"}";
    const QList<HttpRequest> requests = m_service->requests();
    QCOMPARE(requests.size(), 8);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(requests[i].body, serviceBody);
    QCOMPARE(requests[6].body, userBody);
    QCOMPARE(requests[7].query, "UserID=&Password=" + QUrl::toPercentEncoding(QString::fromLatin1(emptyDigest)) + "&ApplicationID=" + app);
    QVERIFY(QFileInfo::exists(KolvaneCache::folder(m_service->address().mid(8), QString()) + QStringLiteral("Palettes/P-100.cxf")));
}

void tst_KolvaneDownloader::abortDuringListRequestStopsTheRest()
{
    FakeCloudService::Knob stall;
    stall.stall = true;
    m_service->setKnob(FakeCloudService::SubstrateList, stall);

    Refresh result;
    KolvaneDownloader downloader;
    connect(&downloader, &KolvaneDownloader::sgError, this, [&](const QString& text) { result.errors << text; });
    connect(&downloader, &KolvaneDownloader::ListLoaded, this, [&](int kind) {
        result.listsLoaded << kind;
        if (kind == KolvaneDownloader::E_BRAND_OWNER_LIST)
            QTimer::singleShot(0, &downloader, &KolvaneDownloader::abort);
    });
    downloader.Start();

    QCOMPARE(result.errors.size(), 1);
    QCOMPARE(result.listsLoaded, (QList<int>{2, 2, 7, 3, 4, 5, 6}));
    for (const HttpRequest& request : m_service->requests())
        QVERIFY2(request.path == "/3/BrandOwner/ListXML/" || request.path == "/3/Substrate/ListXML/", request.path.constData());
}

void tst_KolvaneDownloader::nonHttpsServerSendsNothing_data()
{
    // "%PORT%": the port of a running service that must not be reached.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("named");
    QTest::newRow("http") << "http://127.0.0.1:%PORT%" << "http://127.0.0.1:%PORT%";
    // Stored by earlier releases, which took any text.
    QTest::newRow("blank in the host") << "bad host.example" << "https://bad host.example";
    QTest::newRow("no host") << "https:///path" << "https:///path";
    // The user information never shows.
    QTest::newRow("http with user information") << "http://user:secret@127.0.0.1:%PORT%"
                                                << "http://127.0.0.1:%PORT%";
}

void tst_KolvaneDownloader::nonHttpsServerSendsNothing()
{
    QFETCH(QString, stored);
    QFETCH(QString, named);
    FakeCloudService plain(m_certificates);
    QVERIFY(plain.start());
    const QString port = plain.address().section(QLatin1Char(':'), -1);
    QSettings().setValue(QStringLiteral("Kolvane/KV Server"), QString(stored).replace(QLatin1String("%PORT%"), port));
    const Refresh result = refresh();
    QCOMPARE(result.errors,
             QStringList{QStringLiteral("The Kolvane server address \"%1\" is not an https address.")
                             .arg(QString(named).replace(QLatin1String("%PORT%"), port))});
    QVERIFY(plain.requests().isEmpty());
    QVERIFY(!QFileInfo::exists(cache()));
}

void tst_KolvaneDownloader::noAccountSendsNothing()
{
    // A deployment without the service account, and no user account.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deployment.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        for (const char* key : {"Cipher/PasswordStoreKey", "Cipher/PaletteCacheKey", "Cloud/ApplicationId"})
            ini.setValue(QLatin1String(key), DeploymentSettings::text(QLatin1String(key)));
    }
    setServer(m_service->address(), QString(), QString());
    qputenv("OMBREL_DEPLOYMENT_FILE", path.toLocal8Bit());
    const Refresh result = refresh();
    qunsetenv("OMBREL_DEPLOYMENT_FILE");
    QCOMPARE(result.errors.size(), 1);
    QVERIFY(m_service->requests().isEmpty());
}

QTEST_GUILESS_MAIN(tst_KolvaneDownloader)
#include "tst_KolvaneDownloader.moc"
