/*
 * Exercises TimeDelayedWidgetMapper with real Qt widgets on a small item model. init() builds a
 * fresh model, mapper and window for each data row; bind() then maps a widget to Column and loads
 * row 1, after which a test changes the widget and reads row 0. Prompts go to the scripted
 * m_answers, so a box raised by the mapper does not wait for a user and its text can be compared
 * through prompts().
 */
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "TimeDelayedWidgetMapper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// A combo box of the program's own: not one of the classes the mapper binds.
class OwnComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
};

// Not column 0, so a mapper that ignored the mapped section would leave the cell read by rowZero()
// untouched.
constexpr int Column = 2;

using WidgetMaker = std::function<QWidget*()>;
using WidgetChange = std::function<void(QWidget*)>;

} // namespace

// Needed to carry the std::function types through addColumn() and QFETCH(). The macro has to stand
// outside the namespace and before their first use.
Q_DECLARE_METATYPE(WidgetMaker)
Q_DECLARE_METATYPE(WidgetChange)

// The widget mapper writes each bound widget into row 0 as soon as the widget
// reports a change, whatever the current row, and refuses widget classes it
// does not know with a box that names the class.
class tst_TimeDelayedWidgetMapper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesRowZeroOnTheChangeSignal_data();
    void writesRowZeroOnTheChangeSignal();
    void lineEditWritesWhenEditingIsFinished();
    void unknownClassIsReportedAndNotWrittenBack_data();
    void unknownClassIsReportedAndNotWrittenBack();
    void withoutModelOrDelegateNothingHappens();
    void loadingWritesAChangedWidgetBackOnce();

private:
    // A model of three rows at current row 1, the mapper bound to it.
    void bind(QWidget* widget);
    // Reads the display role, which QStandardItemModel keeps as one value with the edit role, so a
    // value written for editing is seen here.
    QVariant rowZero() const { return m_model->data(m_model->index(0, Column)); }

    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<TimeDelayedWidgetMapper> m_mapper;
    // Parent of the test widgets: those added to its layout or constructed with it are deleted
    // together with it.
    std::unique_ptr<QWidget> m_window;
    ScriptedPromptAnswerer m_answers;
};

void tst_TimeDelayedWidgetMapper::init()
{
    // Drops prompts and unused answers of the previous row. The object keeps its address, which is
    // what setAnswerer() is given.
    m_answers = ScriptedPromptAnswerer();
    Prompt::setAnswerer(&m_answers);
    m_model = std::make_unique<QStandardItemModel>(3, 4);
    // Row 1, the current row, holds nothing: loading it changes no widget.
    m_model->setData(m_model->index(0, Column), QStringLiteral("row 0"));
    m_model->setData(m_model->index(2, Column), QStringLiteral("row 2"));
    m_mapper = std::make_unique<TimeDelayedWidgetMapper>();
    m_mapper->setModel(m_model.get());
    // The base class now writes nothing by itself until submit() is called, so a value that turns
    // up in row 0 comes from the derived mapper's own reaction to the change signal.
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    m_window = std::make_unique<QWidget>();
    new QVBoxLayout(m_window.get());
}

void tst_TimeDelayedWidgetMapper::cleanup()
{
    // The mapper goes before the window, so the mapped widgets are not destroyed under a live
    // mapping. init() can then replace the model without a mapper still pointing to it.
    m_mapper.reset();
    m_window.reset();
    Prompt::setAnswerer(nullptr);
}

// Adding the widget to the layout hands its ownership to the window. The mapping has to exist
// before setCurrentIndex(), since that call fills the widgets mapped at that moment.
void tst_TimeDelayedWidgetMapper::bind(QWidget* widget)
{
    m_window->layout()->addWidget(widget);
    m_mapper->addMapping(widget, Column);
    m_mapper->setCurrentIndex(1);
}

