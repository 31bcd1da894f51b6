/*
 * Talks to the instrument in text commands and turns its replies into model colours with spectra,
 * colour values, densities, tone values and tolerances. Colours listed with addColor() wait in
 * m_colors, sorted by key, while the query steps walk them one by one: selectColor() finds the
 * index, the ask functions fetch the data, and the result is set on the colour. takeColors() then
 * hands the colours over. The ask functions leave their answers in the shared m_reply and
 * m_numbers, so an answer must be used before the next question of its kind. A step returns false
 * either with m_error set by fail() or with m_cancelled set by nextItem().
 */
#include "LibraryInstrumentReadAccessor.h"

#include "AgreedRead.h"
#include "ColorLibrary.h"
#include "ColorSpecification.h"
#include "ColorSpecificationCollection.h"
#include "DBSource.h"
#include "InstrumentSource.h"
#include "RecordVocabulary.h"
#include "ReplyReader.h"
#include "ReplyText.h"
#include "Spectro.h"

#include <QCoreApplication>
#include <QStringBuilder>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

using ColorDataDoubles = Ombrel::ColorLibraryColor::ColorDataDoubles;
using ColorDataLabLch = Ombrel::ColorLibraryColor::ColorDataLabLch;
using ColorDataDensity = Ombrel::ColorLibraryColor::ColorDataDensity;
using ColorDataToneValue = Ombrel::ColorLibraryColor::ColorDataToneValue;

// "<family> <what> <index> " and the like: the start of a colour's commands.
LibraryInstrumentReadAccessor::Line commandPrefix(const QString& family, const char* what, int index)
{
    // The prefix ends in a space so that a caller can append the next word directly: family
    // "PATCH", "GET REFL" and index 3 give "PATCH GET REFL 3 ".
    LibraryInstrumentReadAccessor::Line prefix;
    prefix << family << ' ' << what << ' ' << index << ' ';
    return prefix;
}

// Illuminant and observer of a word of RecordVocabulary::illuminantObservers() ("D65/10").
// The illuminant is a view of the word.
void illumObs(const QString& word, QStringView* illum, int* observer)
{
    // "D65/10" has its slash at 3, which gives "D65" and 10. Without a slash the whole word is the
    // illuminant and the observer is 0, as it is when the part after the slash does not read as a
    // number. Because the illuminant points into the word, the word must outlive it.
    const int slash = word.indexOf(QLatin1Char('/'));
    *illum = slash < 0 ? QStringView(word) : QStringView(word).left(slash);
    *observer = slash < 0 ? 0 : word.midRef(slash + 1).toInt();
}

// A standard's density tolerance holds its spot limit in the instrument's first
// place ("spot or C") when it names a spot wavelength, which comes as the first
// coefficient: the limit and the wavelength go back to their own values (5 and
// 6), so the spot limit is not read as a cyan one.
void placeSpotDensityLimit(Tolerance& tolerance)
{
    // The first coefficient decides whether this is a spot limit: below 400 or above 700 it is not
    // taken as a wavelength and the tolerance stays as read. Limit 0.05 with coefficient 560 ends
    // as value 5 = 0.05, value 6 = 560 and value 1 = 0.
    const double wavelength = tolerance.GetCoefficient(1);
    if (wavelength < 400.0 || wavelength > 700.0)
        return;
    // Value 1 has to be copied before it is cleared two lines below, or the limit would be lost.
    tolerance.SetValue(5, tolerance.GetValue(1));
    tolerance.SetValue(6, wavelength);
    tolerance.SetValue(1, 0.0);
}

// The context is spelled out because a free function has no tr() of its own; Subject::text() takes
// its wording from here.
QString translate(const char* text)
{
    return QCoreApplication::translate("LibraryInstrumentReadAccessor", text);
}


} // namespace

// The database source is made here and deleted in the destructor. The instrument source is only
// pointed to, so it must outlive the accessor.
LibraryInstrumentReadAccessor::LibraryInstrumentReadAccessor(InstrumentSource& instrument, QObject* parent)
    : LibraryInstrumentAccessor(parent)
    , _dbSource(new DBSource(nullptr))
    , _instrumentSource(&instrument)
{
}

// takeColors() empties m_colors, so a colour already handed over is not deleted a second time
// here.
LibraryInstrumentReadAccessor::~LibraryInstrumentReadAccessor()
{
    // The colours of a read that did not get as far as handing them over.
    for (const Listed& listed : m_colors)
        delete listed.query.color;
    delete _dbSource;
}

// Takes ownership of the colour until takeColors() gives it away or a later listing of the same
// key replaces it.
void LibraryInstrumentReadAccessor::addColor(int key, const QueryColor& query, Ombrel::ColorLibraryColor* color)
{
    // Keys come ascending: a colour goes after those listed before it.
    auto listed = m_colors.end();
    // The binary search runs only when the key is not above the last one. With 10, 11 and 12
    // listed, 13 goes straight to the end, while 11 is looked up and found. The order kept here is
    // what colorAt() and takeColors() rely on.
    if (!m_colors.empty() && m_colors.back().key >= key)
        listed = std::lower_bound(m_colors.begin(), m_colors.end(), key,
                                  [](const Listed& l, int k) { return l.key < k; });
    // The test against end() must come first, as there is no entry to compare when the key is
    // higher than those listed.
    if (listed != m_colors.end() && listed->key == key) {
        // A key listed again: the colour made for it before goes.
        if (listed->query.color != color)
            delete listed->query.color;
        listed->query = query;
    } else {
        // insert() may move the storage and so invalidate the old iterator; the returned one
        // points at the new entry.
        listed = m_colors.insert(listed, Listed{key, query});
    }
    // Set after both branches because the query was copied whole, with whatever colour pointer it
    // carried; the colour passed in is the one that counts.
    listed->query.color = color;
}

