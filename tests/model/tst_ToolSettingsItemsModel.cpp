/*
 * Exercises the sparse cell storage of a settings row and the table model built over it. A cell
 * that was never written reads back as an invalid QVariant, and a row grows to the highest column
 * written. Each test builds its own row or model, so no state passes between tests and their order
 * does not matter.
 */
#include "ToolSettingsItemsModel.h"

#include <QSignalSpy>
#include <QtTest>

class tst_ToolSettingsItemsModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsGrowWithInvalidCells();
    void settingACellTwiceKeepsOne();
    void onlyDisplayReadsAndEditWrites();
    void writingBeyondTheRowsAppends();
    void insertAndRemoveRows();
    void columnsBeyondStorageAreIgnored();
    void flags();
};

void tst_ToolSettingsItemsModel::rowsGrowWithInvalidCells()
{
    ToolSettings row;
    // Column 5 of an empty row needs cells 0 to 5, so the size becomes 6 and the five cells before
    // it stay invalid.
    row.SetCol(5, QStringLiteral("x"));
    QCOMPARE(row.size(), 6);
    for (int column = 0; column < 5; ++column)
        QVERIFY(!row.GetCol(column).isValid());
    QCOMPARE(row.GetCol(5), QVariant(QStringLiteral("x")));
    QVERIFY(!row.GetCol(6).isValid());
    QVERIFY(!row.GetCol(-1).isValid());

    ToolSettingsItemsModel model;
    QVERIFY(model.insertRows(0, 1));
    QVERIFY(model.setData(model.index(0, 5), 42));
    QVERIFY(!model.data(model.index(0, 2)).isValid());
    QCOMPARE(model.data(model.index(0, 5)), QVariant(42));
}

void tst_ToolSettingsItemsModel::settingACellTwiceKeepsOne()
{
    ToolSettings row;
    row.SetCol(1, 1);
    row.SetCol(5, 5);
    // Replaces the int 5 by a string in the same cell: the size stays 6 and column 1 is untouched.
    row.SetCol(5, QStringLiteral("five"));
    QCOMPARE(row.size(), 6);
    QCOMPARE(row.GetCol(5), QVariant(QStringLiteral("five")));
    QCOMPARE(row.GetCol(1), QVariant(1));
}

void tst_ToolSettingsItemsModel::onlyDisplayReadsAndEditWrites()
{
    ToolSettingsItemsModel model;
    model.insertRows(0, 1);
    QVERIFY(!model.setData(model.index(0, 3), 7, Qt::DisplayRole));
    QVERIFY(!model.data(model.index(0, 3)).isValid());
    QVERIFY(model.setData(model.index(0, 3), 7, Qt::EditRole));
    QCOMPARE(model.data(model.index(0, 3), Qt::DisplayRole), QVariant(7));
    // The roles are one-way: the 7 stored through EditRole shows under DisplayRole, while a read
    // under EditRole stays invalid.
    QVERIFY(!model.data(model.index(0, 3), Qt::EditRole).isValid());
    QVERIFY(!model.setData(QModelIndex(), 7));
    QCOMPARE(model.columnCount(), 52);
}

void tst_ToolSettingsItemsModel::writingBeyondTheRowsAppends()
{
    ToolSettingsItemsModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The empty model has no row 4, so the write appends a single row. Only the column of the
    // index is kept: the value lands in row 0, column 2, with no empty rows in between.
    QVERIFY(model.setData(model.index(4, 2), QStringLiteral("first")));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.data(model.index(0, 2)), QVariant(QStringLiteral("first")));
    QVERIFY(model.setData(model.index(9, 1), QStringLiteral("second")));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1, 1)), QVariant(QStringLiteral("second")));
}

void tst_ToolSettingsItemsModel::insertAndRemoveRows()
{
    ToolSettingsItemsModel model;
    QVERIFY(model.insertRows(0, 3));
    for (int row = 0; row < 3; ++row)
        model.setData(model.index(row, 0), row);
    QVERIFY(model.removeRows(1, 1));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)), QVariant(0));
    QCOMPARE(model.data(model.index(1, 0)), QVariant(2));

    // Two empty rows go in ahead of the row holding 2, which moves from row 1 to row 3.
    QVERIFY(model.insertRows(1, 2));
    QCOMPARE(model.rowCount(), 4);
    QVERIFY(!model.data(model.index(1, 0)).isValid());
    QCOMPARE(model.data(model.index(3, 0)), QVariant(2));

    // Ranges outside the rows are refused instead of touching memory that is not there.
    QVERIFY(!model.removeRows(3, 2));
    QVERIFY(!model.removeRows(-1, 1));
    // With four rows, position 4 would append; 6 would leave a gap.
    QVERIFY(!model.insertRows(6, 1));
    QCOMPARE(model.rowCount(), 4);
}

void tst_ToolSettingsItemsModel::columnsBeyondStorageAreIgnored()
{
    ToolSettingsItemsModel model;
    model.insertRows(0, 1);
    QVERIFY(model.setData(model.index(0, 69), QStringLiteral("last")));
    QCOMPARE(model.data(model.index(0, 69)), QVariant(QStringLiteral("last")));
    // Storage ends at column 69, beyond the 52 columns reported. Writing column 70 still returns
    // true although nothing is kept, so the result alone does not prove that a value was stored.
    QVERIFY(model.setData(model.index(0, 70), QStringLiteral("beyond")));
    QVERIFY(!model.data(model.index(0, 70)).isValid());
}

void tst_ToolSettingsItemsModel::flags()
{
    ToolSettingsItemsModel model;
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
}

QTEST_APPLESS_MAIN(tst_ToolSettingsItemsModel)
#include "tst_ToolSettingsItemsModel.moc"
