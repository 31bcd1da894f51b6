/*
 * Maps numbered columns of a settings row onto text commands for a measuring instrument, and
 * copies a whole ColorSettingsModel in and out through the same columns. A table built once gives
 * each usable column its key and its family, and the family decides how a reply is checked and
 * shown and how a value is turned into a command. Reads go through data(), which notes a failure
 * in m_failedRead; writes go through writeCell() and _setLine(), which record what was sent in
 * m_sent. The averaging switch and the tolerance type are remembered between calls because other
 * columns depend on them, so column 8 must be written before 9, and 38 before the limits in 39 to
 * 51.
 */
#include "InstrumentUserProfileColorSettingsModel.h"

#include "ColorSettingsModel.h"
#include "EditionRules.h"
#include "InstrumentLog.h"
#include "InstrumentSettingsLine.h"
#include "InstrumentVersion.h"
#include "MeasurementEnums.h"
#include "ReplyReader.h"
#include "SettingsVocabulary.h"

#include <QDebug>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

using Line = InstrumentSettingsLine;

// Selects the branch taken in readsAsValue(), data() and _setLine(); a new family needs a case in
// all three.
enum class Family {
    None,
    Text,          // vocabulary words
    M3Text,        // vocabulary words; "M3" hidden on the film edition
    Flag,          // "1"/"0" <-> "true"/"false"
    RawFlag,       // "1"/"0" as they are
    Number,        // hundredths
    Gated,         // hundredths, only while the column's tolerance type is current
    // Shares its key with AveragingCount: read from the count, and on a write only remembered,
    // never sent.
    AveragingSwitch,
    AveragingCount,
    WhiteBase,     // one function's white base
    // Computed from the eleven single white bases; it has no key and cannot be written.
    CombinedWhiteBase,
    // The opposite of the flag behind the same key; read only, since the plain flag column does
    // the writing.
    InvertedPrecision,
    // Read as a word such as "DLCH", but shown and set as its number, here 2.
    ToleranceType,
};

struct Column
{
    // Starts with a space, so it can be joined straight onto a prefix. Stays null for a column
    // without a line of its own.
    const char* key = nullptr;
    Family family = Family::None;
    QStringList words;
    // Used by Gated columns only, with values 1 to 5; 0 elsewhere, so tolerance type 0 matches no
    // limit.
    int toleranceType = 0;
};

const QString Absolute = QStringLiteral("ABSOLUTE");
const QString MinusPaper = QStringLiteral("MINUSPAPER");
const QString Individual = QStringLiteral("INDIVIDUAL");
const QString ToleranceTypeQuery = QStringLiteral("# TolTypeDefault");
const QString VersionGet = QStringLiteral("VERSION GET");
constexpr int MaximumAveragingCount = 99;

// The eleven white-base columns, in the order they are read and written.
const int WhiteBaseColumns[] = {26, 27, 28, 29, 53, 30, 31, 32, 33, 34, 52};