// Passes ownership of the colours to the caller, keyed as they were listed. Since m_colors is
// ascending, each insertion at the end of the map is a correct hint and needs no search.
QMap<int, Ombrel::ColorLibraryColor*> LibraryInstrumentReadAccessor::takeColors()
{
    QMap<int, Ombrel::ColorLibraryColor*> colors;
    for (const Listed& listed : m_colors)
        colors.insert(colors.cend(), listed.key, listed.query.color);
    // From here on the list holds no colours, so neither the destructor nor a later step can reach
    // those handed over.
    m_colors.clear();
    return colors;
}

// Finds the colour by binary search, which needs m_colors sorted by key. The result is null for a
// key that is not listed; otherwise the colour still belongs to the list.
Ombrel::ColorLibraryColor* LibraryInstrumentReadAccessor::colorAt(int key) const
{
    const auto listed = std::lower_bound(m_colors.cbegin(), m_colors.cend(), key,
                                         [](const Listed& l, int k) { return l.key < k; });
    return listed != m_colors.cend() && listed->key == key ? listed->query.color : nullptr;
}

void LibraryInstrumentReadAccessor::_PostProcessColorMap(Ombrel::ColorLibrary& library,
                                                         const QMap<int, Ombrel::ColorLibraryColor*>& colors)
{
    // QMap::values() follows the keys, so the library receives its colours in ascending key order.
    library.SetColors(colors.values(), true);
}

// The default for a library without a specification step: true lets the chain in
// _DidPrepareGetLibrary() go on, where false would count as a failed read.
bool LibraryInstrumentReadAccessor::_DidGetColorSpecifications(Ombrel::ColorSpecificationCollection&, const QString&)
{
    return true;
}

// Succeeds without touching the library, for readers that have nothing to do in this step.
bool LibraryInstrumentReadAccessor::_DidGetColors(Ombrel::ColorLibrary&, const QString&)
{
    return true;
}

// Runs the read as a chain of virtual steps, which subclasses override for their kind of library.
// A false result means either a failure, described in m_error, or a cancel, marked in m_cancelled.
bool LibraryInstrumentReadAccessor::_DidPrepareGetLibrary(Ombrel::ColorLibrary& library)
{
    emit sgSetProgressDialogLabelText(tr("Preparing Library ..."));
    emit sgProgressReset();
    // The read's own figure is the source's (nextItem()).
    _instrumentSource->progress().advance(readFraction());
    // Checked before the first step, so a read cancelled this early sends none of the steps'
    // commands.
    if (_instrumentSource->progress().cancelled()) {
        m_cancelled = true;
        return false;
    }

    const QString name = library.name();
    // The && chain stops at the first step that returns false. No later step runs, so the message
    // that step left in m_error is not overwritten, and the colour specifications are asked for
    // only after the measured data and the tolerances.
    return _DidGetVersionIsReadOnly(library, name) && _DidGetReflectanceData(name)
        && _DidGetLabLCHData(name, Ombrel::ColorSpaceLab) && _DidGetLabLCHData(name, Ombrel::ColorSpaceLch)
        && _DidGetDensityData(name) && _DidGetTVTVIData(name, Ombrel::ColorSpaceToneValue)
        && _DidGetTVTVIData(name, Ombrel::ColorSpaceToneValueIncrease) && _DidGetTolerances(name)
        && _DidGetColorSpecifications(library.colorSpecifications(), name);
}

// Works in two stages: the colours' data are walked once and their specifications noted by colour
// space, then the notes are added space by space. The notes are pointers into the colours' data,
// so the data must not change between the two stages.
void LibraryInstrumentReadAccessor::_PopulateColorSpecifications(Ombrel::ColorSpecificationCollection& specifications)
{
    // The order is that of every colour's spectra, then every colour's
    // L*a*b*, and so on, each colour's by measurement condition: one walk
    // of the colours notes each space's specifications as they come, each
    // object once. Colours of one read share a handful of objects; past a
    // few dozen the collection's own look-up keeps each once.
    static constexpr Ombrel::EColorSpace spaces[] = {
        Ombrel::ColorSpaceSpectral, Ombrel::ColorSpaceLab,        Ombrel::ColorSpaceLch,
        Ombrel::ColorSpaceDensity,  Ombrel::ColorSpaceToneValue, Ombrel::ColorSpaceToneValueIncrease};
    constexpr int Remembered = 64;
    // Each space's specifications, as the colours' data hold them.
    QVarLengthArray<const QSharedPointer<Ombrel::ColorSpecification>*, 16> met[std::size(spaces)];
    // Gives the space's place in the list above, or the list's size when it is not there; the
    // caller tests for that value and skips such data.
    auto placeOf = [](Ombrel::EColorSpace space) {
        return int(std::find(std::begin(spaces), std::end(spaces), space) - std::begin(spaces));
    };
    for (const Listed& listed : m_colors) {
        listed.query.color->forEachColorData(
            [&](Ombrel::EFilter, Ombrel::EColorSpace space, const Ombrel::ColorLibraryColor::ColorData* data) {
                const QSharedPointer<Ombrel::ColorSpecification>& specification = data->specification();
                const int place = placeOf(space);
                if (!specification || place == int(std::size(spaces)))
                    return;
                auto& noted = met[place];
                const auto same = [&](const QSharedPointer<Ombrel::ColorSpecification>* held) {
                    // Compares the objects' addresses and not their contents. This finds repeats
                    // because specificationFor() gives colours measured under the same conditions
                    // the same object.
                    return held->data() == specification.data();
                };
                // The scan is limited to lists shorter than Remembered, so many distinct
                // specifications do not make each colour slower than the last. Beyond that length
                // repeats are noted too.
                if (noted.size() < Remembered && std::any_of(noted.cbegin(), noted.cend(), same))
                    return;
                noted.append(&specification);
            });
    }
    // If colour 1 has spectra and L*a*b* and colour 2 has the same two, the specifications of both
    // spectra are added first and those of both L*a*b* values after them.
    for (const auto& noted : met) {
        for (const QSharedPointer<Ombrel::ColorSpecification>* specification : noted)
            specifications.AddSpecification(*specification);
    }
}

// --- the channel ---

QString LibraryInstrumentReadAccessor::Subject::text() const
{
    // The position stands in only for a missing name. A subject with neither gives an empty text,
    // for which fail() puts in the item being read.
    return m_name->isEmpty() && m_position > 0 ? translate("the colour at position %1").arg(m_position) : *m_name;
}

