/*
 * Checks how CustomItemDelegate carries values between a model and form widgets. setEditorData
 * loads a widget and setModelData writes it back; combo boxes go by the data or text of their
 * entries, the other widgets by their property. A recording model logs the writes, so a test can
 * also prove that nothing was written. One test runs the delegate inside a QDataWidgetMapper,
 * where loading a widget raises the same signal as a user's change.
 */
#include "CustomItemDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QtTest>

// A one-row model that records every write, as the instrument would see them.
class RecordingModel : public QStandardItemModel
{
public:
    RecordingModel()
        : QStandardItemModel(1, 4)
    {
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        // Logged before the base class is called, so a write is counted even if the base class
        // refuses it.
        writes << qMakePair(index.column(), value);
        return QStandardItemModel::setData(index, value, role);
    }

    void load(int column, const QVariant& value)
    {
        // The qualified call bypasses the override, so preparing a test leaves the log empty.
        // QStandardItem keeps display and edit values as one, so the value can be read under
        // either role.
        QStandardItemModel::setData(index(0, column), value, Qt::DisplayRole);
    }

    QList<QPair<int, QVariant>> writes;
};

class tst_CustomItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void comboFindsEntry_data();
    void comboFindsEntry();
    void loadingAComboDoesNotWriteBack();
    void comboWritesItsDataAsText();
    void comboWithoutDataOrSelectionWritesNothing();
    void otherEditorsLoadByProperty();
    void sliderRoundTrip();
    void indexWithoutModelLoadsNothing();
};

namespace {

// The parent owns the combo and deletes it with the form. Without data the entries carry invalid
// variants and can be told apart only by their text.
QComboBox* comboWithEntries(QWidget* parent, bool withData)
{
    auto* combo = new QComboBox(parent);
    combo->addItem(QStringLiteral("Off"), withData ? QVariant(QStringLiteral("0")) : QVariant());
    combo->addItem(QStringLiteral("Low"), withData ? QVariant(QStringLiteral("1")) : QVariant());
    combo->addItem(QStringLiteral("High"), withData ? QVariant(QStringLiteral("2")) : QVariant());
    return combo;
}

} // namespace

void tst_CustomItemDelegate::comboFindsEntry_data()
{
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("entry");

    QTest::newRow("by item data") << true << QVariant(QStringLiteral("2")) << 2;
    QTest::newRow("number matches its decimal text") << true << QVariant(1) << 1;
    QTest::newRow("by display text") << false << QVariant(QStringLiteral("Low")) << 1;
    QTest::newRow("display text is case-sensitive") << false << QVariant(QStringLiteral("low")) << -1;
    // No entry has "High" as its data, so the match comes from the text although the entries do
    // have data.
    QTest::newRow("data before text") << true << QVariant(QStringLiteral("High")) << 2;
    QTest::newRow("found by neither") << true << QVariant(QStringLiteral("7")) << -1;
    // The entries' own data is invalid here too, and an invalid value must not be taken as a match
    // for the first of them.
    QTest::newRow("invalid value") << false << QVariant() << -1;
}

void tst_CustomItemDelegate::comboFindsEntry()
{
    QFETCH(bool, withData);
    QFETCH(QVariant, value);
    QFETCH(int, entry);

    RecordingModel model;
    model.load(1, value);
    QWidget form;
    QComboBox* combo = comboWithEntries(&form, withData);
    // Starting from entry 0 gives the -1 rows their meaning: a value that is not found must clear
    // the selection, not leave the old one standing.
    combo->setCurrentIndex(0);
    CustomItemDelegate delegate;
    delegate.setEditorData(combo, model.index(0, 1));
    QCOMPARE(combo->currentIndex(), entry);
}

// The forms' mappers write a widget back as soon as it signals a change; the
// change raised by loading the widget must not reach the model.
void tst_CustomItemDelegate::loadingAComboDoesNotWriteBack()
{
    RecordingModel model;
    model.load(2, QStringLiteral("2"));
    QWidget form;
    QComboBox* combo = comboWithEntries(&form, true);
    combo->setCurrentIndex(0);

    CustomItemDelegate delegate(&form);
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.setItemDelegate(&delegate);
    // With manual submission the mapper writes only when submit is called, which the connected
    // lambda does on a change, as the forms do.
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper.addMapping(combo, 2);
    int changes = 0;
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), &mapper, [&] {
        ++changes;
        mapper.submit();
    });

    mapper.toFirst();
    // The count shows that loading really moved the combo from 0 to 2 and that submit was called
    // meanwhile. Without it, an empty log could simply mean that no signal was raised.
    QCOMPARE(changes, 1);
    QCOMPARE(combo->currentIndex(), 2);
    QVERIFY(model.writes.isEmpty());

    // A change by the user does go through.
    combo->setCurrentIndex(1);
    QCOMPARE(model.writes.size(), 1);
    QCOMPARE(model.writes.first().first, 2);
    QCOMPARE(model.writes.first().second, QVariant(QStringLiteral("1")));
}

