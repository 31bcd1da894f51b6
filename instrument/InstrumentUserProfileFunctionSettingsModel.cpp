/*
 * Maps numbered columns of function settings to instrument commands: reading a cell sends a get
 * line, writing one sends a set line. A table built once gives each column its key, the way a
 * reply becomes a cell value and the way a value is checked and becomes an argument; data() and
 * _setLine() both work from it. Four switches are kept in m_switches instead of being sent, and
 * decide whether their percentage columns send a value or 0. Whole-record reads and writes
 * therefore follow SettingsOrder, which puts switches before percentages. Reads leave their first
 * failure in m_failedRead, where the whole-record read looks for it.
 */
#include "InstrumentUserProfileFunctionSettingsModel.h"

#include "EditionRules.h"
#include "FunctionSettingsModel.h"
#include "InstrumentLog.h"
#include "InstrumentSettingsLine.h"
#include "ReplyReader.h"
#include "SettingsVocabulary.h"

#include <QDebug>

namespace {

using Line = InstrumentSettingsLine;

// How a reply becomes a cell value.
enum class Read {
    // Also the state of a column that buildColumns() never fills; data() gives an empty value for
    // it without asking the instrument.
    None,
    Text,
    Number,          // hundredths -> decimal text
    Switch,          // "0" -> "0", anything else "1"
    PatchPercentage, // "0" -> the column's default
    WordPair,        // first word -> 0, second word -> 1
    WordTable,       // index of the word in the column's table
    Press,           // "THICKNESS" 0, "CONCENTRATION" 1, any case
};

// How a value becomes the argument of a set line.
enum class Write {
    // Reading and writing are chosen separately, since a column may read one way and write
    // another: column 34 reads as a word pair but writes as an integer.
    None,
    Word,            // a word of the column's vocabulary
    Integer,         // a whole number in low..high
    Number,          // hundredths
    Switch,          // no line: the switch is kept
    PatchPercentage, // 0..100 while the switch is on, else 0
    WordPair,        // 0 -> first word, 1 -> second word
    WordTable,       // index into the column's table
    Illuminant,      // an illuminant/observer pair, degree sign removed
    ToneFormula,     // a formula word, unless the entry edition refuses it
    Press,           // 0 "THICKNESS", 1 "CONCENTRATION"
};

// One row of the table. Which of the later fields count depends on read and write; the rest keep
// their defaults and are not looked at.
struct Column
{
    // Null marks a number with no setting behind it, as 0, 36 and 37, and columnAt() then returns
    // nothing. The leading space is part of the key: the refusal message in _setLine() puts the
    // key straight after a word.
    const char* key = nullptr;
    Read read = Read::None;
    Write write = Write::None;
    QStringList words;          // Word vocabulary, the two words of a pair, or the press words
    // The range counts for Write::Integer only, both when a value is written and when a reply is
    // checked. Percentages, pairs and tables bring their own limits.
    int low = 0;
    int high = 0;
    // An index into m_switches. It stays -1 for columns without a switch, so it must not be used
    // as an index unless read or write is one of the switch or percentage kinds.
    int patchSwitch = -1;       // Switch / PatchPercentage: which switch
    // The text shown when the instrument answers 0 for a patch that is off. Null means that the
    // reply is shown as it stands.
    const char* patchDefault = nullptr;
    bool wordsCaseSensitive = true; // WordPair, WordTable, Press: read only as spelled
};

const QString TintPatchTwoKey = QStringLiteral(" TviPatchTwo");
const QString Thickness = QStringLiteral("THICKNESS");
const QString Concentration = QStringLiteral("CONCENTRATION");
const QString Sctv = QStringLiteral("SCTV");

// Builds the table by column number. The numbers are a contract with SettingsOrder, readInRun(),
// tableOf(), the list in _switchOn() and the two large switches over columns, so renumbering a
// setting means changing all of them.
QVector<Column> buildColumns()
{
    // Sized to the full column count first, so that the helpers can fill entries in any sequence
    // and the gaps keep a null key.
    QVector<Column> c(InstrumentUserProfileFunctionSettingsModel::ColumnCount);
    auto word = [&](int n, const char* key, const QStringList& words) {
        c[n].key = key;
        c[n].read = Read::Text;
        c[n].write = Write::Word;
        c[n].words = words;
    };
    auto integer = [&](int n, const char* key, int low, int high) {
        c[n].key = key;
        c[n].read = Read::Text;
        c[n].write = Write::Integer;
        c[n].low = low;
        c[n].high = high;
    };
    auto number = [&](int n, const char* key) {
        c[n].key = key;
        c[n].read = Read::Number;
        c[n].write = Write::Number;
    };
    auto switchColumn = [&](int n, const char* key, int which) {
        c[n].key = key;
        c[n].read = Read::Switch;
        c[n].write = Write::Switch;
        c[n].patchSwitch = which;
    };
    // The presence of a default picks the way of reading: with one, a reply of 0 turns into that
    // default; without one, 0 is passed on as text.
    auto percentage = [&](int n, const char* key, int which, const char* readDefault) {
        c[n].key = key;
        c[n].read = readDefault ? Read::PatchPercentage : Read::Text;
        c[n].write = Write::PatchPercentage;
        c[n].patchSwitch = which;
        c[n].patchDefault = readDefault;
    };
    // The order of the two words is the cell value: the first stands for 0 and the second for 1,
    // in both directions.
    auto pair = [&](int n, const char* key, const QString& first, const QString& second, bool caseSensitive) {
        c[n].key = key;
        c[n].read = Read::WordPair;
        c[n].write = Write::WordPair;
        c[n].words = QStringList{first, second};
        c[n].wordsCaseSensitive = caseSensitive;
    };
    // The words are left empty here because they come from the index maps through tableOf().
    auto table = [&](int n, const char* key) {
        c[n].key = key;
        c[n].read = Read::WordTable;
        c[n].write = Write::WordTable;
    };
    const QStringList flags{QStringLiteral("0"), QStringLiteral("1")};

    word(1, " BestMatchSubstrate", SettingsVocabulary::bestMatchSubstrates());
    word(2, " PrintCharacteristicsStep", SettingsVocabulary::printCharacteristicsSteps());
    number(3, " YuleNielsenFactorBlack");
    number(4, " YuleNielsenFactorCyan");
    number(5, " YuleNielsenFactorMagenta");
    number(6, " YuleNielsenFactorYellow");
    number(7, " YuleNielsenFactorSpot");
    word(8, " TrapFormula", SettingsVocabulary::trappingFormulas());
    // A switch has no key of its own. Column 9 shares its key with percentage column 12, and
    // column 10 with column 13: the instrument holds one number, where 0 means off and anything
    // else is the percentage.
    switchColumn(9, " TviPatchTwo", 0);
    switchColumn(10, " TviPatchThree", 1);
    integer(11, " TviPatchOne", 0, 100);
    // With the patch off the instrument answers 0, and this column then shows 50 (column 13 shows
    // 25), so the form has a usable percentage when the patch is switched on.
    percentage(12, " TviPatchTwo", 0, "50");
    percentage(13, " TviPatchThree", 1, "25");
    // These columns differ only in their keys, which are filled in after the loop. Without a key,
    // columnAt() would treat them as having no setting.
    for (int n : {14, 15, 16}) {
        c[n].read = Read::Text;
        c[n].write = Write::Illuminant;
        c[n].words = SettingsVocabulary::illuminantObservers();
    }
    c[14].key = " Metamerism1";
    c[15].key = " Metamerism2";
    c[16].key = " Metamerism3";
    pair(17, " StrengthMethod", QStringLiteral("MAX"), QStringLiteral("MEAN"), false);
    table(18, " StrengthColorant");
    word(19, " DensityAllFilter", SettingsVocabulary::densityAllFilters());
    integer(20, " ReflDisplayMode", 0, 1);
    integer(21, " GreyBalancePatchOne", 0, 100);
    // No default here, so an instrument that holds 0 for this patch shows 0, unlike columns 12 and
    // 13.
    percentage(22, " GreyBalancePatchTwo", 2, nullptr);
    percentage(23, " GreyBalancePatchThree", 3, nullptr);
    switchColumn(24, " GreyBalancePatchTwo", 2);
    switchColumn(25, " GreyBalancePatchThree", 3);
    number(26, " DensityBalance");
    number(27, " PrintingPlateYuleNielFactor");
    integer(28, " PrintingPlateType", 0, 1);
    table(29, " PaperIndicesSlot1");
    table(30, " PaperIndicesSlot2");
    table(31, " PaperIndicesSlot3");
    table(32, " PaperIndicesSlot4");
    pair(33, " ColorSpace", QStringLiteral("LAB"), QStringLiteral("LCH"), true);
    integer(34, " JobTviTable", 0, 1);
    // Replaces the text reading set by integer(), so the cell holds the number 0 or 1 instead of a
    // string. Writing still goes through the 0..1 integer check.
    c[34].read = Read::WordPair;
    c[34].words = flags;
    integer(35, " JobGrayBalanceQC", 0, 1);
    for (int n = 38; n <= 42; ++n) {
        c[n].read = Read::Text;
        c[n].write = Write::ToneFormula;
        c[n].words = SettingsVocabulary::toneValueFormulas();
    }
    c[38].key = " ToneFormulaCyan";
    c[39].key = " ToneFormulaMagenta";
    c[40].key = " ToneFormulaYellow";
    c[41].key = " ToneFormulaBlack";
    c[42].key = " ToneFormulaSpot";
    integer(43, " DensityTviSolid", 0, 1);
    integer(44, " DensityTviTint", 0, 1);
    c[45].key = " BestMatchDisplay";
    c[45].read = Read::Press;
    c[45].write = Write::Press;
    c[45].words = QStringList{Thickness, Concentration};
    c[45].wordsCaseSensitive = false;
    return c;
}

// Built on first use, so the vocabularies are not asked for while static objects are still being
// set up. The table never changes afterwards, which keeps the pointers given out by columnAt()
// valid.
const QVector<Column>& columns()
{
    static const QVector<Column> table = buildColumns();
    return table;
}

const Column* columnAt(int n)
{
    // The number may come from any model index, including an invalid one whose column is -1, so
    // both ends are checked before the table is touched.
    if (n < 0 || n >= columns().size() || !columns().at(n).key)
        return nullptr;
    return &columns().at(n);
}

// Meant for the WordTable columns only, 18 and 29 to 32: whatever is not 18 gets the paper table.
// A new column with a table of its own needs a case here.
const QMap<int, QString>& tableOf(int column)
{
    return column == 18 ? InstrumentUserProfileFunctionSettingsModel::_ColorantIndexMap
                        : InstrumentUserProfileFunctionSettingsModel::_PaperIndexMap;
}

// The choice a reply tells for a column read as one of its words (a pair,
// a table, the press): the word's place among them; nothing when the reply is
// none of them (cut short, empty, a word of another setting).
std::optional<int> choiceOf(const Column& column, int n, const QString& reply)
{
    const bool table = column.read == Read::WordTable;
    const QStringList words = table ? QStringList(tableOf(n).values()) : column.words;
    const std::optional<QString> word = column.wordsCaseSensitive ? ReplyReader::wordAsSpelled(reply, words)
                                                                  : ReplyReader::word(reply, words);
    if (!word)
        return std::nullopt;
    // The result is the map key for a table and the list position otherwise. "TINT" in column 29
    // gives 6, and "LCH" in column 33 gives 1. Both lookups compare exactly, and the word found
    // came from the same list, so a match is there.
    return table ? tableOf(n).key(*word) : int(words.indexOf(*word));
}

// Whether a reply reads as a value of the column's setting: a word of its
// vocabulary, a whole number in its range or a number.
bool readsAsValue(const Column& column, int n, const QString& reply)
{
    const QString text = reply.trimmed();
    switch (column.read) {
    case Read::None:
        return true;
    case Read::Number:
        // The bounds are wide on purpose of the check: it tells a number from other text and does
        // not judge whether the factor is sensible.
        return ReplyReader::number(text, -1.0e9, 1.0e9).has_value();
    case Read::Switch:
    case Read::PatchPercentage:
        // A switch is checked as a percentage because its get line is the one of the percentage:
        // 50 is a proper answer for a switch and means on.
        return ReplyReader::integer(text, 0, 100).has_value();
    case Read::WordPair:
    case Read::WordTable:
    case Read::Press:
        return choiceOf(column, n, text).has_value();
    case Read::Text:
        switch (column.write) {
        case Write::Integer:
            return ReplyReader::integer(text, column.low, column.high).has_value();
        case Write::PatchPercentage:
            return ReplyReader::integer(text, 0, 100).has_value();
        case Write::Word:
        case Write::ToneFormula:
        case Write::Illuminant:
        // One of the setting's words: an empty answer (one cut short or
        // lost) is none.
        return ReplyReader::word(text, column.words).has_value();
        default:
            return ReplyReader::isReadableText(text);
        }
    }
    return false;
}

// A setting read in a run of its kind: the five Yule-Nielsen factors, the
// three metamerism illuminants, the four paper indices, the five tone
// formulas. A stale reply there is the one before's value, and one cut
// short or of another moment reads as a value too: such a setting is kept
// only when a second read agrees.
bool readInRun(int n)
{
    // These ranges repeat the column numbers given in buildColumns() and have to move with them.
    return (n >= 3 && n <= 7) || (n >= 14 && n <= 16) || (n >= 29 && n <= 32) || (n >= 38 && n <= 42);
}

// The order in which a whole set of settings is read and written.
const int SettingsOrder[] = {1,  2,  17, 18, 38, 39, 40, 41, 42, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                             16, 19, 20, 24, 25, 21, 22, 23, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 43, 44, 45};

} // namespace