// The table holds factories instead of widgets because it is built once, before init() runs for
// the first row: there is no window yet that could own a widget.
void tst_TimeDelayedWidgetMapper::writesRowZeroOnTheChangeSignal_data()
{
    QTest::addColumn<int>("classId");
    QTest::addColumn<WidgetMaker>("make");
    QTest::addColumn<WidgetChange>("change");
    QTest::addColumn<QVariant>("written");

    // addItems() on an empty box makes entry 0 current, so index 1 is a real change and the text
    // "two" is what gets written.
    QTest::newRow("QComboBox") << int(TimeDelayedWidgetMapper::E_QComboBox) << WidgetMaker([] {
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        return combo;
    }) << WidgetChange([](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(1); })
                               << QVariant(QStringLiteral("two"));
    QTest::newRow("QCheckBox") << int(TimeDelayedWidgetMapper::E_QCheckBox)
                               << WidgetMaker([] { return new QCheckBox; })
                               << WidgetChange([](QWidget* w) { static_cast<QCheckBox*>(w)->click(); })
                               << QVariant(true);
    // 2.5 lies within the default range of 0 to 99.99 and its two decimals, so the box neither
    // clamps nor rounds it.
    QTest::newRow("QDoubleSpinBox") << int(TimeDelayedWidgetMapper::E_QDoubleSpinBox)
                                    << WidgetMaker([] { return new QDoubleSpinBox; })
                                    << WidgetChange([](QWidget* w) { static_cast<QDoubleSpinBox*>(w)->setValue(2.5); })
                                    << QVariant(2.5);
    QTest::newRow("QSpinBox") << int(TimeDelayedWidgetMapper::E_QSpinBox)
                              << WidgetMaker([] { return new QSpinBox; })
                              << WidgetChange([](QWidget* w) { static_cast<QSpinBox*>(w)->setValue(7); })
                              << QVariant(7);
    QTest::newRow("QRadioButton") << int(TimeDelayedWidgetMapper::E_QRadioButton)
                                  << WidgetMaker([] { return new QRadioButton; })
                                  << WidgetChange([](QWidget* w) { static_cast<QRadioButton*>(w)->click(); })
                                  << QVariant(true);
    QTest::newRow("QLineEdit") << int(TimeDelayedWidgetMapper::E_QLineEdit)
                               << WidgetMaker([] { return new QLineEdit; })
                               << WidgetChange([](QWidget* w) {
                                      static_cast<QLineEdit*>(w)->setText(QStringLiteral("typed"));
                                      // setText() emits textChanged() but not editingFinished(),
                                      // so the signal the mapper waits for is sent by hand. The
                                      // test with real key presses and focus changes follows
                                      // below.
                                      emit static_cast<QLineEdit*>(w)->editingFinished();
                                  })
                               << QVariant(QStringLiteral("typed"));
    // A slider's default range is 0 to 99, so 40 arrives unclamped; it starts at 0 and so really
    // moves.
    QTest::newRow("QSlider") << int(TimeDelayedWidgetMapper::E_QSlider)
                             << WidgetMaker([] { return new QSlider; })
                             << WidgetChange([](QWidget* w) { static_cast<QSlider*>(w)->setValue(40); })
                             << QVariant(40);
}

void tst_TimeDelayedWidgetMapper::writesRowZeroOnTheChangeSignal()
{
    QFETCH(int, classId);
    QFETCH(WidgetMaker, make);
    QFETCH(WidgetChange, change);
    QFETCH(QVariant, written);

    QWidget* widget = make();
    bind(widget);
    QCOMPARE(m_mapper->_ClassID(widget), classId);
    // Loading row 1 wrote nothing back.
    QCOMPARE(rowZero(), QVariant(QStringLiteral("row 0")));

    change(widget);
    // Compared as text, so the type the widget's value is stored with does not matter: a checked
    // box gives "true", the double spin box "2.5".
    QCOMPARE(rowZero().toString(), written.toString());
    // A write into the current row instead of row 0 would make this empty cell valid.
    QVERIFY(!m_model->data(m_model->index(1, Column)).isValid());
    QCOMPARE(m_answers.prompts(), QStringList());
}

void tst_TimeDelayedWidgetMapper::lineEditWritesWhenEditingIsFinished()
{
    auto* edit = new QLineEdit;
    auto* other = new QLineEdit;
    // Not mapped; it is only there to take the focus away from the edit later on.
    m_window->layout()->addWidget(other);
    bind(edit);
    m_window->show();
    m_window->activateWindow();
    // Key focus needs an active window. Without it hasFocus() would stay false and leaving the
    // edit would emit nothing.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    // Typing alone must not write: row 0 changes only at Return or when the focus leaves.
    QCOMPARE(rowZero(), QVariant(QStringLiteral("row 0")));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(rowZero(), QVariant(QStringLiteral("abc")));

    // Goes on at the end of "abc", so the pending text is "abcd" while row 0 still holds "abc"
    // until the focus moves.
    QTest::keyClicks(edit, QStringLiteral("d"));
    QCOMPARE(rowZero(), QVariant(QStringLiteral("abc")));
    other->setFocus();
    // Retried, because the focus change may need the event loop before editingFinished() arrives.
    QTRY_COMPARE(rowZero(), QVariant(QStringLiteral("abcd")));
}