// Fills the table by column number. ColumnCount must be above 53, the highest number set here.
// Numbers that are not set, such as 0, 35 and 36, keep Family::None and are treated as absent by
// columnAt().
QVector<Column> buildColumns()
{
    QVector<Column> c(InstrumentUserProfileColorSettingsModel::ColumnCount);
    auto set = [&](int n, const char* key, Family family, const QStringList& words = QStringList()) {
        c[n].key = key;
        c[n].family = family;
        c[n].words = words;
    };
    const QStringList& conditions = SettingsVocabulary::conditions();
    const QStringList& inks = SettingsVocabulary::inks();
    set(1, " ColorIllumFilter", Family::M3Text, conditions);
    set(2, " ActiveDeltaE", Family::Text, SettingsVocabulary::deltaEMethods());
    set(3, " DensityIllumFilter", Family::M3Text, conditions);
    set(4, " DensityStatus", Family::Text, SettingsVocabulary::densityStatuses());
    set(5, " IllumObs", Family::Text, SettingsVocabulary::illuminantObservers());
    set(6, " PassFail", Family::Flag);
    set(7, " AllowStdAuto", Family::Flag);
    set(8, " MeasAverageMode", Family::AveragingSwitch);
    set(9, " MeasAverageMode", Family::AveragingCount);
    set(10, " AllowSampleStore", Family::Flag);
    // Only the family is set: the null key makes _setLine() give up, and data() answers this
    // column before it needs a key.
    c[11].family = Family::CombinedWhiteBase;
    set(12, " DensityPrecision", Family::InvertedPrecision);
    set(13, " DensityPrecision", Family::Flag);
    set(14, " dE00KL", Family::Number);
    set(15, " dE00KC", Family::Number);
    set(16, " dE00KH", Family::Number);
    set(17, " dE94KL", Family::Number);
    set(18, " dE94KC", Family::Number);
    set(19, " dE94KH", Family::Number);
    set(20, " dEcmcl", Family::Number);
    set(21, " dEcmcc", Family::Number);
    set(22, " InkOrderOne", Family::Text, inks);
    set(23, " InkOrderTwo", Family::Text, inks);
    set(24, " InkOrderThree", Family::Text, inks);
    set(25, " InkOrderFour", Family::Text, inks);
    const QStringList& bases = SettingsVocabulary::functionWhiteBases();
    set(26, " WhiteBaseDensity", Family::WhiteBase, bases);
    set(27, " WhiteBaseAllDensities", Family::WhiteBase, bases);
    set(28, " WhiteBaseDensityTrend", Family::WhiteBase, bases);
    set(29, " WhiteBaseDensityLab", Family::WhiteBase, bases);
    set(30, " WhiteBaseDensityBalance", Family::WhiteBase, bases);
    set(31, " WhiteBaseContrast", Family::WhiteBase, bases);
    set(32, " WhiteBaseHueErrorGrayness", Family::WhiteBase, bases);
    set(33, " WhiteBaseInksQC", Family::WhiteBase, bases);
    set(34, " WhiteBaseGrayBalanceQC", Family::WhiteBase, bases);
    set(37, " SubstrateCompensation", Family::RawFlag);
    set(38, " TolTypeDefault", Family::ToleranceType);
    // Several columns share one key and differ only in the type they belong to: " Tol1default"
    // serves column 39 for type 1, 42 for type 2, 45 for type 3, 46 for type 4 and 50 for type 5.
    const struct {
        int column;
        const char* key;
        int type;
    } limits[] = {
        {39, " Tol1default", 1}, {40, " Tol2default", 1}, {41, " Tol3default", 1}, {42, " Tol1default", 2},
        {43, " Tol2default", 2}, {44, " Tol3default", 2}, {45, " Tol1default", 3}, {46, " Tol1default", 4},
        {47, " Tol2default", 4}, {48, " Tol3default", 4}, {49, " Tol4default", 4}, {50, " Tol1default", 5},
        {51, " Tol2default", 5},
    };
    for (const auto& limit : limits) {
        set(limit.column, limit.key, Family::Gated);
        // Must follow set(), which leaves the type at 0; without it the limit would never match a
        // current type.
        c[limit.column].toleranceType = limit.type;
    }
    set(52, " WhiteBaseBestMatch", Family::WhiteBase, bases);
    set(53, " WhiteBaseDensityLch", Family::WhiteBase, bases);
    return c;
}

// The table is built on the first call and then shared, so pointers handed out by columnAt() stay
// valid for the rest of the run.
const QVector<Column>& columns()
{
    static const QVector<Column> table = buildColumns();
    return table;
}

// Returns null for a number out of range and for a gap in the table, so callers need one check for
// both.
const Column* columnAt(int n)
{
    if (n < 0 || n >= columns().size() || columns().at(n).family == Family::None)
        return nullptr;
    return &columns().at(n);
}

