#pragma once

#include "LibraryInstrumentAccessor.h"

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibraryColor.h"
#include "ColorSpaceSlots.h"
#include "MeasurementEnums.h"
#include "ReplyReader.h"
#include "Tolerance.h"

#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QByteArray>
#include <QVector>

#include <cstring>
#include <functional>
#include <vector>

class DBSource;
class InstrumentSource;

namespace Ombrel {
class ColorLibrary;
class ColorSpecification;
class ColorSpecificationCollection;
} // namespace Ombrel

// Reads one colour library or job template stored on the instrument into the
// core model, one query per value. The subclass selects and lists the library,
// making each colour as it lists it (addColor()); this class runs the query
// steps in a fixed order, each of which puts what it reads straight into the
// colour's own data objects, and hands the colours over at the end
// (takeColors()).
//
// The instrument's replies are outside input, read through ReplyReader. A
// reply that is not of the form its command promises (a count or index that
// is no number or beyond the instrument's capacity, a spectrum of other than
// 31 numbers, L*a*b* or L*C*h with fewer than three, a value that is not
// finite, a name or GUID the instrument could not hold, a read-only mark that
// does not read, a word that is not one of its slot's words, a selection the
// instrument does not report as the position asked for), a refused read, a
// reply that does not read, and a lost connection end the read with false;
// errorText() then names the colour and the command. An empty answer to a
// value keeps its meaning: that value is absent; a word slot always names
// its word, "NONE" or the "Unknown ..." words for a slot without a value. Each colour is addressed by its listing position, never by its name,
// so colours of one name or without a name keep their own data.
//
// An accessor serves one read; the caller reads into a fresh library and keeps
// it only when the read succeeded.
class LibraryInstrumentReadAccessor : public LibraryInstrumentAccessor
{
    Q_OBJECT

public:
    // The instrument's capacities: replies beyond them are not believed.
    static constexpr int MaxColors = 10000;
    static constexpr int MaxTolerances = 16;
    static constexpr int MaxInks = 256;
    // Colour-space slots every standard and patch answers for.
    static constexpr int SlotCount = ColorSpaceSlotCount;
    static constexpr int ReflectanceCount = 31;

    ~LibraryInstrumentReadAccessor() override;

    // Why the last read failed, for a person; empty after a success.
    const QString& errorText() const { return m_error; }
    // Whether the last read stopped because the operator cancelled it.
    bool cancelled() const { return m_cancelled; }

    // A command line built in place from words and numbers, as the Latin-1
    // bytes the channel sends: no text is made for a command unless its
    // read fails and a message names it.
    class Line
    {
    public:
        Line() { m_inline[0] = '\0'; }
        Line(const Line& other) : m_length(other.m_length), m_long(other.m_long)
        {
            if (m_long.isNull())
                std::memcpy(m_inline, other.m_inline, size_t(m_length) + 1);
        }
        Line& operator=(const Line& other)
        {
            m_length = other.m_length;
            m_long = other.m_long;
            if (m_long.isNull())
                std::memcpy(m_inline, other.m_inline, size_t(m_length) + 1);
            return *this;
        }
        // A line given as text; a character beyond Latin-1 goes as "?".
        explicit Line(const QString& text);
        Line& operator<<(QLatin1String word)
        {
            std::memcpy(extend(word.size()), word.data(), size_t(word.size()));
            return *this;
        }
        Line& operator<<(const char* word) { return *this << QLatin1String(word); }
        Line& operator<<(const QString& word);
        Line& operator<<(char c)
        {
            *extend(1) = c;
            return *this;
        }
        Line& operator<<(int number);
        // Zero-terminated.
        const char* bytes() const { return m_long.isNull() ? m_inline : m_long.constData(); }
        QString text() const { return QString::fromLatin1(bytes(), m_length); }

    private:
        // Room for `more` bytes after the line, a zero after them: where
        // they go. A command line fits in the line itself; a longer one is
        // moved into m_long.
        char* extend(int more)
        {
            if (m_long.isNull() && m_length + more < InlineSize) {
                char* const at = m_inline + m_length;
                m_length += more;
                m_inline[m_length] = '\0';
                return at;
            }
            return extendLong(more);
        }
        char* extendLong(int more);