void tst_CustomItemDelegate::comboWritesItsDataAsText()
{
    RecordingModel model;
    QWidget form;
    auto* combo = new QComboBox(&form);
    combo->addItem(QStringLiteral("Positive"), 1);
    combo->setCurrentIndex(0);
    CustomItemDelegate delegate;
    delegate.setModelData(combo, &model, model.index(0, 3));
    QCOMPARE(model.writes.size(), 1);
    // The type needs its own check, because toString would also give "1" for the integer held by
    // the entry.
    QCOMPARE(model.writes.first().second.userType(), int(QMetaType::QString));
    QCOMPARE(model.writes.first().second.toString(), QStringLiteral("1"));
}

void tst_CustomItemDelegate::comboWithoutDataOrSelectionWritesNothing()
{
    RecordingModel model;
    QWidget form;
    // One combo has a selection without data, the other has data without a selection. In either
    // case there is no value to write, and the model's must be left alone.
    QComboBox* withoutData = comboWithEntries(&form, false);
    withoutData->setCurrentIndex(1);
    QComboBox* noSelection = comboWithEntries(&form, true);
    noSelection->setCurrentIndex(-1);
    CustomItemDelegate delegate;
    delegate.setModelData(withoutData, &model, model.index(0, 1));
    delegate.setModelData(noSelection, &model, model.index(0, 1));
    QVERIFY(model.writes.isEmpty());
}

void tst_CustomItemDelegate::otherEditorsLoadByProperty()
{
    RecordingModel model;
    model.load(0, QStringLiteral("de_DE"));
    model.load(1, true);
    // The radio button's property is a bool, so this text has to be converted on loading.
    model.load(2, QStringLiteral("true"));
    QWidget form;
    auto* edit = new QLineEdit(&form);
    // Password mode masks only what is shown; text() still returns the real string.
    edit->setEchoMode(QLineEdit::Password);
    auto* check = new QCheckBox(&form);
    auto* radio = new QRadioButton(&form);
    CustomItemDelegate delegate;
    delegate.setEditorData(edit, model.index(0, 0));
    delegate.setEditorData(check, model.index(0, 1));
    delegate.setEditorData(radio, model.index(0, 2));
    QCOMPARE(edit->text(), QStringLiteral("de_DE"));
    QVERIFY(check->isChecked());
    QVERIFY(radio->isChecked());

    // Other editors write their user property back.
    check->setChecked(false);
    delegate.setModelData(check, &model, model.index(0, 1));
    // A count of one also shows that loading the three widgets wrote nothing.
    QCOMPARE(model.writes.size(), 1);
    QCOMPARE(model.writes.first().second, QVariant(false));
}

void tst_CustomItemDelegate::sliderRoundTrip()
{
    RecordingModel model;
    model.load(3, 5);
    QWidget form;
    auto* slider = new QSlider(&form);
    // A slider clamps values to its range, so the range is set before loading and includes both 5
    // and 7.
    slider->setRange(0, 10);
    CustomItemDelegate delegate;
    delegate.setEditorData(slider, model.index(0, 3));
    QCOMPARE(slider->value(), 5);
    slider->setValue(7);
    delegate.setModelData(slider, &model, model.index(0, 3));
    QCOMPARE(model.writes.size(), 1);
    QCOMPARE(model.writes.first().second.toInt(), 7);
}

void tst_CustomItemDelegate::indexWithoutModelLoadsNothing()
{
    QWidget form;
    QComboBox* combo = comboWithEntries(&form, false);
    // Entry 1 is selected first, so the -1 below proves that the selection was cleared. An index
    // without a model is treated like an invalid value.
    combo->setCurrentIndex(1);
    CustomItemDelegate delegate;
    delegate.setEditorData(combo, QModelIndex());
    QCOMPARE(combo->currentIndex(), -1);
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(tst_CustomItemDelegate)
#include "tst_CustomItemDelegate.moc"