// These maps are the only source of the words for table columns, for reading as well as writing.
// They are filled during static initialisation, so code that runs before that must call the
// functions instead.
const QMap<int, QString> InstrumentUserProfileFunctionSettingsModel::_PaperIndexMap =
    InstrumentUserProfileFunctionSettingsModel::PaperIndexMap();
const QMap<int, QString> InstrumentUserProfileFunctionSettingsModel::_ColorantIndexMap =
    InstrumentUserProfileFunctionSettingsModel::ColorantIndexMap();

// The keys are cell values and are also cast to FunctionSettingsModel::PaperIndex by the
// whole-record read, so they have to match that enumeration.
QMap<int, QString> InstrumentUserProfileFunctionSettingsModel::PaperIndexMap()
{
    return {
        {0, QStringLiteral("REFL")},      {1, QStringLiteral("YI73")},       {2, QStringLiteral("YID1925")},
        {3, QStringLiteral("WI73")},      {4, QStringLiteral("WIBERGER")},   {5, QStringLiteral("WISTENSBY")},
        {6, QStringLiteral("TINT")},      {7, QStringLiteral("BRIGHTNESS")}, {8, QStringLiteral("YI98")},
        {9, QStringLiteral("YI05")},      {10, QStringLiteral("WI98")},      {11, QStringLiteral("WI05")},
    };
}

