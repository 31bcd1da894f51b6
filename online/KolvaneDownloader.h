#pragma once

#include "Preferences.h"

#include <QAtomicInt>
#include <QAuthenticator>
#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkProxy;

// Client of the Kolvane cloud colour-library service. One refresh (Start) posts
// the five filter lists and the user's palette list, one after another, stores
// each answer in the on-disk cache (KolvaneCache), compares the new palette list
// with the cached one and fetches the zipped CxF3 file of every new, changed or
// unreadable palette, storing it enciphered as "Palettes/<id>.cxf".
//
// Lives and works on the thread that constructs it. Requests go only to the
// https server of the settings; a palette's file address is followed only when
// it is https on that server's host and port, since its query carries the
// credentials. Error texts and log lines never hold a query, user info, the
// password or its digest.
class KolvaneDownloader : public QObject
{
    Q_OBJECT

public:
    enum ERequestContentType {
        E_BRAND_OWNER_LIST = 2,
        E_SUBSTRATE_LIST = 3,
        E_FINISH_LIST = 4,
        E_PRINTING_CONDITION_LIST = 5,
        E_WORKFLOW_LIST = 6,
        E_PALETTE_LIST = 7,
        E_PALETTE_LINK = 8,
        E_PALETTE_FILE = 9
    };

    // One entry of a palette list.
    struct PaletteInfo
    {
        QString PaletteOID;
        QString Name;
        QString LibraryRevisionNumber;
    };

    // The proxy may be null; it is copied, not owned.
    explicit KolvaneDownloader(QNetworkProxy* proxy = nullptr);
    ~KolvaneDownloader() override;

    // The cache folder of the settings' server and user, ending in "/".
    static QString storageLocation(const Preferences& preferences);

public slots:
    // Runs one refresh and returns when it is over; waits first while another
    // refresh of the same cache folder runs.
    void Start();
    // Stops the refresh: no further request; pending ones are aborted.
    void abort();
    // The answer dispatch, connected to the network manager.
    void finished(QNetworkReply* reply);
    void error(QNetworkReply::NetworkError code);
    void sslErrors(const QList<QSslError>& errors);
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

signals:
    void ListLoaded(int kind);
    void PaletteComplete(QString paletteId);
    void sgUpdateFinished();
    void sgError(QString text);

private:
    struct Credentials
    {
        QString user;
        QString digest;
    };

    void _StartPostRequest(ERequestContentType kind, const QString& address, const QString& fileName);
    QNetworkReply* _StartSynchronousPostRequest(ERequestContentType kind, const QString& address,
                                                const QString& fileName);
    void _StartGetRequest(ERequestContentType kind, const QString& address, const QString& fileName);
    static QByteArray _Canonicalize(const QString& text);
    void _ProcessErrorCode(int code);
    void _FinishUp();

    void _processList(QNetworkReply* reply);
    bool _processFile(QNetworkReply* reply, bool encipher);
    bool _DidGetPaletteInfo(QMap<QString, PaletteInfo>& palettes, QIODevice* device,
                            bool* unusable = nullptr);
    void _processPaletteList(QIODevice* newList);
    bool _IsValidPalette(const QString& paletteId);
    void _processLink(QNetworkReply* reply);
    void _paletteComplete(const QString& paletteId);

    // A palette whose link or file request failed: counts as finished, is not complete.
    void _paletteFailed(const QString& paletteId);
    // "PaletteList.xml" takes the new list once every requested palette arrived.
    void _TakeNewListWhenDone();
    void _EmitAllListsLoaded();
    bool _AcceptedFileAddress(const QUrl& address) const;
    QNetworkRequest _Request(ERequestContentType kind, const QUrl& address, const QString& fileName,
                             bool asynchronous) const;
    QByteArray _Body(const Credentials& credentials) const;
    // Aborts the reply once its size passes `cap`, and keeps it in _PendingReplies.
    void _Track(QNetworkReply* reply, qint64 cap);
    QString _ErrorText(QNetworkReply* reply) const;
    QString _CacheFolder() const;
    static QString _PaletteIdOfFile(const QString& fileName);
    static QString _Digest(const QString& password);

    QNetworkAccessManager* _NetworkManager;
    QList<QNetworkReply*> _PendingReplies;
    QAtomicInt _OutstandingPalettes;
    Preferences _Preferences;
    QMutex _Mutex;
    bool _IsActive = true;
    QEventLoop _EventLoop;

    QUrl _Server;                       // the server setting, parsed
    bool _NewListWaiting = false;       // "PaletteListNew.xml" not yet taken
    bool _AllPalettesArrived = true;    // every requested palette file written
};