// The default constructor runs first, so the line is empty and ready before text is appended.
LibraryInstrumentReadAccessor::Line::Line(const QString& text) : Line()
{
    *this << text;
}

// Moves the line from its inline buffer to a heap array the first time it is needed, bringing
// along the bytes written so far. It returns where the new bytes go: the caller must write exactly
// `more` bytes there, before the line grows again.
char* LibraryInstrumentReadAccessor::Line::extendLong(int more)
{
    if (m_long.isNull())
        m_long = QByteArray(m_inline, m_length);
    // The array keeps a zero after its bytes.
    m_long.resize(m_length + more);
    char* const at = m_long.data() + m_length;
    m_length += more;
    return at;
}

// Writes one byte per UTF-16 unit, which is why the word's size is also the number of bytes to
// reserve. Units below 0x100 keep their Latin-1 value, so "é" becomes the byte 0xE9, while "€"
// (0x20AC) becomes "?".
LibraryInstrumentReadAccessor::Line& LibraryInstrumentReadAccessor::Line::operator<<(const QString& word)
{
    char* out = extend(word.size());
    for (const QChar c : word)
        *out++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
    return *this;
}

// Sixteen characters are enough for any 32-bit int, as -2147483648 takes eleven. to_chars() writes
// no terminating zero, so the length is passed on explicitly.
LibraryInstrumentReadAccessor::Line& LibraryInstrumentReadAccessor::Line::operator<<(int number)
{
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << QLatin1String(digits, int(end - digits));
}

// Makes a single exchange. Any result but an answer goes to failUnanswered(), which records the
// reason and returns false, so the caller can simply return.
bool LibraryInstrumentReadAccessor::askOnce(const Line& line, const Subject& subject, QString& reply)
{
    const ReplyReader::Answer::Kind kind = ReplyReader::ask(line.bytes(), reply);
    return kind == ReplyReader::Answer::Kind::Answered || failUnanswered(kind, line, subject);
}

// Accepts an answer only when two of up to three tries agree, so that one garbled reply does not
// end up in the data. The tries go into `reply`, m_again and m_third, so `reply` must not be one
// of those two members; m_reply is fine.
bool LibraryInstrumentReadAccessor::ask(const Line& line, const Subject& subject, QString& reply)
{
    QString* const answers[] = {&reply, &m_again, &m_third};
    int agreed = 0;
    const AgreedRead::Outcome outcome = AgreedRead::twoOfThree(
        [&](int i) { return askOnce(line, subject, *answers[i]); },
        [&answers](int i, int j) { return *answers[i] == *answers[j]; }, &agreed);
    if (outcome == AgreedRead::Outcome::Disagreed)
        return failDisagreed(line, subject, reply, m_again);
    // No message is set here because the askOnce() that failed has already left one.
    if (outcome == AgreedRead::Outcome::Unread)
        return false;
    // When the agreed answer is not the first, it is swapped into `reply`, the only place where
    // the caller looks for it.
    if (agreed != 0)
        reply.swap(*answers[agreed]);
    return true;
}

bool LibraryInstrumentReadAccessor::failDisagreed(const Line& line, const Subject& subject, const QString& first,
                                                  const QString& second)
{
    // Both answers are cut to 40 characters to keep the message readable. They are filled in by
    // one arg() call, so a "%2" inside the first answer is not mistaken for a place to fill.
    return fail(subject, line.text(),
                tr("the instrument answered \"%1\", then \"%2\", then otherwise again.")
                    .arg(first.left(40), second.left(40)));
}

// Uses a reply of its own, so a value the caller still holds in m_reply survives. The GUID is
// written only when the answer reads as one.
bool LibraryInstrumentReadAccessor::askGuid(const Line& line, const Subject& subject, QString* guid)
{
    QString reply;
    if (!ask(line, subject, reply))
        return false;
    const std::optional<QString> read = ReplyReader::guid(reply);
    if (!read)
        return fail(subject, line.text(), tr("\"%1\" is not a GUID.").arg(reply.left(40)));
    *guid = *read;
    return true;
}

// Turns an exchange without an answer into a message and returns false. The connection is tested
// first, since a lost one explains the other two cases and is the more useful thing to tell the
// user.
bool LibraryInstrumentReadAccessor::failUnanswered(ReplyReader::Answer::Kind kind, const Line& line,
                                                   const Subject& subject)
{
    if (!ReplyReader::isConnected())
        return fail(subject, line.text(), tr("the instrument is no longer connected."));
    if (kind == ReplyReader::Answer::Kind::Unreadable)
        return fail(subject, line.text(), tr("the instrument's answer did not read."));
    return fail(subject, line.text(), tr("the instrument did not answer."));
}

// Parses a reply that was already fetched, without asking again; `values` stays as it was when the
// reply is not a list of numbers.
bool LibraryInstrumentReadAccessor::numbersOf(const Line& line, const Subject& subject, const QString& reply,
                                              QVector<double>* values)
{
    const std::optional<QVector<double>> read = ReplyReader::numbers(reply);
    if (!read)
        return fail(subject, line.text(), tr("\"%1\" is not a list of numbers.").arg(reply.left(40)));
    *values = *read;
    return true;
}

bool LibraryInstrumentReadAccessor::askNumbersOnce(const Line& line, const Subject& subject, NumbersAnswer& answer,
                                                    int fewest)
{
    const ReplyReader::Answer::Kind kind =
        ReplyReader::askNumbers(line.bytes(), answer.values, answer.text, &answer.read, fewest);
    return kind == ReplyReader::Answer::Kind::Answered || failUnanswered(kind, line, subject);
}