// The keys are cast to FunctionSettingsModel::Colorant and have to match it, as with the paper
// indices.
QMap<int, QString> InstrumentUserProfileFunctionSettingsModel::ColorantIndexMap()
{
    return {{0, QStringLiteral("TRANSPARENT")}, {1, QStringLiteral("OPAQUE")}, {2, QStringLiteral("TEXTILE_DYE")}};
}

InstrumentUserProfileFunctionSettingsModel::InstrumentUserProfileFunctionSettingsModel(const QString& setPrefix,
                                                                                       const QString& getPrefix,
                                                                                       QObject* parent)
    : SettingsRowModel(parent)
    , m_setPrefix(setPrefix)
    , m_getPrefix(getPrefix)
{
    // Unknown differs from off: it makes the first percentage write ask the instrument instead of
    // sending 0 over a patch that is on.
    m_switches.fill(SwitchState::Unknown);
}

int InstrumentUserProfileFunctionSettingsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Each call asks the instrument again, whatever the role. Although const, it changes two things:
// it notes the first failed line in m_failedRead, and reading a switch column sets the kept
// switch.
QVariant InstrumentUserProfileFunctionSettingsModel::data(const QModelIndex& index, int) const
{
    const Column* column = columnAt(index.column());
    if (!column || column->read == Read::None)
        return QVariant();
    const QString line = Line::getLine(m_getPrefix, QLatin1String(column->key));
    if (!Line::connected()) {
        // Only the first failure is kept, so that the caller learns where a run of reads broke and
        // not where it ended.
        if (m_failedRead.isEmpty())
            m_failedRead = line;
        return QVariant();
    }

    const QString reply = Line::get(line, &m_failedRead);
    // A reply that is no value of the setting fails the read as an unanswered one.
    if (!readsAsValue(*column, index.column(), reply) && m_failedRead.isEmpty())
        m_failedRead = line;
    switch (column->read) {
    case Read::Text:
        // Given as received: an illuminant pair is written without its degree sign, and none is
        // put back here.
        return reply;
    case Read::Number:
        return Line::fromHundredths(reply);
    case Read::Switch:
        // What the instrument holds is what the switch starts from; later
        // writes replace it.
        if (!reply.isEmpty())
            m_switches[size_t(column->patchSwitch)] = reply == QLatin1String("0") ? SwitchState::Off : SwitchState::On;
        return reply == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    case Read::PatchPercentage:
        return reply == QLatin1String("0") ? QString::fromLatin1(column->patchDefault) : reply;
    case Read::WordPair:
    case Read::WordTable:
    case Read::Press: {
        // A reply that is none of the setting's words is no value.
        const std::optional<int> choice = choiceOf(*column, index.column(), reply);
        if (!choice)
            return QVariant();
        // The position among the press words is turned into the enumeration's own value, which is
        // what the write side expects back in this cell.
        if (column->read == Read::Press)
            return int(*choice == 0 ? FunctionSettingsModel::PressOffset : FunctionSettingsModel::PressFlexoGravure);
        return *choice;
    }
    case Read::None:
        break;
    }
    return QVariant();
}

