#pragma once

#include "ManualEntryDialog.h"

#include <QMap>
#include <QWidget>

class QBoxLayout;
class QCheckBox;

// One page of the "Enter Values" dialog: the inputs of one colour space for
// each measurement condition it shows, side by side (the spectral page one
// above the other), each condition with a check box that says whether its
// values are part of the result.
class ManualEntryDialog::ManualEntryWidget : public QWidget
{
public:
    explicit ManualEntryWidget(Ombrel::EColorSpace space);
    ~ManualEntryWidget() override;

    Ombrel::EColorSpace colorSpace() const { return m_colorSpace; }

    // Adds one new data object per checked condition, replacing what the
    // map held for that condition.
    virtual void GetColorData(ColorDataResult& result) const = 0;
    // Fills the inputs from the colour's data of the page's colour space.
    virtual void SetColorData(const Ombrel::ColorLibraryColor* color) = 0;
    // Whether the checked conditions can give their data; the reason (naming
    // the condition) when not.
    virtual bool IsComplete(QString& reason) const;

    // Checks and locks the condition's box; nothing when the page lacks it.
    void CheckFilter(Ombrel::EFilter filter);

    // The check box of a condition; null when the page does not show it.
    QCheckBox* checkBox(Ombrel::EFilter filter) const { return m_checkBoxes.value(filter, nullptr); }
    // The conditions shown, ascending.
    QList<Ombrel::EFilter> filters() const { return m_checkBoxes.keys(); }
    // The conditions whose box is checked, ascending.
    QList<Ombrel::EFilter> checkedFilters() const;

    // The object-name prefix of the page's fields, such as "labM1".
    QString fieldName(Ombrel::EFilter filter, const char* field) const;

protected:
    // Lays the page out: a horizontal row of condition columns, or a
    // vertical stack of them.
    void startLayout(bool vertical);
    // A new column for one condition, added to the page's layout.
    QWidget* addColumn();
    // The condition's check box, unchecked, in `column`; replaces an earlier
    // box of that condition in the page's record.
    QCheckBox* newCheckBox(QWidget* column, Ombrel::EFilter filter);
    // The conditions of `color` holding any data, ascending.
    static QList<Ombrel::EFilter> conditionsWithData(const Ombrel::ColorLibraryColor* color);
    // Whether the colour is a job-template patch.
    static bool isPatch(const Ombrel::ColorLibraryColor* color);

    // Inserts `data` as the only entry of the condition.
    void put(ColorDataResult& result, Ombrel::EFilter filter,
             std::unique_ptr<Ombrel::ColorLibraryColor::ColorData> data) const;

private:
    Ombrel::EColorSpace m_colorSpace;
    QBoxLayout* m_layout = nullptr;
    QMap<Ombrel::EFilter, QCheckBox*> m_checkBoxes;
};