        static constexpr int InlineSize = 112;
        // The line's bytes and a zero, while they fit.
        char m_inline[InlineSize];
        int m_length = 0;
        // The line's bytes once it no longer fits in m_inline (null before).
        QByteArray m_long;
    };

protected:
    // `instrument` is the caller's source (its feature bits were read); it is
    // not owned. The accessor keeps a database source of its own.
    LibraryInstrumentReadAccessor(InstrumentSource& instrument, QObject* parent = nullptr);

    // One colour as the query steps address it.
    struct QueryColor
    {
        int position = 0;          // 1-based listing position on the instrument
        QString name;              // for messages only
        Ombrel::EColorType colorType = Ombrel::ColorTypeNone;
        bool cloud = false;        // a job template's cloud patch
        // The colour the steps read into; the accessor owns it until takeColors().
        Ombrel::ColorLibraryColor* color = nullptr;
    };
    // What differs between the standard and the patch queries.
    struct QueryFamily
    {
        QString word;                       // "STANDARD" or "PATCH"
        bool densityLimitsPositiveOnly;     // dDensity limits: positive parts to value 1
        bool toleranceTakesColorType;       // tolerances carry the patch's colour type
    };

    // --- steps ---
    virtual bool _DidSelectLibrary(const QString& name) = 0;
    virtual bool _DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString& name) = 0;
    virtual void _PostProcessColorMap(Ombrel::ColorLibrary& library,
                                      const QMap<int, Ombrel::ColorLibraryColor*>& colors);
    virtual bool _DidGetTolerances(const QString& name) = 0;
    virtual bool _DidGetReflectanceData(const QString& name) = 0;
    virtual bool _DidGetLabLCHData(const QString& name, Ombrel::EColorSpace space) = 0;
    virtual bool _DidGetDensityData(const QString& name) = 0;
    virtual bool _DidGetTVTVIData(const QString& name, Ombrel::EColorSpace space) = 0;
    virtual bool _DidGetColorSpecifications(Ombrel::ColorSpecificationCollection& specifications,
                                            const QString& name);
    virtual bool _DidGetColors(Ombrel::ColorLibrary& library, const QString& name);
    virtual Ombrel::ColorLibraryColor* _CreateColor() = 0;

    // Progress label and reset, one pass of events, then the read-only flag,
    // the query steps and the colour specifications; false at the first step
    // that fails.
    bool _DidPrepareGetLibrary(Ombrel::ColorLibrary& library);
    // Hands each distinct specification of the colours' data to the
    // collection: spectral, L*a*b*, L*C*h, density, tone value, tone-value
    // increase, each by colour key and measurement condition.
    void _PopulateColorSpecifications(Ombrel::ColorSpecificationCollection& specifications);

    // The colour listed under `key` (keys ascending, as listed), addressed
    // by `query`; the accessor owns `color` (not null) from here on and deletes it
    // unless takeColors() hands it over.
    void addColor(int key, const QueryColor& query, Ombrel::ColorLibraryColor* color);
    // The colour listed under `key`, or null.
    Ombrel::ColorLibraryColor* colorAt(int key) const;
    // Hands every colour over with its data, keys ascending; the accessor
    // keeps none.
    QMap<int, Ombrel::ColorLibraryColor*> takeColors();

    // --- the query steps, once for both families, over the colours listed ---
    // `cloudFilter`: the condition a cloud colour's spectrum is taken for.
    bool queryReflectance(const QueryFamily& family, Ombrel::EFilter cloudFilter);
    bool queryLabLch(const QueryFamily& family, Ombrel::EColorSpace space);
    bool queryDensity(const QueryFamily& family);
    bool queryToneValues(const QueryFamily& family, Ombrel::EColorSpace space);
    bool queryTolerances(const QueryFamily& family);

    // What a failed read names in its message: a colour's name, or its
    // position when it has none, or a text given whole. Made into text only
    // for a message.
    class Subject
    {
    public:
        Subject(const QString& text) : m_name(&text) {}
        Subject(const QString& name, int position) : m_name(&name), m_position(position) {}
        QString text() const;

    private:
        const QString* m_name;
        int m_position = 0;
    };

    // One query of the slot being read: "<family> GET COLORSPACE <index> <what> <slot>".
    struct SlotQuery
    {
        Line prefix; // "<family> GET COLORSPACE <index> "
        int slot = 0;
        Line operator()(const char* what) const;
    };
    // Reads one slot of `color`, at `index` on the instrument, into it; false ends the read.
    using SlotReader =
        std::function<bool(const QueryColor& color, const Subject& subject, int index, const SlotQuery& query)>;
    // For each colour the instrument selects, calls `read` for every slot whose
    // type is the word of `space` and whose data is valid.
    bool walkSlots(const QueryFamily& family, Ombrel::EColorSpace space, const SlotReader& read);
    // The slot's measurement condition and the specification of its illuminant/observer.
    bool readConditions(const Subject& subject, const SlotQuery& query, Ombrel::EFilter* filter,
                        QSharedPointer<Ombrel::ColorSpecification>* specification);

    // --- the channel ---
    // The prefix, the word, a blank and the number: "STANDARD GET TOLERANCE 3 " and
    // "HIGH", 1 make "STANDARD GET TOLERANCE 3 HIGH 1".
    static Line commandLine(const Line& prefix, const char* what, int number);
    static QString commandLine(const QString& prefix, const char* what, int number);
    // Sends the line through the reader. True with the reply when the
    // instrument answered (an empty answer: it had nothing to say); false
    // (the read fails) when it refused, when the reply did not read and when
    // the connection is lost. `subject` names what is being read, for the message.
    // A value read is kept only when two answers agree: a reply cut short,
    // stale or of another moment reads like a value, and the same line asked
    // again tells it. The line is asked twice; when the answers differ, a
    // third time, and the answer two of the three gave is the reply; three
    // different answers fail the read.
    bool ask(const Line& line, const Subject& subject, QString& reply);
    bool ask(const QString& line, const Subject& subject, QString& reply) { return ask(Line(line), subject, reply); }
    // Sends the line once (a selection, which changes what the next lines
    // read), with the failures of ask().
    bool askOnce(const Line& line, const Subject& subject, QString& reply);
    // The reply as numbers, each finite and one blank apart; false (the read
    // fails) when it does not read whole as such.
    bool numbersOf(const Line& line, const Subject& subject, const QString& reply, QVector<double>* values);
    // Sends the line and reads its answer as numbers, as ask() and
    // numbersOf() do, into m_numbers: true with the numbers, or with
    // `*empty` set for an empty answer (it had nothing to say); false (the
    // read fails) as ask() and numbersOf() fail. An answer of fewer than
    // `fewest` numbers is also kept as text in m_reply, for the message
    // that refuses it.
    bool askNumbers(const Line& line, const Subject& subject, bool* empty, int fewest = 1);
    // Sends the line and reads the reply as a GUID (ReplyReader::guid()). A
    // UUID shows its own form; no GUID (an empty answer, which a reply cut
    // to nothing or of blanks only gives too) and any other identifier have
    // none that a reply cut short, a stale reply or one of another moment
    // could fail: as every value, it counts when two answers agree (ask()).
    bool askGuid(const Line& line, const Subject& subject, QString* guid);
    // Records why the read fails; always false. A subject without a name
    // is told as the item being read (setReadItem()).
    bool fail(const Subject& subject, const QString& line, const QString& why);
    // The item the read is for, as a message names it when a step's subject
    // has no name: its name on the instrument, or `unnamed` ("the library",
    // "the job template") when that is empty.
    void setReadItem(const QString& name, const QString& unnamed);
    // Why a name reply is refused: over ReplyText::MaxNameLength characters or
    // with control characters.
    static QString nameRefusal();
    // Sends the line and reads the reply as one of the slot's `words`
    // (RecordVocabulary): true with the word as the list spells it; false
    // (the read fails) for any other reply, an empty one too.
    bool askWord(const Line& line, const Subject& subject, const QStringList& words, QString* word);
    // A count reply: a whole number within 0..max.
    bool readCount(const Line& line, const Subject& subject, int max, int* count, bool* answered);
    bool readCount(const QString& line, const Subject& subject, int max, int* count, bool* answered)
    {
        return readCount(Line(line), subject, max, count, answered);
    }
    // Whether the instrument holds no colour of the family past `count`: the
    // count a reply gave is taken only once the instrument refuses, in its
    // own words, to select the position after it. A count of another moment
    // or cut short ("2" for 4, "1" for 12) reads like a true one; the colour
    // at the next position shows it. False (the read fails) otherwise.
    bool confirmCount(const QueryFamily& family, int count, const Subject& subject);
    // Selects the colour by position and confirms the selection, once per
    // read: true with its index once the instrument reports that position as
    // selected; any other report, or none, fails the read.
    bool selectColor(const QueryFamily& family, const QueryColor& color, int* index);
    // Makes room for what is kept of `count` colours at once, once their
    // number is known: the read then grows no table colour by colour.
    // The figure of the read counts its passes over that many colours, the
    // listing weighing `listingWeight` (about the commands it sends for one
    // colour; the query steps' weights are alike for both families).
    void reserveColors(int count, int listingWeight);
    // One colour of one pass over the colours (the listing, each query
    // step): the figure of the read rises on the instrument source's
    // progress and events are processed. False, the read failing as
    // cancelled(), once the operator has cancelled.
    bool nextItem();
    // How much of the read is done by the passes' weights, below 1.
    double readFraction() const;
    // The first colour key: the database's next sequence number of the table.
    int firstColorKey(const QString& table);
    // The instrument's specification of a measurement condition under an
    // illuminant and observer. Specifications do not change once made: one
    // object serves every colour data of the read that has the same three.
    QSharedPointer<Ombrel::ColorSpecification> specificationFor(Ombrel::EFilter filter, QStringView illum,
                                                                int observer);

    DBSource* _dbSource = nullptr;
    InstrumentSource* _instrumentSource = nullptr;