// On success the numbers are in m_numbers and stay there until the next askNumbers(); word and
// text questions do not disturb them. An empty answer is a success with `empty` set, so the caller
// decides whether missing data matters.
bool LibraryInstrumentReadAccessor::askNumbers(const Line& line, const Subject& subject, bool* empty, int fewest)
{
    // As ask(): two answers alike, of the first three.
    NumbersAnswer* const answers = m_numbersAnswers;
    int agreed = 0;
    const AgreedRead::Outcome outcome = AgreedRead::twoOfThree(
        [&](int i) { return askNumbersOnce(line, subject, answers[i], fewest); },
        [answers](int i, int j) { return answers[i] == answers[j]; }, &agreed);
    // Disagreement is judged before the format: a single answer that is not numbers can be
    // outvoted by two that are, and only an agreed one is reported as malformed below.
    if (outcome == AgreedRead::Outcome::Disagreed)
        return failDisagreed(line, subject, answers[0].shown(), answers[1].shown());
    if (outcome == AgreedRead::Outcome::Unread)
        return false;
    // The storage goes back and forth: no read-out is copied.
    m_numbers.swap(answers[agreed].values);
    m_reply.swap(answers[agreed].text);
    const ReplyReader::NumbersRead read = answers[agreed].read;
    *empty = read == ReplyReader::NumbersRead::Empty;
    // The swap may have brought in values left from an earlier question. After clearing, callers
    // that go on with an empty answer read 0 through value().
    if (*empty)
        m_numbers.clear();
    if (read == ReplyReader::NumbersRead::NotNumbers)
        return fail(subject, line.text(), tr("\"%1\" is not a list of numbers.").arg(m_reply.left(40)));
    return true;
}

// Answers of different kinds are unequal. Numeric ones are compared by value, so "1.0" and "1.00"
// agree although their text differs; the others are compared by their text.
bool LibraryInstrumentReadAccessor::NumbersAnswer::operator==(const NumbersAnswer& other) const
{
    if (read != other.read)
        return false;
    return read == ReplyReader::NumbersRead::Numbers ? values == other.values : text == other.text;
}

QString LibraryInstrumentReadAccessor::NumbersAnswer::shown() const
{
    if (read != ReplyReader::NumbersRead::Numbers)
        return text;
    QStringList numbers;
    // Eight values are enough to tell two answers apart in a message, and failDisagreed() cuts the
    // text further.
    for (const double value : values.mid(0, 8))
        numbers << QString::number(value, 'g', 10);
    return numbers.join(QLatin1Char(' '));
}

// Records the message and returns false, so that callers can write "return fail(...)". A later
// failure replaces an earlier message.
bool LibraryInstrumentReadAccessor::fail(const Subject& subject, const QString& line, const QString& why)
{
    QString named = subject.text();
    // The name falls back in steps: the subject's own text, then the item given to setReadItem(),
    // then a general "the library".
    if (named.isEmpty())
        named = m_readItem.isEmpty() ? tr("the library") : m_readItem;
    m_error = tr("Reading %1 from the instrument failed at \"%2\": %3").arg(named, line.left(80), why);
    return false;
}

// Sets the name that fail() uses for questions about the whole item, where the subject has neither
// a name nor a position.
void LibraryInstrumentReadAccessor::setReadItem(const QString& name, const QString& unnamed)
{
    m_readItem = name.isEmpty() ? unnamed : name;
}

QString LibraryInstrumentReadAccessor::nameRefusal()
{
    return tr("the name is longer than %1 characters or holds control characters.").arg(ReplyText::MaxNameLength);
}

// Tells three cases apart: a number from 0 to `max`, an empty reply, which succeeds with count 0
// and `answered` false, and a failure. The upper limit also bounds the loops that callers run up
// to the count and keeps the conversion to int in range.
bool LibraryInstrumentReadAccessor::readCount(const Line& line, const Subject& subject, int max, int* count,
                                              bool* answered)
{
    QString& reply = m_reply;
    *count = 0;
    if (!ask(line, subject, reply))
        return false;
    *answered = !reply.isEmpty();
    if (reply.isEmpty())
        return true;
    const std::optional<qint64> value = ReplyReader::integer(reply, 0, max);
    if (!value)
        return fail(subject, line.text(),
                    tr("the count \"%1\" is not a number from 0 to %2.").arg(reply.left(20)).arg(max));
    *count = int(*value);
    return true;
}

// Accepts only one of the given words, so that an unexpected reply stops the read and is not
// turned into some default value further on. `word` is cleared first and is therefore empty after
// a failure.
bool LibraryInstrumentReadAccessor::askWord(const Line& line, const Subject& subject, const QStringList& words,
                                            QString* word)
{
    const QString& reply = m_reply;
    word->clear();
    if (!ask(line, subject, m_reply))
        return false;
    // The instrument names a slot without a value too ("NONE", "M0",
    // "D50/2", "Unknown Density Status"): an empty or cut-short answer is no word.
    const std::optional<QString> read = ReplyReader::word(reply, words);
    if (!read)
        return fail(subject, line.text(), tr("\"%1\" is not a word the instrument gives here.").arg(reply.left(40)));
    *word = *read;
    return true;
}

// Checks a reported count by selecting the position after it, where a refusal is the good outcome.
// With a count of 12, position 13 is selected: an answer means there are more colours than
// reported and fails the read.
bool LibraryInstrumentReadAccessor::confirmCount(const QueryFamily& family, int count, const Subject& subject)
{
    Line select;
    select << family.word << " SELECT " << (count + 1) << " INDEX";
    const ReplyReader::Answer answer = ReplyReader::ask(select.text());
    if (answer.answered())
        return fail(subject, select.text(),
                    tr("the instrument holds a colour at position %1, past the count it reported.").arg(count + 1));
    // Only a refusal in words on a live connection confirms the count. Silence proves nothing
    // about position 13 and is treated as a failed exchange.
    if (!ReplyReader::isConnected() || !answer.refusedInWords())
        return failUnanswered(answer.kind(), select, subject);
    return true;
}

// Counts one colour of one pass, shows the progress and tells whether to go on. Cancelling is
// tested on both sides of advance(), so a cancel that arrives while the progress is being shown
// stops the read at this colour and not at the next.
bool LibraryInstrumentReadAccessor::nextItem()
{
    InstrumentProgress& progress = _instrumentSource->progress();
    if (!progress.cancelled()) {
        // The limit keeps the figure from passing the total when a colour is selected more often
        // than reserveColors() planned for.
        m_itemsDone = std::min(m_itemsDone + 1, m_itemsTotal);
        progress.advance(readFraction());
        if (!progress.cancelled())
            return true;
    }
    m_cancelled = true;
    return false;
}

