#include "UnconfirmedRepliesSweep.h"

// The fault sweep (UnconfirmedRepliesSweep) of the characterisations: the UV
// factor and the lamp characterisation from the device page, and the M1 part
// 2 calibration.
class tst_UnconfirmedCharacterisations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_sweep.initTestCase(); }
    void cleanup() { m_sweep.cleanup(); }
    void cleanupTestCase() { m_sweep.cleanupTestCase(); }

    void everyCommandConfirmed_data() { m_sweep.addRows(); }
    void everyCommandConfirmed() { m_sweep.checkRow(); }

private:
    UnconfirmedRepliesSweep m_sweep{UnconfirmedRepliesSweep::characterisations()};
};

QTEST_MAIN(tst_UnconfirmedCharacterisations)
#include "tst_UnconfirmedCharacterisations.moc"