// Tells whether a patch is on, asking the instrument if nothing has been read or written yet. When
// the state still cannot be learned, `known` is false and the result must not be used.
bool InstrumentUserProfileFunctionSettingsModel::_switchOn(Switch which, bool* known)
{
    if (m_switches[which] == SwitchState::Unknown) {
        // In the order of the Switch values, the same numbers that buildColumns() gives as
        // patchSwitch: 0 is column 9, 1 is 10, 2 is 24 and 3 is 25.
        static const int switchColumns[SwitchCount] = {9, 10, 24, 25};
        // Called for its side effect: reading the column sets m_switches. The returned value is
        // not needed.
        data(index(0, switchColumns[which]));
    }
    *known = m_switches[which] != SwitchState::Unknown;
    return m_switches[which] == SwitchState::On;
}

// Turns a value into a complete set line. An empty result means that nothing may be sent, be it
// for a column without a setting, a switch, an unknown switch state or a value that fails its
// check. For a percentage column it may first cause a read of the switch.
QString InstrumentUserProfileFunctionSettingsModel::_setLine(int n, const QVariant& value)
{
    const Column* column = columnAt(n);
    if (!column)
        return QString();
    const QString key = QLatin1String(column->key);
    QString argument;
    bool ok = false;
    switch (column->write) {
    case Write::None:
    case Write::Switch:
        return QString();
    case Write::Word:
        ok = Line::word(value, column->words, &argument);
        break;
    case Write::Integer:
        ok = Line::integer(value, column->low, column->high, &argument);
        break;
    case Write::Number:
        ok = Line::toHundredths(value, &argument);
        break;
    case Write::PatchPercentage: {
        bool known = false;
        const bool on = _switchOn(Switch(column->patchSwitch), &known);
        // Without the state it is open whether the value or 0 is right, so neither is sent.
        if (!known)
            return QString();
        if (on) {
            ok = Line::integer(value, 0, 100, &argument);
        } else {
            // Off is written as 0 and the value is not looked at: with switch 9 off, writing 50 to
            // column 12 sends 0.
            argument = QStringLiteral("0");
            ok = true;
        }
        break;
    }
    case Write::WordPair: {
        int choice = 0;
        ok = Line::integer(value, 0, 1, &choice);
        argument = column->words.at(choice);
        break;
    }
    case Write::WordTable: {
        int choice = 0;
        const QMap<int, QString>& table = tableOf(n);
        // The upper limit follows the table, 11 for paper indices and 2 for colorants. The
        // contains() test refuses a number that would fall in a gap between keys, should a table
        // ever have one.
        ok = Line::integer(value, 0, table.lastKey(), &choice) && table.contains(choice);
        argument = table.value(choice);
        break;
    }
    case Write::Illuminant:
        ok = Line::illuminantObserver(value, &argument);
        break;
    case Write::ToneFormula:
        // The check runs on the instrument's spelling: "sctv" is the same formula.
        ok = Line::word(value, column->words, &argument) && !isSCTVandCorlaModel(argument);
        break;
    case Write::Press: {
        int press = 0;
        // The range runs between the two enumeration values, so PressOffset has to be the lower
        // one. Whatever passes and is not PressOffset is sent as the second word.
        ok = Line::integer(value, FunctionSettingsModel::PressOffset, FunctionSettingsModel::PressFlexoGravure, &press);
        argument = press == FunctionSettingsModel::PressOffset ? Thickness : Concentration;
        break;
    }
    }
    // The cases fill the argument even when the check failed, so this test has to come before the
    // line is put together.
    if (!ok) {
        qCDebug(lcInstrument).noquote() << QStringLiteral("Refused: a value for%1 that the instrument does not take").arg(key);
        return QString();
    }
    return Line::setLine(m_setPrefix, key, argument);
}