// Weighs the passes, as some take longer per colour than others. With 10 colours and 25 items
// done, passes 0 and 1 count with their full weight and pass 2 with half of its own, since 25 / 10
// is 2 and the remainder is 5.
double LibraryInstrumentReadAccessor::readFraction() const
{
    const int count = m_itemsTotal / Passes;
    // Without colours there is nothing to divide by; this is also the result when progress is
    // shown before any colours are reserved.
    if (count <= 0)
        return 0.0;
    int whole = 0;
    int done = 0;
    const int pass = m_itemsDone / count;
    for (int p = 0; p < Passes; ++p) {
        whole += m_passWeights[p];
        if (p < pass)
            done += m_passWeights[p] * count;
        else if (p == pass)
            done += m_passWeights[p] * (m_itemsDone % count);
    }
    // The whole figure is the reader's to show, once the read is whole.
    return std::min(0.99, double(done) / (double(whole) * count));
}

// Gives the instrument's index for a colour, from the instrument the first time and from m_indexes
// afterwards. In later passes the instrument may therefore still have another colour selected,
// which is why the data commands carry the index themselves.
bool LibraryInstrumentReadAccessor::selectColor(const QueryFamily& family, const QueryColor& color, int* index)
{
    // Every pass over the colours selects each one first.
    if (!nextItem())
        return false;
    // The index a colour has on the instrument does not change during a read:
    // each colour is selected once and every later step takes its index.
    if (color.position > 0 && color.position < m_indexes.size() && m_indexes.at(color.position) != 0) {
        *index = m_indexes.at(color.position);
        return true;
    }
    if (!selectColorOnInstrument(family, color, index))
        return false;
    // Grows the table for a position beyond the reserved count. The entries in between become 0,
    // which means not yet selected.
    if (color.position >= m_indexes.size())
        m_indexes.resize(color.position + 1);
    m_indexes[color.position] = *index;
    return true;
}

// Must run before the passes start, since it sets the totals that nextItem() and readFraction()
// work with. The listing pass gets its weight from the caller; the other weights stay as they are.
void LibraryInstrumentReadAccessor::reserveColors(int count, int listingWeight)
{
    // Listing positions and indexes run from 1 to the count.
    m_indexes.fill(0, count + 1);
    m_itemsTotal = count * Passes;
    m_itemsDone = 0;
    m_passWeights[0] = listingWeight;
    // Holds one row per index, from 0 to the count, with SlotCount + 1 entries in each;
    // walkSlots() uses entry 0 of a row as its mark and the rest for the slots.
    m_slotTypes.resize((count + 1) * (SlotCount + 1));
    m_colors.reserve(size_t(count));
}

// Selects by position and then reads the selection back. The index stays 0 until both have
// succeeded.
bool LibraryInstrumentReadAccessor::selectColorOnInstrument(const QueryFamily& family, const QueryColor& color,
                                                            int* index)
{
    *index = 0;
    const Subject subject(color.name, color.position);
    Line select;
    select << family.word << " SELECT " << color.position << " INDEX";
    QString& reply = m_reply;
    // One exchange will do here because the reply's content is not used: the question that
    // follows, asked until two answers agree, decides whether the selection took place.
    if (!askOnce(select, subject, reply))
        return false;
    // A selection is confirmed before anything of the colour is read: the
    // instrument names the colour it holds selected, and only the position
    // asked for is read (a select answered but not carried out leaves the
    // previous colour selected, whose data would go to this one).
    Line currentLine;
    // Without a position the same command asks what is selected now.
    currentLine << family.word << " SELECT";
    if (!ask(currentLine, subject, reply))
        return false;
    const QString current = currentLine.text();
    const std::optional<std::pair<qint64, QString>> selected = ReplyReader::selection(reply, MaxColors);
    if (!selected)
        return fail(subject, current, tr("\"%1\" is not an index and a name.").arg(reply.left(40)));
    // If position 3 was asked for and the instrument names 4 and "Magenta", the read stops with
    // "the instrument reports patch 4 (Magenta) as selected, not 3."
    if (selected->first != color.position) {
        // A selection carried out on another colour or patch: the user is
        // told which one, by its position and its name.
        const QString item = family.word == QLatin1String("PATCH") ? tr("patch %1") : tr("colour %1");
        const QString other = item.arg(selected->first);
        return fail(subject, current,
                    tr("the instrument reports %1 as selected, not %2.")
                        .arg(selected->second.isEmpty() ? other : tr("%1 (%2)").arg(other, selected->second),
                             QString::number(color.position)));
    }
    *index = int(selected->first);
    return true;
}

int LibraryInstrumentReadAccessor::firstColorKey(const QString& table)
{
    // toInt() gives 0 when the database's value does not read as an int.
    return _dbSource->NextAvailableSequenceNumber(table).toInt();
}

// Hands out one shared object per combination of filter, illuminant and observer. Colours measured
// alike hold the same object, so changing one of these would change it for all of them.
QSharedPointer<Ombrel::ColorSpecification> LibraryInstrumentReadAccessor::specificationFor(Ombrel::EFilter filter,
                                                                                           QStringView illum,
                                                                                           int observer)
{
    for (const QSharedPointer<Ombrel::ColorSpecification>& made : qAsConst(m_specifications)) {
        if (made->filter() == filter && made->observer() == observer && QStringView(made->illum()) == illum)
            return made;
    }
    // A read meets a handful of conditions. Past a few dozen (an instrument
    // naming a new illuminant for each colour) each gets one of its own, so
    // the look-up stays short.
    constexpr int Kept = 32;
    // The illuminant is copied into a string of its own because the view points into a word that
    // belongs to the caller.
    QSharedPointer<Ombrel::ColorSpecification> made =
        Ombrel::DefaultColorSpecification(filter, illum.toString(), observer);
    if (m_specifications.size() < Kept)
        m_specifications.append(made);
    return made;
}