// Whether a reply reads as a value of the column's setting.
bool readsAsValue(const Column& column, const QString& reply)
{
    // Blanks around a reply do not count against it here; the check works on a trimmed copy.
    const QString text = reply.trimmed();
    switch (column.family) {
    case Family::None:
    case Family::CombinedWhiteBase:
        // No single reply stands behind these families, so there is nothing to reject.
        return true;
    case Family::Text:
    case Family::M3Text:
    case Family::WhiteBase:
        // One of the setting's words: an empty answer (one cut short or
        // lost) is none.
        return ReplyReader::word(text, column.words).has_value();
    case Family::Flag:
    case Family::RawFlag:
    case Family::InvertedPrecision:
        return text == QLatin1String("0") || text == QLatin1String("1");
    case Family::Number:
    case Family::Gated:
        // The bounds apply to the raw reply in hundredths: 1.0e9 there is 1.0e7 in the units
        // shown.
        return ReplyReader::number(text, -1.0e9, 1.0e9).has_value();
    case Family::AveragingSwitch:
    case Family::AveragingCount:
        // Both averaging columns read the same count, so the switch too accepts 0 to 99 and not
        // just 0 or 1.
        return ReplyReader::integer(text, 0, MaximumAveragingCount).has_value();
    case Family::ToleranceType:
        return ReplyReader::word(text, InstrumentUserProfileColorSettingsModel::_DefaultToleranceIndexMap.values())
            .has_value();
    }
    return false;
}

} // namespace

// Links type numbers to the instrument's words. Reads look up the number by word, writes the word
// by number, and the last key is the upper bound for a value to be set.
const QMap<int, QString> InstrumentUserProfileColorSettingsModel::_DefaultToleranceIndexMap =
    InstrumentUserProfileColorSettingsModel::DefaultToleranceIndexMap();

QMap<int, QString> InstrumentUserProfileColorSettingsModel::DefaultToleranceIndexMap()
{
    return {
        {0, QStringLiteral("NONE")},     {1, QStringLiteral("DLAB")},
        {2, QStringLiteral("DLCH")},     {3, QStringLiteral("DE")},
        {4, QStringLiteral("DDENSITY")}, {SpotDensityTolerance, QStringLiteral("DDENSITYSPOT")},
    };
}

InstrumentUserProfileColorSettingsModel::InstrumentUserProfileColorSettingsModel(const QString& setPrefix,
                                                                                 const QString& getPrefix,
                                                                                 QObject* parent)
    : SettingsRowModel(parent)
    , m_setPrefix(setPrefix)
    , m_getPrefix(getPrefix)
{
}

int InstrumentUserProfileColorSettingsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant InstrumentUserProfileColorSettingsModel::fmtBoolText(const QVariant& value)
{
    return Line::flipBoolText(value, QString());
}

// Asks for the type as a number and refreshes the remembered one. A reply that is not a
// non-negative integer gives -1, which matches no limit column, and leaves the remembered type as
// it was.
int InstrumentUserProfileColorSettingsModel::_queryToleranceType() const
{
    const QString reply = Line::get(m_getPrefix + ToleranceTypeQuery, &m_failedRead);
    const std::optional<qint64> type = ReplyReader::integer(reply, 0, std::numeric_limits<int>::max());
    if (!type)
        return -1;
    m_toleranceType = static_cast<int>(*type);
    return m_toleranceType;
}