// The gate is asked first; while it is closed nothing is checked, sent or stored, not even a
// switch. True means that the instrument took the line, so a switch column gives false although
// its state was stored.
bool InstrumentUserProfileFunctionSettingsModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    return writeGateOpen() && writeCell(index, value);
}

// Writes one cell without asking the gate, which is why the whole-record write can use it
// directly. A failed write leaves the instrument's other settings and the record of sent values
// untouched.
bool InstrumentUserProfileFunctionSettingsModel::writeCell(const QModelIndex& index, const QVariant& value)
{
    if (!Line::connected())
        return false;
    const Column* column = columnAt(index.column());
    // Handled before a line is built, since nothing goes out for a switch. The new state reaches
    // the instrument with the next write of its percentage: 1 to column 9 and then 40 to column 12
    // sends 40.
    if (column && column->write == Write::Switch) {
        m_switches[size_t(column->patchSwitch)] = Line::isOn(value) ? SwitchState::On : SwitchState::Off;
        return false;
    }
    const QString line = _setLine(index.column(), value);
    if (line.isEmpty())
        return false;
    if (!Line::send(line)) {
        qCDebug(lcInstrument).noquote() << "Failed" << line << index;
        return false;
    }
    // Recorded only after the send succeeded, under the get line that reads the setting back, so a
    // later write to the same key replaces the earlier value. The value is the text after the last
    // space, which relies on arguments that contain no space.
    m_sent.insert(Line::getLine(m_getPrefix, QLatin1String(columnAt(index.column())->key)),
                  line.mid(line.lastIndexOf(QLatin1Char(' ')) + 1));
    return true;
}

