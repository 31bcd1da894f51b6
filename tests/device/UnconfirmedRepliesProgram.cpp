#include "UnconfirmedRepliesSweep.h"

// One program of the device fault sweep (UnconfirmedRepliesSweep): the build
// makes one or more for each group of paths, each running a share of the
// group's rows, so that ctest runs them side by side: UNCONFIRMED_SWEEP_GROUP
// 1 the device page's loads and actions, 2 the characterisations; of those
// rows, share UNCONFIRMED_SWEEP_SHARE (from 0) of UNCONFIRMED_SWEEP_SHARES.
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
    UnconfirmedRepliesSweep m_sweep{UnconfirmedRepliesSweep::Group(UNCONFIRMED_SWEEP_GROUP), UNCONFIRMED_SWEEP_SHARE,
                                    UNCONFIRMED_SWEEP_SHARES};
};

QTEST_MAIN(tst_UnconfirmedReplies)
#include "UnconfirmedRepliesProgram.moc"