private:

    // Selects the colour and asks for its index, whatever was asked before.
    bool selectColorOnInstrument(const QueryFamily& family, const QueryColor& color, int* index);

    // Records why an exchange that was not answered fails the read; always false.
    bool failUnanswered(ReplyReader::Answer::Kind kind, const Line& line, const Subject& subject);

    // One answer to a read-out line, as ReplyReader::askNumbers() gives it.
    struct NumbersAnswer
    {
        QVector<double> values;
        QString text;
        ReplyReader::NumbersRead read = ReplyReader::NumbersRead::Empty;
        // The same answer: the same numbers, or the same text of an answer that holds none.
        bool operator==(const NumbersAnswer& other) const;
        // The answer as a message shows it.
        QString shown() const;
    };
    bool askNumbersOnce(const Line& line, const Subject& subject, NumbersAnswer& answer, int fewest);
    // Records that three answers to the line differed; always false.
    bool failDisagreed(const Line& line, const Subject& subject, const QString& first, const QString& second);

    QString m_error;
    // What a message names for a subject without a name (setReadItem()).
    QString m_readItem;
    bool m_cancelled = false;
    // The passes over the colours: the listing and the seven query steps.
    static constexpr int Passes = 8;
    // Each pass's part of the figure, by the commands it sends for a colour
    // (the first slot pass asks every slot's type); the listing's is given.
    int m_passWeights[Passes] = {0, 8, 20, 2, 2, 2, 2, 3};
    // Colours of passes read, and of every pass (0: not known yet).
    int m_itemsDone = 0;
    int m_itemsTotal = 0;
    // The second and third answers to a value line (ask()).
    QString m_again;
    QString m_third;
    // The answers to a read-out line (askNumbers()), their storage kept from line to line.
    NumbersAnswer m_numbersAnswers[3];
    // The reply being read: its storage serves every reply of the read.
    QString m_reply;
    // The numbers of the read-out being read, as askNumbers() reads them.
    QVector<double> m_numbers;
    // By listing position: the index the instrument gave the colour (0: not yet selected).
    QVector<int> m_indexes;
    // By colour index, a row of SlotCount + 1: the type word of each
    // colour-space slot (1-based); the row's first entry is null until the
    // types are asked.
    QVector<QString> m_slotTypes;
    // How the query steps address each colour, and the colour they read
    // into; keys ascending.
    struct Listed
    {
        int key;
        QueryColor query;
    };
    std::vector<Listed> m_colors;
    // The first specifications made in this read, for specificationFor.
    QVector<QSharedPointer<Ombrel::ColorSpecification>> m_specifications;
};