QMap<QString, QString> InstrumentUserProfileFunctionSettingsModel::takeSent()
{
    QMap<QString, QString> sent;
    // The swap hands over the record and leaves an empty one in a single step, so no value is
    // given out twice.
    sent.swap(m_sent);
    return sent;
}

// Reads the whole record in SettingsOrder and stops at the first failure. It also brings the kept
// switches up to date, because the switch columns are read along the way.
bool InstrumentUserProfileFunctionSettingsModel::GetFunctionSettingsModel(FunctionSettingsModel& settings,
                                                                         QString* failedCommand,
                                                                         SecondReads secondReads)
{
    // Read into a copy: a read that fails part-way leaves the settings as they were.
    FunctionSettingsModel s(settings);
    // Single cell reads leave failures here too; one left over from earlier would end this run at
    // its first column.
    m_failedRead.clear();
    m_readDisagreed = false;
    for (const int n : SettingsOrder) {
        const QVariant v = data(index(0, n), Qt::EditRole);
        // The order of the tests matters. The second read takes place only if the first succeeded,
        // and a disagreement is noted only if the second read succeeded as well: 170 and then 180
        // is a disagreement, while an unanswered second read has already put its own line in
        // m_failedRead.
        if (m_failedRead.isEmpty() && secondReads == SecondReads::Own && readInRun(n)
            && data(index(0, n), Qt::EditRole) != v && m_failedRead.isEmpty()) {
            m_failedRead = Line::getLine(m_getPrefix, QLatin1String(columnAt(n)->key));
            m_readDisagreed = true;
        }
        if (!m_failedRead.isEmpty())
            break;
        // A reply that failed its check has ended the loop by now, so a zero from these
        // conversions is a real zero wherever the column holds a number. Each case uses just the
        // form that suits its field.
        const QString text = v.toString();
        const int number = v.toInt();
        const float real = v.toFloat();
        switch (n) {
        case 1: s.setBestMatchValue(text); break;
        case 2: s.setPcswiValue(text); break;
        case 3: s.setBlackYN(real); break;
        case 4: s.setCyanYN(real); break;
        case 5: s.setMagentaYN(real); break;
        case 6: s.setYellowYN(real); break;
        case 7: s.setSpotYN(real); break;
        case 8: s.setTrappingValue(text); break;
        case 9: s.setToneValueTintPatch2(Line::isOn(v)); break;
        case 10: s.setToneValueTintPatch3(Line::isOn(v)); break;
        case 11: s.setToneValueTintPatch1Percentage(number); break;
        case 12: s.setToneValueTintPatch2Percentage(number); break;
        case 13: s.setToneValueTintPatch3Percentage(number); break;
        case 14: s.setIllum1Metamerism(text); break;
        case 15: s.setIllum2Metamerism(text); break;
        case 16: s.setIllum3Metamerism(text); break;
        case 17: s.setStrengthCalculationMethod(FunctionSettingsModel::CalculationMethod(number)); break;
        case 18: s.setStrengthColorant(FunctionSettingsModel::Colorant(number)); break;
        case 19: s.setDensityAllSetting(text); break;
        case 20: s.setReflectionGraphScale100(number); break;
        case 21: s.setGrayBalancePercentage1(number); break;
        case 22: s.setGrayBalancePercentage2(number); break;
        case 23: s.setGrayBalancePercentage3(number); break;
        case 24: s.setGrayPatch2(Line::isOn(v)); break;
        case 25: s.setGrayPatch3(Line::isOn(v)); break;
        case 26: s.setDensityBalanceSetting(real); break;
        case 27: s.setPrintingPlateSettings(real); break;
        case 28: s.setPrintingPlateType(FunctionSettingsModel::PrintPlateType(number)); break;
        case 29: s.setPaperIndex1(FunctionSettingsModel::PaperIndex(number)); break;
        case 30: s.setPaperIndex2(FunctionSettingsModel::PaperIndex(number)); break;
        case 31: s.setPaperIndex3(FunctionSettingsModel::PaperIndex(number)); break;
        case 32: s.setPaperIndex4(FunctionSettingsModel::PaperIndex(number)); break;
        case 33: s.setColorSpace(FunctionSettingsModel::ColorSpace(number)); break;
        case 34: s.setSpread(FunctionSettingsModel::Spread(number)); break;
        case 35: s.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQC(number)); break;
        case 43: s.setDensityTvSolids(FunctionSettingsModel::DensityTvSolids(number)); break;
        case 44: s.setDensityTvTints(FunctionSettingsModel::DensityTvTints(number)); break;
        case 45: s.setPrintingPress(FunctionSettingsModel::PrintingPress(number)); break;
        case 38: s.setToneValueCyan(text); break;
        case 39: s.setToneValueMagenta(text); break;
        case 40: s.setToneValueYellow(text); break;
        case 41: s.setToneValueBlack(text); break;
        case 42: s.setToneValueSpot(text); break;
        default:
            break;
        }
    }
    // The failed line is the same whether a read went unanswered, gave no proper value or
    // disagreed with its repeat; m_readDisagreed tells the last case apart.
    if (!m_failedRead.isEmpty()) {
        if (failedCommand)
            *failedCommand = m_failedRead;
        return false;
    }
    settings = s;
    return true;
}