// Each call on a connected line asks for the version first and then for the setting itself; no
// cell value is kept here. An empty QVariant can mean a hidden value as well as a failure, so
// m_failedRead is what tells them apart. The role makes no difference to the result.
QVariant InstrumentUserProfileColorSettingsModel::data(const QModelIndex& index, int role) const
{
    if (!Line::connected()) {
        // An earlier failure is kept. With none noted, a lost connection is reported as a failed
        // version query, which stops GetColorSettingsModel() at its first column.
        if (m_failedRead.isEmpty())
            m_failedRead = VersionGet;
        return QVariant();
    }
    const QString version = Line::get(VersionGet, &m_failedRead);
    const Column* column = columnAt(index.column());
    if (!column)
        return QVariant();

    if (column->family == Family::CombinedWhiteBase) {
        // Reads every single base through data() itself and collects the distinct words. Ten times
        // ABSOLUTE and once MINUSPAPER gives INDIVIDUAL; eleven times ABSOLUTE gives ABSOLUTE.
        // Other words and empty results are ignored, and with neither of the two words present the
        // cell is empty.
        QSet<QString> seen;
        for (const int n : WhiteBaseColumns)
            seen.insert(data(this->index(0, n), role).toString());
        const bool absolute = seen.contains(Absolute);
        const bool minusPaper = seen.contains(MinusPaper);
        if (absolute && minusPaper)
            return Individual;
        if (absolute)
            return Absolute;
        if (minusPaper)
            return MinusPaper;
        return QVariant();
    }
    if (column->family == Family::Gated) {
        // Each tolerance type has its own limits behind the same keys: a limit
        // of another type than the current one is not shown.
        if (_queryToleranceType() != column->toleranceType)
            return QVariant();
    }

    const QString line = Line::getLine(m_getPrefix, QLatin1String(column->key));
    const QString reply = Line::get(line, &m_failedRead);
    // A reply that is no value of the setting fails the read as an unanswered one.
    if (!readsAsValue(*column, reply) && m_failedRead.isEmpty())
        m_failedRead = line;
    switch (column->family) {
    case Family::Text:
    case Family::WhiteBase:
        return reply;
    case Family::M3Text:
        // A hidden M3 is an empty value and not a failed read, so a full read carries on with an
        // empty text.
        if (reply == Ombrel::FilterName(Ombrel::FilterM3) && !EditionRules::allowsM3(InstrumentVersion::parse(version)))
            return QVariant();
        return reply;
    case Family::Flag:
        return fmtBoolText(reply);
    case Family::RawFlag:
        return reply;
    case Family::Number:
    case Family::Gated:
        return Line::fromHundredths(reply);
    case Family::AveragingSwitch: {
        // A count of 0 or 1 means no averaging; a reply of "5" makes the switch "1".
        const bool off = reply == QLatin1String("0") || reply == QLatin1String("1");
        // An empty reply must not settle the switch, or _averagingOn() would report a state nobody
        // had read.
        if (!reply.isEmpty())
            m_averaging = off ? 0 : 1;
        return off ? QStringLiteral("0") : QStringLiteral("1");
    }
    case Family::AveragingCount:
        return reply;
    case Family::InvertedPrecision:
        if (reply == QLatin1String("0"))
            return QStringLiteral("true");
        if (reply == QLatin1String("1"))
            return QStringLiteral("false");
        return reply;
    case Family::ToleranceType: {
        // A word that is not in the map ends up as type 0, "NONE"; readsAsValue() has already
        // marked such a reply as failed.
        int type = 0;
        for (auto it = _DefaultToleranceIndexMap.cbegin(); it != _DefaultToleranceIndexMap.cend(); ++it) {
            if (it.value() == reply) {
                type = it.key();
                break;
            }
        }
        if (!reply.isEmpty())
            m_toleranceType = type;
        return type;
    }
    case Family::None:
    case Family::CombinedWhiteBase:
        break;
    }
    return QVariant();
}

// Tells whether averaging is on, reading column 8 just for its side effect on m_averaging when the
// state is still negative, meaning unknown. If that read brings no reply, *known is false and the
// result must not be used.
bool InstrumentUserProfileColorSettingsModel::_averagingOn(bool* known)
{
    if (m_averaging < 0)
        data(index(0, 8));
    *known = m_averaging >= 0;
    return m_averaging == 1;
}

// Uses the remembered type when there is one, unlike data(), so limits written after column 38 are
// matched against the type just chosen. May still return -1 if the query fails.
int InstrumentUserProfileColorSettingsModel::_toleranceType()
{
    if (m_toleranceType < 0)
        _queryToleranceType();
    return m_toleranceType;
}

