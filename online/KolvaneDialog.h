#pragma once

#include "KolvaneDownloadRunnable.h"
#include "PaletteList.h"

#include <QDialog>
#include <QSet>
#include <QVector>

#include <memory>

class KolvaneList;
class QComboBox;
class QListWidgetItem;
class QNetworkProxy;
class Ui_KolvaneDialog;

// The cloud palette picker: lists the palettes of the user's cached palette
// list, narrowed by five filters (brand owner, substrate, finish, printing
// process, workflow), marks each by whether its file is in the cache, and
// hands the chosen ones on. It also starts and shows the background refresh
// of the cache: Initialize() looks up the system proxy, asks for its
// credentials when there is one, and starts a download task whose lists,
// completed palettes and errors come back here, shown or not.
//
// Refreshes never overlap: Clear Cache and the destructor ask the running task
// to stop, and a new task waits for the cache folder until the old one has
// left it, without blocking this thread.
class KolvaneDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KolvaneDialog(QWidget* parent = nullptr);
    ~KolvaneDialog() override;

    // Starts the proxy lookup and, through it, the refresh. With no cloud
    // service configured nothing is requested and the window says so.
    void Initialize();
    // Appends one record per selected palette still in the palette list.
    void GetSelectedPaletteConditions(QVector<PaletteList::PaletteCondition>& conditions);

    // The proxy the refresh goes through, with the credentials entered; null without one.
    const QNetworkProxy* Proxy() const { return _Proxy; }

public slots:
    void LoadComboBox(int kind);
    void comboBoxChanged(int index);
    // One "Kolvane Error" box per distinct text of a refresh.
    void ErrorMessageBox(QString text);
    void UpdatePaletteListWidget(QString paletteId);
    void KolvaneDownloadRunnableDestroyed(QObject* task);

signals:
    // The task last started has ended and every report of it has arrived.
    void sgRefreshEnded();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_PaletteListWidget_itemSelectionChanged();
    void on_clearCacheButton_clicked();
    void _receivedProxy(QNetworkProxy* proxy);

private:
    void _FillComboBox(QComboBox* combo, KolvaneList* list);
    void _UpdatePaletteListWidget(PaletteList* list);
    void _UpdateSinglePaletteInListWidget(QString paletteId);
    void _RebuildPaletteList();
    // Stops the running task, then starts a new one (clearing the cache first when asked).
    void _StartDownload(bool clearCacheFirst);
    // The mark and tooltip of a palette by whether its file is in the cache folder.
    static void _ApplyCacheMark(QListWidgetItem* item, const QString& paletteId, const QString& cacheFolder);
    bool _ServiceConfigured() const;

    KolvaneList* _BrandOwnerList = nullptr;
    PaletteList* _PaletteList = nullptr;
    KolvaneList* _SubstrateList = nullptr;
    KolvaneList* _FinishList = nullptr;
    KolvaneList* _PrintingConditionList = nullptr;
    KolvaneList* _WorkflowList = nullptr;
    KolvaneDownloadRunnable* _DownloadRunnable = nullptr;   // compared only, never used
    QNetworkProxy* _Proxy = nullptr;
    Ui_KolvaneDialog* ui;

    std::shared_ptr<KolvaneDownloadRunnable::Control> _DownloadControl;
    QSet<QString> _ShownErrors;
};