QString LibraryInstrumentReadAccessor::commandLine(const QString& prefix, const char* what, int number)
{
    // Going through Line gives this form the same one-byte characters as the commands that are
    // sent.
    return commandLine(Line(prefix), what, number).text();
}

LibraryInstrumentReadAccessor::Line LibraryInstrumentReadAccessor::commandLine(const Line& prefix, const char* what,
                                                                               int number)
{
    // Works on a copy, so one prefix serves many commands: "PATCH GET COLORSPACE 3 " with "TYPE"
    // and 2 gives "PATCH GET COLORSPACE 3 TYPE 2".
    Line line = prefix;
    line << what << ' ' << number;
    return line;
}

LibraryInstrumentReadAccessor::Line LibraryInstrumentReadAccessor::SlotQuery::operator()(const char* what) const
{
    // Uses the slot number at the time of the call, so walkSlots() only has to change `slot` to
    // aim the same query at the next slot.
    return commandLine(prefix, what, slot);
}

// --- query steps ---

bool LibraryInstrumentReadAccessor::queryReflectance(const QueryFamily& family, Ombrel::EFilter cloudFilter)
{
    // Each colour is asked for one spectrum per measurement condition in this list. A condition
    // without data is skipped, but a spectrum of the wrong length ends the whole read.
    static const Ombrel::EFilter conditions[] = {Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2,
                                                 Ombrel::FilterM3};
    for (const Listed& listed : m_colors) {
        const QueryColor& color = listed.query;
        const Subject subject(color.name, color.position);
        if (color.cloud) {
            // A cloud colour's spectrum comes from the cloud libraries kept locally.
            QList<QString> libraries;
            // The libraries are tried in the order given, and the first one holding a colour of
            // this name with a spectrum under `cloudFilter` supplies it. If none does, the colour
            // is left without a spectrum and the read goes on.
            _dbSource->getKolvaneColorLibraryItems(libraries);
            for (const QString& libraryName : libraries) {
                Ombrel::ColorLibraryColor found;
                if (!_dbSource->DidGetKVColorLibraryColorWithName(found, libraryName, color.name)
                    || !found.HasReflectanceData(cloudFilter))
                    continue;
                const auto* data = dynamic_cast<const ColorDataDoubles*>(
                    found.colorData(cloudFilter, Ombrel::ColorSpaceSpectral));
                if (data) {
                    color.color->setColorData(*data, cloudFilter, Ombrel::ColorSpaceSpectral);
                    break;
                }
            }
            // Leaves before selectColor(), so the instrument is not asked about a cloud colour and
            // the progress does not count it here.
            continue;
        }

        int index = 0;
        if (!selectColor(family, color, &index))
            return false;
        const Line prefix = commandPrefix(family.word, "GET REFL", index);
        for (const Ombrel::EFilter filter : conditions) {
            Line line = prefix;
            line << Ombrel::FilterName(filter);
            bool empty = false;
            if (!askNumbers(line, subject, &empty))
                return false;
            if (empty)
                continue;
            const QVector<double>& percents = m_numbers;
            // Steps that use the spectrum count on a fixed number of values, so a shorter or
            // longer one is refused and not padded or cut.
            if (percents.size() != ReflectanceCount)
                return fail(subject, line.text(),
                            tr("a spectrum of %1 values; %2 are needed.").arg(percents.size()).arg(ReflectanceCount));
            if (std::all_of(percents.cbegin(), percents.cend(), [](double value) { return value == 0.0; }))
                continue; // all zeros: no data under this condition
            auto data = std::make_unique<ColorDataDoubles>();
            QVector<double>& values = data->values();
            values.resize(ReflectanceCount);
            // The instrument sends percentages and the model holds fractions: 45.2 becomes 0.452.
            std::transform(percents.cbegin(), percents.cend(), values.begin(),
                           [](double value) { return value / 100.0; });
            // Spectra are given D50 and the 2 degree observer whatever the condition; the
            // instrument is not asked for them as it is for the other colour spaces.
            data->setSpecification(specificationFor(filter, QStringLiteral("D50"), 2));
            color.color->setColorData(std::move(data), filter, Ombrel::ColorSpaceSpectral);
        }
    }
    return true;
}

// The walk shared by the L*a*b*, L*C*h, density and tone value steps. It calls `read` for each
// slot that is of the wanted space and flagged valid; a false from `read` ends the walk, so a
// reader returns true for a slot that merely has no data.
bool LibraryInstrumentReadAccessor::walkSlots(const QueryFamily& family, Ombrel::EColorSpace space,
                                              const SlotReader& read)
{
    const QString word = RecordVocabulary::colorSpaceWord(space);
    for (const Listed& listed : m_colors) {
        const QueryColor& color = listed.query;
        const Subject subject(color.name, color.position);
        int index = 0;
        if (!selectColor(family, color, &index))
            return false;
        // The slots' types, asked once per colour and kept for every later step.
        // The row's first entry says whether the types were asked.
        if ((index + 1) * (SlotCount + 1) > m_slotTypes.size())
            m_slotTypes.resize((index + 1) * (SlotCount + 1));
        // Taken after the resize, which may move the array. Rows lie one after another: slot 2 of
        // index 3 is entry 3 * (SlotCount + 1) + 2.
        QString* const types = m_slotTypes.data() + index * (SlotCount + 1);
        // A row not yet asked for has a null first entry. The first step to visit a colour asks
        // for all its slot types, and later steps, such as L*C*h after L*a*b*, take them from
        // here.
        const bool known = !types[0].isNull();
        if (!known)
            types[0] = QStringLiteral("asked");
        SlotQuery query{commandPrefix(family.word, "GET COLORSPACE", index), 0};
        for (int slot = 1; slot <= SlotCount; ++slot) {
            query.slot = slot;
            if (!known && !askWord(query("TYPE"), subject, RecordVocabulary::colorSpaceTypes(), &types[slot]))
                return false;
            if (types[slot] != word)
                continue;
            const QString& reply = m_reply;
            // Only slots of the wanted space get this far, which spares the instrument the
            // question for the others.
            if (!ask(query("VALID"), subject, m_reply))
                return false;
            const std::optional<bool> valid = ReplyReader::flag(reply);
            if (!valid)
                return fail(subject, query("VALID").text(), tr("\"%1\" is not a flag.").arg(reply.left(20)));
            if (*valid && !read(color, subject, index, query))
                return false;
        }
    }
    return true;
}