// Builds the command for one column, or returns an empty string. The two empty cases differ:
// *refused is true when the value is unacceptable and false when the column simply has nothing to
// send. For the tolerance type it also updates m_toleranceType.
QString InstrumentUserProfileColorSettingsModel::_setLine(int n, const QVariant& value, bool* refused)
{
    *refused = false;
    const Column* column = columnAt(n);
    if (!column || !column->key)
        return QString();
    const QString key = QLatin1String(column->key);
    QString argument;
    bool ok = false;
    switch (column->family) {
    case Family::None:
    case Family::CombinedWhiteBase:
    case Family::InvertedPrecision:
    case Family::AveragingSwitch:
        return QString();
    case Family::Text:
    case Family::M3Text:
    case Family::WhiteBase: {
        QString text = value.toString();
        // Drops the degree sign before the word is looked up, so a text with "2°" is compared as
        // "2".
        text.remove(QChar(0x00B0));
        ok = Line::word(text, column->words, &argument);
        break;
    }
    case Family::Flag:
    case Family::RawFlag:
        ok = Line::flag(value, &argument);
        break;
    case Family::Number:
        ok = Line::toHundredths(value, &argument);
        break;
    case Family::Gated:
        if (_toleranceType() != column->toleranceType)
            return QString(); // another type's limit: nothing to send
        ok = Line::toHundredths(value, &argument);
        break;
    case Family::AveragingCount: {
        bool known = false;
        const bool on = _averagingOn(&known);
        // Without knowing the switch, neither the count nor 0 can be chosen, so the value is
        // refused.
        if (!known) {
            ok = false;
        } else if (on) {
            ok = Line::integer(value, 0, MaximumAveragingCount, &argument);
        } else {
            // With averaging off the given count is ignored: a value of 5 is sent as 0, which
            // reads back as switch off.
            argument = QStringLiteral("0");
            ok = true;
        }
        break;
    }
    case Family::ToleranceType: {
        int type = 0;
        // An invalid value stands for type 0. The range check alone would let through a number
        // between two keys, hence the extra look into the map.
        ok = Line::integer(value.isValid() ? value : QVariant(0), 0, _DefaultToleranceIndexMap.lastKey(), &type)
             && _DefaultToleranceIndexMap.contains(type);
        if (ok) {
            // The limit columns compare against this, so the limits of the new type are accepted
            // from here on.
            m_toleranceType = type;
            argument = _DefaultToleranceIndexMap.value(type);
        }
        break;
    }
    }
    if (!ok) {
        *refused = true;
        // No blank before %1, because the key brings its own leading space.
        qCDebug(lcInstrument).noquote() << QStringLiteral("Refused: a value for%1 that the instrument does not take").arg(key);
        return QString();
    }
    return Line::setLine(m_setPrefix, key, argument);
}

bool InstrumentUserProfileColorSettingsModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    // The gate applies to edits made through the model interface; SetColorSettingsModel() calls
    // writeCell() directly and does not pass it.
    return writeGateOpen() && writeCell(index, value);
}

// Returns true only if a command was sent. False therefore covers refused values and failed sends,
// which also emit settingError(), as well as columns with nothing to send, which stay silent.
bool InstrumentUserProfileColorSettingsModel::writeCell(const QModelIndex& index, const QVariant& value)
{
    if (!Line::connected())
        return false;
    const int n = index.column();
    const Column* column = columnAt(n);
    if (column && column->family == Family::AveragingSwitch) {
        // Kept for the next write of column 9, which carries the switch to the instrument as its
        // count.
        m_averaging = Line::isOn(value) ? 1 : 0;
        return false;
    }
    bool refused = false;
    const QString line = _setLine(n, value, &refused);
    if (line.isEmpty()) {
        if (refused)
            emit settingError(n);
        return false;
    }
    const bool sent = Line::send(line);
    // A line that is not empty implies that columnAt() found the column, so the pointer needs no
    // second check.
    if (column->family == Family::WhiteBase)
        emit dataChanged(index, index);
    if (!sent) {
        emit settingError(n);
        return false;
    }
    // Files the value under the matching read command, so it can be compared with a later reply.
    // The value is whatever follows the last space, "1" in a line ending in " PassFail 1", which
    // relies on arguments without spaces. A second write under the same key replaces the first.
    m_sent.insert(Line::getLine(m_getPrefix, QLatin1String(column->key)), line.mid(line.lastIndexOf(QLatin1Char(' ')) + 1));
    return true;
}

// Hands over the record and leaves it empty, so each call returns only what was sent since the one
// before.
QMap<QString, QString> InstrumentUserProfileColorSettingsModel::takeSent()
{
    QMap<QString, QString> sent;
    sent.swap(m_sent);
    return sent;
}