void tst_TimeDelayedWidgetMapper::unknownClassIsReportedAndNotWrittenBack_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("QTextEdit") << QStringLiteral("QTextEdit");
    // A subclass counts as unknown too, although a qobject_cast to QComboBox would accept it: the
    // mapper does not treat it as its base class.
    QTest::newRow("subclass of QComboBox") << QStringLiteral("OwnComboBox");
}

void tst_TimeDelayedWidgetMapper::unknownClassIsReportedAndNotWrittenBack()
{
    QFETCH(QString, className);
    // Queued before bind(), because the box comes up inside addMapping().
    m_answers.append(QStringLiteral("Ok"));

    m_model->setData(m_model->index(1, Column), QStringLiteral("row 1"));
    QWidget* widget = nullptr;
    if (className == QLatin1String("QTextEdit")) {
        widget = new QTextEdit;
    } else {
        auto* combo = new OwnComboBox;
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        widget = combo;
    }
    bind(widget);
    QCOMPARE(m_mapper->_ClassID(widget), -1);
    QCOMPARE(m_answers.prompts(), QStringList{QStringLiteral("TimeDelayedWidgetMapper::addMapping ERROR | ") + className});

    // Still loaded from the model, never written back.
    if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        QCOMPARE(text->toPlainText(), QStringLiteral("row 1"));
        text->setPlainText(QStringLiteral("changed"));
    } else {
        // Going to 0 and then to 1 makes at least one real change whatever entry the load left
        // current.
        static_cast<QComboBox*>(widget)->setCurrentIndex(0);
        static_cast<QComboBox*>(widget)->setCurrentIndex(1);
    }
    QCOMPARE(rowZero(), QVariant(QStringLiteral("row 0")));
}

void tst_TimeDelayedWidgetMapper::withoutModelOrDelegateNothingHappens()
{
    auto* box = new QSpinBox;
    bind(box);
    // The mapper still has its model and mapping but nothing to carry a value across, so the
    // change from 0 to 5 has to be dropped.
    m_mapper->setItemDelegate(nullptr);
    box->setValue(5);
    QCOMPARE(rowZero(), QVariant(QStringLiteral("row 0")));

    TimeDelayedWidgetMapper unbound;
    auto* spin = new QSpinBox(m_window.get());
    unbound.addMapping(spin, Column);
    spin->setValue(3);
    // Called directly as well, so that the slot runs without a model even if no signal reached it.
    // Both calls have to return and leave the test's own model alone.
    unbound.SubmitSlot(spin);
    QCOMPARE(rowZero(), QVariant(QStringLiteral("row 0")));
}

void tst_TimeDelayedWidgetMapper::loadingWritesAChangedWidgetBackOnce()
{
    // With a delegate that does not hold writes back during a load (the
    // settings forms' delegates do), a widget that the load changes writes its
    // new value into row 0, once.
    m_model->setData(m_model->index(1, Column), true);
    auto* box = new QCheckBox;
    m_window->layout()->addWidget(box);
    m_mapper->addMapping(box, Column);
    // Set up after row 1 was filled and before the load, so it counts only what the load causes.
    QSignalSpy written(m_model.get(), &QAbstractItemModel::dataChanged);
    m_mapper->setCurrentIndex(1);
    QVERIFY(box->isChecked());
    // Loading true checks the box, its change signal writes row 0, and that is the one
    // dataChanged().
    QCOMPARE(written.count(), 1);
    QCOMPARE(rowZero(), QVariant(true));
    // Row 0 now holds true and the box is already checked, so loading it changes nothing and the
    // count stays at 1.
    m_mapper->toFirst();
    QCOMPARE(written.count(), 1);
}

QTEST_MAIN(tst_TimeDelayedWidgetMapper)
#include "tst_TimeDelayedWidgetMapper.moc"