// Reads the condition, illuminant and observer of a slot and finds the matching shared
// specification. These questions overwrite m_reply but leave m_numbers alone, so a reader may call
// this between fetching its numbers and using them.
bool LibraryInstrumentReadAccessor::readConditions(const Subject& subject, const SlotQuery& query,
                                                   Ombrel::EFilter* filter,
                                                   QSharedPointer<Ombrel::ColorSpecification>* specification)
{
    QString condition;
    if (!askWord(query("ILLUMFILTER"), subject, RecordVocabulary::conditions(), &condition))
        return false;
    *filter = RecordVocabulary::condition(condition);
    QString illumObserver;
    if (!askWord(query("ILLUMOBS"), subject, RecordVocabulary::illuminantObservers(), &illumObserver))
        return false;
    QStringView illum;
    int observer = 0;
    // `illum` points into `illumObserver`, which lives until the end of the method and so past the
    // look-up that uses it.
    illumObs(illumObserver, &illum, &observer);
    *specification = specificationFor(*filter, illum, observer);
    return true;
}

bool LibraryInstrumentReadAccessor::queryLabLch(const QueryFamily& family, Ombrel::EColorSpace space)
{
    // Other spaces hold no such triple; they count as done without a question to the instrument.
    if (space != Ombrel::ColorSpaceLab && space != Ombrel::ColorSpaceLch)
        return true;
    auto read = [&](const QueryColor& color, const Subject& subject, int, const SlotQuery& query) {
        const Line dataLine = query("DATA");
        bool empty = false;
        if (!askNumbers(dataLine, subject, &empty, 3))
            return false;
        // A valid slot without numbers is no error: the colour just gets no value from it.
        if (empty)
            return true;
        // L*, a*, b* (or L*, C*, h) by position; further numbers are not part of the value.
        if (m_numbers.size() < 3)
            return fail(subject, dataLine.text(), tr("\"%1\" does not hold three values.").arg(m_reply.left(40)));
        auto data = std::make_unique<ColorDataLabLch>(QVector<double>(m_numbers.cbegin(), m_numbers.cbegin() + 3));
        Ombrel::EFilter filter = Ombrel::FilterM0;
        QSharedPointer<Ombrel::ColorSpecification> specification;
        if (!readConditions(subject, query, &filter, &specification))
            return false;
        data->setSpecification(specification);
        // A later slot of the same condition replaces an earlier one.
        color.color->setColorData(std::move(data), filter, space);
        return true;
    };
    return walkSlots(family, space, read);
}

bool LibraryInstrumentReadAccessor::queryDensity(const QueryFamily& family)
{
    auto read = [&](const QueryColor& color, const Subject& subject, int index, const SlotQuery& query) {
        auto made = std::make_unique<ColorDataDensity>();
        ColorDataDensity& data = *made;
        // The white base in the instrument's own words, never translated ones.
        Line baseLine;
        // The white base is asked by colour index alone and not by slot, so every density slot of
        // a colour gets the same one.
        baseLine << family.word << " GET DENSITYBASE " << index;
        QString word;
        if (!askWord(baseLine, subject, RecordVocabulary::whiteBases(), &word))
            return false;
        data.setWhiteBase(Ombrel::WhiteBaseFromName(word));
        if (!askWord(query("DENSITYSTATUS"), subject, RecordVocabulary::densityStatuses(), &word))
            return false;
        data.setDensityStatus(Ombrel::DensityStatusFromName(word));
        const Line dataLine = query("DATA");
        bool empty = false;
        if (!askNumbers(dataLine, subject, &empty))
            return false;
        const QVector<double>& values = m_numbers;
        // The status has to be known before the numbers can be understood: "1.25 560" is density
        // 1.25 at wavelength 560 under the spectral status, but cyan and magenta under another.
        // value() gives 0 for a missing number, and the wavelength loses its decimals.
        if (data.densityStatus() == Ombrel::DensityStatusSpectral) {
            // The density, then the wavelength of a spot colour's spectral density.
            data.setDensityValue(values.value(0));
            data.setSingleWaveLength(static_cast<int>(values.value(1)));
            data.setDensityColor(ColorDataDensity::DensityColorSpot);
        } else if (values.size() >= 2) {
            // Cyan, magenta, yellow, black: the first density above 0 is the
            // colour's, and its place says which density it is.
            for (int i = 0; i < values.size(); ++i) {
                // "0 1.42 0 0" stops at i = 1 and gives density 1.42 for magenta, the place after
                // cyan. When no number is above 0 the density is left as it was made.
                if (values.at(i) > 0.0) {
                    data.setDensityValue(values.at(i));
                    // Only the first four places stand for a colour; a density found further on is
                    // kept without naming one.
                    if (i < 4)
                        data.setDensityColor(ColorDataDensity::DensityColorCyan + i);
                    break;
                }
            }
        }
        Ombrel::EFilter filter = Ombrel::FilterM0;
        QSharedPointer<Ombrel::ColorSpecification> specification;
        if (!readConditions(subject, query, &filter, &specification))
            return false;
        data.setSpecification(specification);
        // Stored even when no density was found, unlike the tone values, where such a slot is
        // dropped.
        color.color->setColorData(std::move(made), filter, Ombrel::ColorSpaceDensity);
        return true;
    };
    return walkSlots(family, Ombrel::ColorSpaceDensity, read);
}

