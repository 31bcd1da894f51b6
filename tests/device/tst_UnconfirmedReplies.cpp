#include "UnconfirmedRepliesSweep.h"

// The fault sweep (UnconfirmedRepliesSweep) of the device page's loads and
// its actions: the refresh, the Maintenance tab, the UV scan ratio restore at
// connection, backup and restore, the regional settings and the security
// password, the internal firmware restore, the factory settings and the
// sample deletion. The characterisations are swept by
// tst_UnconfirmedCharacterisations.
class tst_UnconfirmedReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_sweep.initTestCase(); }
    void cleanup() { m_sweep.cleanup(); }
    void cleanupTestCase() { m_sweep.cleanupTestCase(); }

    void everyCommandConfirmed_data() { m_sweep.addRows(); }
    void everyCommandConfirmed() { m_sweep.checkRow(); }

private:
    UnconfirmedRepliesSweep m_sweep{UnconfirmedRepliesSweep::pagePaths()};
};

QTEST_MAIN(tst_UnconfirmedReplies)
#include "tst_UnconfirmedReplies.moc"