// Writes the record column by column and stops at the first one that does not go through. Columns
// written before that keep their new values in the instrument, as nothing is rolled back.
bool InstrumentUserProfileFunctionSettingsModel::SetFunctionSettingsModel(const FunctionSettingsModel& s)
{
    // Switches 9 and 10 come before percentages 12 and 13, and 24 and 25 before 22 and 23. In
    // another order a percentage would be sent according to the previous state of its switch.
    for (const int n : SettingsOrder) {
        QVariant value;
        // Set for the text fields only. An empty text means that the record has no choice for this
        // setting, while a number is sent even when it is 0.
        bool skipWhenEmpty = false;
        switch (n) {
        case 1: value = s.getBestMatchValue(); skipWhenEmpty = true; break;
        case 2: value = s.getPcswiValue(); skipWhenEmpty = true; break;
        case 3: value = s.getBlackYN(); break;
        case 4: value = s.getCyanYN(); break;
        case 5: value = s.getMagentaYN(); break;
        case 6: value = s.getYellowYN(); break;
        case 7: value = s.getSpotYN(); break;
        case 8: value = s.getTrappingValue(); skipWhenEmpty = true; break;
        case 9: value = s.getToneValueTintPatch2(); break;
        case 10: value = s.getToneValueTintPatch3(); break;
        case 11: value = s.getToneValueTintPatch1Percentage(); break;
        case 12: value = s.getToneValueTintPatch2Percentage(); break;
        case 13: value = s.getToneValueTintPatch3Percentage(); break;
        case 14: value = s.getIllum1Metamerism(); skipWhenEmpty = true; break;
        case 15: value = s.getIllum2Metamerism(); skipWhenEmpty = true; break;
        case 16: value = s.getIllum3Metamerism(); skipWhenEmpty = true; break;
        case 17: value = int(s.getStrengthCalculationMethod()); break;
        case 18: value = int(s.getStrengthColorant()); break;
        case 19: value = s.getDensityAllSetting(); skipWhenEmpty = true; break;
        case 20: value = s.getReflectionGraphScale100(); break;
        case 21: value = s.getGrayBalancePercentage1(); break;
        case 22: value = s.getGrayBalancePercentage2(); break;
        case 23: value = s.getGrayBalancePercentage3(); break;
        case 24: value = s.getGrayPatch2(); break;
        case 25: value = s.getGrayPatch3(); break;
        case 26: value = s.getDensityBalanceSetting(); break;
        case 27: value = s.getPrintingPlateSettings(); break;
        case 28: value = int(s.getPrintingPlateType()); break;
        case 29: value = int(s.getPaperIndex1()); break;
        case 30: value = int(s.getPaperIndex2()); break;
        case 31: value = int(s.getPaperIndex3()); break;
        case 32: value = int(s.getPaperIndex4()); break;
        case 33: value = int(s.getColorSpace()); break;
        case 34: value = int(s.getSpread()); break;
        case 35: value = int(s.getGrayBalanceQC()); break;
        case 38: value = s.getToneValueCyan(); skipWhenEmpty = true; break;
        case 39: value = s.getToneValueMagenta(); skipWhenEmpty = true; break;
        case 40: value = s.getToneValueYellow(); skipWhenEmpty = true; break;
        case 41: value = s.getToneValueBlack(); skipWhenEmpty = true; break;
        case 42: value = s.getToneValueSpot(); skipWhenEmpty = true; break;
        case 43: value = int(s.getDensityTvSolids()); break;
        case 44: value = int(s.getDensityTvTints()); break;
        case 45: value = int(s.getPrintingPress()); break;
        default: break;
        }
        // Skipping leaves the instrument's present value in place; an attempt to write the empty
        // text could end the whole run.
        if (skipWhenEmpty && value.toString().isEmpty())
            continue;
        const bool written = writeCell(index(0, n), value);
        // A switch column only keeps its switch and always answers false.
        if (columnAt(n)->write == Write::Switch) {
            // The answer of a switch column cannot tell a lost connection from the normal case, so
            // the connection is tested on its own.
            if (!Line::connected())
                return false;
            continue;
        }
        if (!written)
            return false;
    }
    return true;
}

// Supplies the model that decides about the SCTV formula. It also ends the unread state, so from
// here on the edition rule alone decides.
void InstrumentUserProfileFunctionSettingsModel::SetIntrumentModel(const QString& model)
{
    m_instrumentModel = model;
    m_instrumentModelUnread = false;
}

// For a model that could not be read. The old name is dropped so that the edition of an earlier
// instrument cannot decide, and SCTV is refused until a model is set.
void InstrumentUserProfileFunctionSettingsModel::SetIntrumentModelUnread()
{
    m_instrumentModel.clear();
    m_instrumentModelUnread = true;
}

// True when the value names SCTV and must be held back. The comparison is case-sensitive, so the
// caller passes the word after it has been brought to the instrument's spelling.
bool InstrumentUserProfileFunctionSettingsModel::isSCTVandCorlaModel(const QString& value) const
{
    // An unread model counts like the entry edition, so SCTV is refused in doubt. Other formulas
    // pass whatever the model is.
    return value.contains(Sctv)
           && (m_instrumentModelUnread || EditionRules::isEntryEdition(EditionRules::model(m_instrumentModel)));
}
