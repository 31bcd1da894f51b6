/*
 * Builds a grid of check boxes from a tool type's function table and keeps count of the ticked
 * boxes in each column. SetToolType lays out the rows and registers the boxes in _checkBoxes under
 * their model index; after that a change of a box runs stateChanged, which recounts from this map
 * and updates enabled states and count labels. The column of a box is read back from the last
 * decimal digit of its key, so keys and grid columns have to agree. paintEvent draws bands on
 * alternate rows.
 */
#include "ActiveFunctionSettingsForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <array>

namespace {

// The patch types of the box columns 1 to 5, in column order.
const std::array<Tool::EPatchType, 5> ColumnPatchTypes = {Tool::E_Solid, Tool::E_Tint, Tool::E_Overprint,
                                                          Tool::E_GrayBalance, Tool::E_Paper};
constexpr quint64 AllPatchTypes = Tool::E_Solid | Tool::E_Tint | Tool::E_Overprint | Tool::E_Paper | Tool::E_GrayBalance;

} // namespace

ActiveFunctionSettingsForm::ActiveFunctionSettingsForm(QWidget* parent)
    : QWidget(parent)
    , _grid(new QGridLayout(this))
{
    setStyleSheet(QStringLiteral("QCheckBox::indicator {subcontrol-position: center;subcontrol-origin: padding;}"));
}

bool ActiveFunctionSettingsForm::_isJobTool(Tool::EToolType type) const
{
    return type == Tool::E_Jobs || type == Tool::E_G7 || type == Tool::E_PSO || type == Tool::E_JapanColor;
}

bool ActiveFunctionSettingsForm::_isAutoPatchTool(Tool::EToolType type) const
{
    return type == Tool::E_AutoPatch;
}

// Reads the mask in two ways: in column mode a patch type bit is enough, for the three single-box
// tools the bit of the tool type itself must be set. Another tool type gets no rows. It depends on
// _toolType, which SetToolType therefore sets before it walks the table.
bool ActiveFunctionSettingsForm::_hasRow(quint64 mask) const
{
    if (_columnMode())
        return (mask & AllPatchTypes) != 0;
    if (_toolType == Tool::E_Basic || _toolType == Tool::E_Compare || _toolType == Tool::E_Search)
        return (mask & quint64(_toolType)) != 0;
    return false;
}

void ActiveFunctionSettingsForm::_AddCheckBox(QCheckBox* box, Tool::EActiveFunctions function,
                                              Tool::EPatchType patchType)
{
    connect(box, &QCheckBox::stateChanged, this, &ActiveFunctionSettingsForm::stateChanged);
    _checkBoxes.insert(ActiveFunctionsModel::Index(function, patchType), box);
}

void ActiveFunctionSettingsForm::SetToolType(Tool::EToolType type)
{
    _checkBoxes.clear();
    _toolType = type;

    int row = 0;
    if (_columnMode()) {
        const QStringList headers = {tr("Solid"), tr("Tint"), tr("Overprint"), tr("Gray Balance"), tr("Paper")};
        int width = 0;
        for (int column = 1; column <= 5; ++column) {
            auto* header = new QLabel(headers.at(column - 1), this);
            header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            header->setAlignment(Qt::AlignHCenter);
            _grid->addWidget(header, 0, column, Qt::AlignHCenter);
            width = qMax(width, header->sizeHint().width());
        }
        // The columns share the width of the widest header, so they stay even when translated
        // headers differ in length.
        for (int column = 1; column <= 5; ++column)
            _grid->setColumnMinimumWidth(column, qMax(width, 0));
        row = 1;
    }

    const Tool::ActiveFunctionMaskTable& table = Tool::ActiveFunctionsTableForType(type);
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
        const quint64 mask = entry.value();
        if (!_hasRow(mask))
            continue;
        if (_columnMode()) {
            for (int column = 1; column <= 5; ++column) {
                const Tool::EPatchType patchType = ColumnPatchTypes[column - 1];
                // A patch type outside the mask leaves its cell empty instead of moving later
                // boxes left: a mask with only Solid and Paper gives boxes in columns 1 and 5.
                if (!(mask & quint64(patchType)))
                    continue;
                auto* box = new QCheckBox(this);
                _AddCheckBox(box, entry.key(), patchType);
                _grid->addWidget(box, row, column);
            }
        } else {
            auto* box = new QCheckBox(this);
            _AddCheckBox(box, entry.key(), Tool::E_NoPatchType);
            _grid->addWidget(box, row, 1);
        }
        const QString name = Tool::_ActiveFunctionNamesMap.value(entry.key());
        _grid->addWidget(new QLabel(QCoreApplication::translate("Tool", name.toUtf8().constData()), this), row, 0);
        // Counts only the rows that were laid out, so skipped functions leave no gap and the count
        // labels land right below the last one.
        ++row;
    }

    const int labels = _columnMode() ? 5 : 1;
    for (int i = 0; i < labels; ++i) {
        auto* label = new QLabel(QStringLiteral("0 / 10"), this);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(15);
        label->setFont(font);
        _grid->addWidget(label, row, i + 1, Qt::AlignHCenter);
        _countLabels.append(label);
    }
    setLayout(_grid);
}

void ActiveFunctionSettingsForm::stateChanged(int)
{
    // In column mode the last digit of a key runs from 1 to 5, and the shift turns it into a
    // counter index: a key ending in 3 counts in counters[2], Overprint. With a single column the
    // digit has to be 0 and counters[0] is used.
    const int shift = _columnMode() ? 1 : 0;
    std::array<quint16, 5> counters{};
    for (auto box = _checkBoxes.cbegin(); box != _checkBoxes.cend(); ++box) {
        if (box.value()->isChecked())
            ++counters[size_t(box.key() % 10 - shift)];
    }
    for (auto box = _checkBoxes.cbegin(); box != _checkBoxes.cend(); ++box) {
        const quint16 count = counters[size_t(box.key() % 10 - shift)];
        // A ticked box stays enabled in a full column, so that the user can untick it and free a
        // place. Enabling a box does not change its check state, so this loop does not call the
        // slot again.
        box.value()->setEnabled(count < ColumnLimit || box.value()->isChecked());
    }
    for (int i = 0; i < _countLabels.size(); ++i) {
        const QString reached = counters[size_t(i)] == ColumnLimit ? tr("\nmax reached") : QString();
        _countLabels[i]->setText(tr("%1 / 10%2").arg(counters[size_t(i)]).arg(reached));
    }
}

void ActiveFunctionSettingsForm::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class handles the event.
        QPainter painter(this);
        const QColor band(255, 255, 255, 40);
        painter.setPen(band);
        painter.setBrush(band);
        const int spacing = _grid->verticalSpacing();
        for (int row = 0; row < _grid->rowCount(); ++row) {
            if (row % 2 == 0)
                continue;
            const QRect cell = _grid->cellRect(row, 0);
            const int top = cell.top() + _grid->geometry().top() - spacing / 2;
            const int bottom = cell.bottom() + spacing / 2;
            painter.drawRect(QRect(QPoint(0, top), QPoint(width() - 1, bottom)));
        }
    }
    QWidget::paintEvent(event);
}
