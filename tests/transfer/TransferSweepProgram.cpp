#include "TransferSweep.h"

#include <QtTest>

// One program of the fault sweep (TransferSweep): the build makes one for each
// group of paths, and several for the longest groups, each running a share
// of their rows, so that ctest runs them side by side:
// TRANSFER_SWEEP_GROUP 1: the colour libraries and the jobs; 2: the job
// templates; 3: the user profile written over one of the same name; 4: the
// other user-profile paths (copies, deletes, reads, lists, Delete All, the
// clean-up of a profile left half-written). Of those rows, the program runs
// share TRANSFER_SWEEP_SHARE (from 0) of TRANSFER_SWEEP_SHARES.
class tst_TransferSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_sweep.initTestCase(); }
    void cleanupTestCase() { m_sweep.cleanupTestCase(); }

    void wholeStateKept_data() { m_sweep.addRows(); }
    void wholeStateKept() { m_sweep.checkRow(); }

private:
    static QStringList paths()
    {
        using T = TransferSweep;
        switch (TRANSFER_SWEEP_GROUP) {
        case 1:
            return T::pathNames(T::Item::Library) + T::pathNames(T::Item::Job);
        case 2:
            return T::pathNames(T::Item::Template);
        case 3:
            return T::pathNames(T::Item::Profile, T::Action::Overwrite);
        default: {
            QStringList names = T::pathNames(T::Item::Profile);
            for (const QString& name : T::pathNames(T::Item::Profile, T::Action::Overwrite))
                names.removeAll(name);
            return names;
        }
        }
    }

    TransferSweep m_sweep{paths(), TRANSFER_SWEEP_SHARE, TRANSFER_SWEEP_SHARES};
};

QTEST_MAIN(tst_TransferSweep)
#include "TransferSweepProgram.moc"