bool LibraryInstrumentReadAccessor::queryToneValues(const QueryFamily& family, Ombrel::EColorSpace space)
{
    // As in queryLabLch(), a space this step does not handle counts as done.
    if (space != Ombrel::ColorSpaceToneValue && space != Ombrel::ColorSpaceToneValueIncrease)
        return true;
    auto read = [&](const QueryColor& color, const Subject& subject, int, const SlotQuery& query) {
        const Line dataLine = query("DATA");
        bool empty = false;
        if (!askNumbers(dataLine, subject, &empty))
            return false;
        const double value = m_numbers.value(0);
        auto made = std::make_unique<ColorDataToneValue>();
        ColorDataToneValue& data = *made;
        // Keeps as many places as the instrument sent but at least one, so that the write to the
        // first place below is valid even after an empty answer. Of "52 3 1" only the 52 is kept,
        // followed by two zeros.
        data.values().fill(0.0, std::max(1, int(m_numbers.size())));
        QString status;
        if (!askWord(query("DENSITYSTATUS"), subject, RecordVocabulary::densityStatuses(), &status))
            return false;
        data.setDensityStatus(Ombrel::DensityStatusFromName(status));
        // Written as a negation so that a value that is not a number is dropped as well. The data
        // made for the slot is freed on return, and the colour keeps no entry for it.
        if (!(value > 0.0))
            return true;
        data.values()[0] = value;
        Ombrel::EFilter filter = Ombrel::FilterM0;
        QSharedPointer<Ombrel::ColorSpecification> specification;
        if (!readConditions(subject, query, &filter, &specification))
            return false;
        data.setSpecification(specification);
        color.color->setColorData(std::move(made), filter, space);
        return true;
    };
    return walkSlots(family, space, read);
}

// Reads each colour's tolerances one after another, each by its number from 1 to the count. A
// tolerance is added to the colour only at the end, when all its parts have been read.
bool LibraryInstrumentReadAccessor::queryTolerances(const QueryFamily& family)
{
    for (const Listed& listed : m_colors) {
        const QueryColor& color = listed.query;
        const Subject subject(color.name, color.position);
        int index = 0;
        if (!selectColor(family, color, &index))
            return false;
        int count = 0;
        bool answered = false;
        const Line prefix = commandPrefix(family.word, "GET TOLERANCE", index);
        // Appends to a copy because the prefix is needed again for each tolerance. An empty reply
        // gives count 0, so a colour without tolerances passes through the loop untouched.
        if (!readCount(Line(prefix) << "COUNT", subject, MaxTolerances, &count, &answered))
            return false;
        for (int j = 1; j <= count; ++j) {
            auto query = [&](const char* what) { return commandLine(prefix, what, j); };
            QString word;
            if (!askWord(query("TYPE"), subject, RecordVocabulary::toleranceTypes(), &word))
                return false;
            // An unused slot is passed over before its other fields are asked for.
            if (word == RecordVocabulary::unusedSlot())
                continue;
            Tolerance tolerance;
            const Tolerance::EToleranceType kind = Tolerance::ToleranceType(word);
            tolerance.SetToleranceType(kind);
            if (!askWord(query("ILLUMFILTER"), subject, RecordVocabulary::conditions(), &word))
                return false;
            tolerance.FilterCategory = RecordVocabulary::condition(word);
            if (!askWord(query("DENSITYSTATUS"), subject, RecordVocabulary::densityStatuses(), &word))
                return false;
            tolerance.DensityStatus = Ombrel::DensityStatusFromName(word);
            if (!askWord(query("ILLUMOBS"), subject, RecordVocabulary::illuminantObservers(), &word))
                return false;
            tolerance.IllumObs = word;
            const Line highLine = query("HIGH");
            bool empty = false;
            if (!askNumbers(highLine, subject, &empty))
                return false;
            // A tolerance without limits has nothing to check against, so it is dropped and its
            // coefficients are not asked for.
            if (empty)
                continue;
            if (family.toleranceTakesColorType)
                tolerance.SetToleranceColorType(color.colorType);

            const QVector<double>& limits = m_numbers;
            // For these kinds the place of a limit says nothing, only its value does. With other
            // families the places of a density tolerance matter and are kept.
            const bool positiveToFirst = kind == Tolerance::ToleranceDSpectralDensity
                || (kind == Tolerance::ToleranceDDensity && family.densityLimitsPositiveOnly);
            if (positiveToFirst) {
                for (const double v : limits) {
                    // Each positive limit overwrites the one before, so the last one stays: "0
                    // 0.05 0 0" gives 0.05 as value 1.
                    if (v > 0.0)
                        tolerance.SetValue(1, v);
                }
            } else {
                // Limit values 1..10 by position; a tolerance holds no more.
                for (int k = 0; k < limits.size() && k < Tolerance::ValueCount - 1; ++k)
                    tolerance.SetValue(k + 1, limits.at(k));
            }

            const Line coefficientLine = query("COEF");
            // Asked for every kind, but only kinds with coefficients have the reply parsed. The
            // limits in m_numbers are already used by now and would not be touched by this
            // question anyway.
            if (!ask(coefficientLine, subject, m_reply))
                return false;
            int coefficients = 0;
            // The number of coefficients depends on the formula; for a density tolerance the
            // single one is the spot wavelength.
            switch (kind) {
            case Tolerance::ToleranceDE94:
            case Tolerance::ToleranceDE00: coefficients = 3; break;
            case Tolerance::ToleranceDEcmc: coefficients = 2; break;
            case Tolerance::ToleranceDDensity: coefficients = 1; break;
            default: break;
            }
            QVector<double> parts;
            if (coefficients > 0 && !numbersOf(coefficientLine, subject, m_reply, &parts))
                return false;
            // Coefficients are numbered from 1 in the tolerance and from 0 in the list. One
            // missing from the reply becomes 0, and extra ones are ignored.
            for (int k = 0; k < coefficients; ++k)
                tolerance.SetCoefficient(k + 1, parts.value(k));
            // Has to follow the loop above, since it looks at the first coefficient. It applies
            // only where limits were stored by place; with positive limits only, value 1 already
            // holds the single limit and is left there.
            if (kind == Tolerance::ToleranceDDensity && !family.densityLimitsPositiveOnly)
                placeSpotDensityLimit(tolerance);
            color.color->addTolerance(tolerance);
        }
    }
    return true;
}