bool InstrumentUserProfileColorSettingsModel::GetColorSettingsModel(ColorSettingsModel& settings,
                                                                   QString* failedCommand)
{
    // Read into a copy: a read that fails part-way leaves the settings as they were.
    ColorSettingsModel s(settings);
    // Reads made earlier through data() may have left a failure behind, which would end this read
    // at once.
    m_failedRead.clear();
    // Every column with a family appears once; the gaps 35 and 36 are left out. Column 11 reads
    // all the single white bases itself, and they are read again for their own fields.
    static const int order[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                18, 19, 20, 21, 26, 27, 28, 29, 53, 30, 31, 32, 33, 34, 52, 22, 23,
                                24, 25, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
    for (const int n : order) {
        const QVariant v = data(index(0, n), Qt::EditRole);
        // Must come before the value is used, since after a failure v may be empty or not a value
        // of the setting.
        if (!m_failedRead.isEmpty())
            break;
        const QString text = v.toString();
        const bool on = Line::isOn(v);
        double real = 0.0;
        // A value that is not a number is stored as 0.0.
        if (!Line::number(v, &real))
            real = 0.0;
        switch (n) {
        case 1: s.setCifValue(text); break;
        case 2: s.setDeMethodValue(text); break;
        case 3: s.setDifValue(text); break;
        case 4: s.setDsValue(text); break;
        case 5: s.setIllumObsValue(text); break;
        case 6: s.setPassFail(on); break;
        case 7: s.setAutoStandard(on); break;
        case 8: s.setSampleAvg(on); break;
        case 9: s.setSampleAvgTot(v.toInt()); break;
        case 10: s.setSampleStg(on); break;
        case 11: s.setWhiteBase(text); break;
        case 12: s.setDensityPrecisionNormal(on); break;
        case 13: s.setDensityPrecisionHigh(on); break;
        case 14: s.setDe2000L(real); break;
        case 15: s.setDe2000C(real); break;
        case 16: s.setDe2000H(real); break;
        case 17: s.setDe94L(real); break;
        case 18: s.setDe94C(real); break;
        case 19: s.setDe94H(real); break;
        case 20: s.setDecmcL(real); break;
        case 21: s.setDecmcC(real); break;
        case 22: s.setInkOrder1stInk(text); break;
        case 23: s.setInkOrder2ndInk(text); break;
        case 24: s.setInkOrder3rdInk(text); break;
        case 25: s.setInkOrder4thInk(text); break;
        case 26: s.setDensityWhiteBase(text); break;
        case 27: s.setAllDensitiesWhiteBase(text); break;
        case 28: s.setDensityTrendWhiteBase(text); break;
        case 29: s.setDensityLabWhiteBase(text); break;
        case 30: s.setCMYBalanceWhiteBase(text); break;
        case 31: s.setContrastWhiteBase(text); break;
        case 32: s.setHueErrorGraynessWhitebase(text); break;
        case 33: s.setInkQCWhitebase(text); break;
        case 34: s.setGrayBalanceWhiteBase(text); break;
        case 37: s.setSubstrateCompensation(on); break;
        case 38: s.setDefaultTolerance(ColorSettingsModel::EDefaultTolerance(v.toInt())); break;
        case 39: s.setDefaultToleranceDLABLLimit(real); break;
        case 40: s.setDefaultToleranceDLABALimit(real); break;
        case 41: s.setDefaultToleranceDLABBLimit(real); break;
        case 42: s.setDefaultToleranceDLCHLLimit(real); break;
        case 43: s.setDefaultToleranceDLCHCLimit(real); break;
        case 44: s.setDefaultToleranceDLCHHLimit(real); break;
        case 45: s.setDefaultToleranceCURDELimit(real); break;
        case 46: s.setDefaultToleranceDDENSITYCLimit(real); break;
        case 47: s.setDefaultToleranceDDENSITYMLimit(real); break;
        case 48: s.setDefaultToleranceDDENSITYYLimit(real); break;
        case 49: s.setDefaultToleranceDDENSITYKLimit(real); break;
        case 50: s.setDefaultToleranceDDENSITYSPOTLimit(real); break;
        // The wavelength travels in hundredths like the limits: "550.5" is 551 nm.
        case 51: s.setDefaultToleranceDDENSITYSPOTWL(int(std::lround(real))); break;
        case 52: s.setBestMatchWhiteBase(text); break;
        case 53: s.setDensityLchWhiteBase(text); break;
        default: break;
        }
    }
    if (!m_failedRead.isEmpty()) {
        if (failedCommand)
            *failedCommand = m_failedRead;
        return false;
    }
    // Reached only when every column was read, so the caller gets a complete set or no change at
    // all.
    settings = s;
    return true;
}

// Writes the settings column by column and stops at the first one that fails. Commands sent before
// that point are not taken back; takeSent() tells which they were.
bool InstrumentUserProfileColorSettingsModel::SetColorSettingsModel(const ColorSettingsModel& s)
{
    if (!Line::connected())
        return false;
    const auto write = [this](int column, const QVariant& value) {
        return writeCell(index(0, column), value);
    };
    // An empty text counts as done and sends nothing, so a field that was read as empty, such as a
    // hidden M3 filter, does not end the write.
    const auto writeText = [&](int column, const QString& text) { return text.isEmpty() || write(column, text); };

    if (!writeText(1, s.getCifValue()) || !writeText(2, s.getDeMethodValue()) || !writeText(3, s.getDifValue())
        || !writeText(4, s.getDsValue()) || !writeText(5, s.getIllumObsValue()))
        return false;
    if (!write(6, s.getPassFail()) || !write(7, s.getAutoStandard()))
        return false;
    // Must precede column 9. The result is ignored because writeCell() returns false for the
    // switch even when all is well.
    write(8, s.getSampleAvg()); // keeps the averaging switch; sends nothing
    if (!write(9, s.getSampleAvgTot()) || !write(10, s.getSampleStg()))
        return false;
    // The combined white base and the normal precision have no line of their
    // own: the white bases and the precision flag carry them.
    if (!write(13, s.getDensityPrecisionHigh()))
        return false;
    // In column order from 14 on: index 3, the first dE94 weight, goes to column 17.
    const double weights[] = {s.getDe2000L(), s.getDe2000C(), s.getDe2000H(), s.getDe94L(),
                              s.getDe94C(),   s.getDe94H(),   s.getDecmcL(),  s.getDecmcC()};
    for (int i = 0; i < 8; ++i) {
        if (!write(14 + i, weights[i]))
            return false;
    }
    // Must keep the order of WhiteBaseColumns, which is not numeric: the fifth entry belongs to
    // column 53 and the last to column 52.
    const QString whiteBases[] = {s.getDensityWhiteBase(),       s.getAllDensitiesWhiteBase(),
                                  s.getDensityTrendWhiteBase(),  s.getDensityLabWhiteBase(),
                                  s.getDensityLchWhiteBase(),    s.getCMYBalanceWhiteBase(),
                                  s.getContrastWhiteBase(),      s.getHueErrorGraynessWhitebase(),
                                  s.getInkQCWhitebase(),         s.getGrayBalanceWhiteBase(),
                                  s.getBestMatchWhiteBase()};
    for (int i = 0; i < 11; ++i) {
        if (!writeText(WhiteBaseColumns[i], whiteBases[i]))
            return false;
    }
    if (!writeText(22, s.getInkOrder1stInk()) || !writeText(23, s.getInkOrder2ndInk())
        || !writeText(24, s.getInkOrder3rdInk()) || !writeText(25, s.getInkOrder4thInk()))
        return false;
    // The type goes out before the limits, because writing it sets the remembered type that lets
    // them through.
    if (!write(37, s.getSubstrateCompensation()) || !write(38, int(s.getDefaultTolerance())))
        return false;

    // Only the limits of the type just written have a line; each of those must go through.
    const QVariant limits[] = {s.getDefaultToleranceDLABLLimit(),     s.getDefaultToleranceDLABALimit(),
                               s.getDefaultToleranceDLABBLimit(),     s.getDefaultToleranceDLCHLLimit(),
                               s.getDefaultToleranceDLCHCLimit(),     s.getDefaultToleranceDLCHHLimit(),
                               s.getDefaultToleranceCURDELimit(),     s.getDefaultToleranceDDENSITYCLimit(),
                               s.getDefaultToleranceDDENSITYMLimit(), s.getDefaultToleranceDDENSITYYLimit(),
                               s.getDefaultToleranceDDENSITYKLimit(), s.getDefaultToleranceDDENSITYSPOTLimit(),
                               s.getDefaultToleranceDDENSITYSPOTWL()};
    const int type = int(s.getDefaultTolerance());
    for (int i = 0; i < 13; ++i) {
        const int n = 39 + i;
        // Limits of other types must be skipped here: writeCell() returns false for them, which
        // would end the write as a failure. Type 2 leaves columns 42 to 44, and type 0 leaves
        // none.
        if (columns().at(n).toleranceType != type)
            continue;
        if (!write(n, limits[i]))
            return false;
    }
    return true;
}
