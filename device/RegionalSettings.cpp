/*
 * Keeps three combo boxes in step with the instrument through one table of rows, each holding a
 * setting's name, its access level, its combo and the last index known to be held. Reading goes
 * through show(), and writing through store(), which falls back on show() when a write is not
 * confirmed. The held index links the two: it is what a combo returns to when a write could not be
 * sent.
 */
#include "RegionalSettings.h"

#include "AccessLevelGuard.h"
#include "ConfirmedCommand.h"
#include "Prompt.h"
#include "ReplyReader.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

// The order of the rows must match the indices in row(). The held index starts at -1 because
// nothing has been read yet.
RegionalSettings::RegionalSettings(QWidget* parent, QComboBox* dateFormat, QComboBox* timeFormat,
                                   QComboBox* decimalSeparator)
    : m_parent(parent)
    , m_rows{{QStringLiteral("DateFormat"), true, dateFormat, -1},
             {QStringLiteral("TimeFormat"), true, timeFormat, -1},
             {QStringLiteral("DecimalSeparator"), false, decimalSeparator, -1}}
{
}

RegionalSettings::Row& RegionalSettings::row(Setting setting)
{
    switch (setting) {
    case Setting::DateFormat:
        return m_rows[0];
    case Setting::TimeFormat:
        return m_rows[1];
    case Setting::DecimalSeparator:
        break;
    }
    return m_rows[2];
}

bool RegionalSettings::read(QString* level)
{
    bool answered = false;
    {
        AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
        if (factory) {
            for (Row& r : m_rows) {
                // show() stands outside the test of `answered`, so an earlier answer does not keep
                // a later row from being read.
                if (r.factoryLevel && show(r))
                    answered = true;
            }
        }
        if (level)
            *level = factory.takeLevelReport();
    }
    for (Row& r : m_rows) {
        if (!r.factoryLevel && show(r))
            answered = true;
    }
    return answered;
}

void RegionalSettings::write(Setting setting, int index)
{
    if (index < 0)
        return;
    Row& r = row(setting);
    if (!r.factoryLevel) {
        tell(store(r, index, true), QString());
        return;
    }
    bool written = false;
    QString level;
    {
        AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
        // Without the level the setting is not sent: the instrument holds what it held.
        written = store(r, index, bool(factory));
        level = factory.takeLevelReport();
    }
    // Told after the guard's scope has ended, so the raised level is not held while the box is
    // open.
    tell(written, level);
}

bool RegionalSettings::show(Row& r)
{
    const ReplyReader::Answer answer = ReplyReader::askAgreed(QStringLiteral("Param Get ") + r.name);
    if (answer.refused())
        return false;
    // The setting's words are its combo's: a reply that is none of them selects nothing.
    QStringList words;
    // Collected in item order, so a word's position in the list is also the combo index.
    for (int i = 0; i < r.combo->count(); ++i)
        words << r.combo->itemData(i).toString();
    const std::optional<QString> word = answer.word(words);
    const int index = word ? int(words.indexOf(*word)) : -1;
    select(r.combo, index);
    r.held = index;
    return true;
}

bool RegionalSettings::store(Row& r, int index, bool send)
{
    if (!send) {
        // The combo already shows the new choice: with 1 held and 2 chosen, it goes back to 1.
        select(r.combo, r.held);
        return false;
    }
    if (ConfirmedCommand::plain(QStringLiteral("Param Set %1 %2").arg(r.name).arg(index))) {
        r.held = index;
        return true;
    }
    // Refused, garbled, or carried out with its answer lost: what the
    // instrument holds now decides, and the combo shows it.
    if (!show(r)) {
        select(r.combo, -1);
        r.held = -1;
    }
    // An answer with an unknown word leaves -1 here, which never equals a written index, since
    // write() turns negative ones away.
    return r.held == index;
}

void RegionalSettings::select(QComboBox* combo, int index)
{
    // Without the blocker, selecting an item here would emit the combo's change signals as if the
    // user had chosen it.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

void RegionalSettings::tell(bool written, const QString& level) const
{
    QStringList lines;
    if (!written)
        lines << QWidget::tr("The instrument did not confirm the new regional setting: it may not have been "
                             "changed.");
    if (!level.isEmpty())
        lines << level;
    if (!lines.isEmpty())
        Prompt::warning(m_parent, QWidget::tr("Regional Settings"), lines.join(QStringLiteral("\n\n")));
}
