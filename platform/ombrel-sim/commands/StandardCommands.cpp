// The colour standards of the selected library: a standard is built field by
// field between "STANDARD SET NEW" (or "STANDARD SET EDIT n", which starts from
// standard n) and "STANDARD STORE n", which files it as standard n. Also the
// reading side: count, selection, name, GUID, file type and the information
// line (the slots and tolerances are read in StandardReadingCommands).

#include "CommandFamily.h"
#include "LibraryState.h"
#include "NameCodec.h"
#include "NumberList.h"

#include <huecalc_colorimetry.h>

#include <QRegularExpression>

#include <functional>

#include <cmath>

namespace OmbrelSim {

// All building commands work on LibraryState::pendingStandard while LibraryState::building is set;
// setNew() and edit() set the flag, store() and finalize() clear it. The reading commands look
// only at the selected library's list, so a standard under construction, or the changes to one
// being edited, cannot be read back here before store() has filed it. Positions are 1-based in
// commands and replies, 0-based in the list.
class StandardCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("STANDARD SET NEW"), this, &StandardCommands::setNew);
        table.add(QStringLiteral("STANDARD SET EDIT"), this, &StandardCommands::edit);
        // The member pointer tells the shared handler which text to set; addText() also uses it to
        // recognise the name, which has a check of its own.
        addText(table, QStringLiteral("STANDARD SET NAME"), &Standard::name);
        addText(table, QStringLiteral("STANDARD SET GUID"), &Standard::guid);
        table.add(QStringLiteral("STANDARD SET FILETYPE"), this, &StandardCommands::setFileType);
        table.add(QStringLiteral("STANDARD SET REFL"), this, &StandardCommands::setReflectance);
        table.add(QStringLiteral("STANDARD SET DENSITYBASE"), this, &StandardCommands::setDensityBase);
        table.add(QStringLiteral("STANDARD SET CALSTD"), this, &StandardCommands::setCalibrationStandard);
        table.add(QStringLiteral("STANDARD SET NOTETYPE"), this, &StandardCommands::setNoteType);
        table.add(QStringLiteral("STANDARD SET NOTE"), this, &StandardCommands::setNote);

        // A SlotKind couples a slot map of the standard with its highest slot number. The add
        // functions below copy it into their handlers, so these locals may go out of scope when
        // addCommands() returns.
        const SlotKind<ColorSpaceSlot> colorSpace{&Standard::colorSpaces, LibraryState::MaxColorSpaceSlots};
        const SlotKind<ToleranceSlot> tolerance{&Standard::tolerances, LibraryState::MaxToleranceSlots};
        const QStringList colorSpaceTypes{QStringLiteral("LAB"), QStringLiteral("LCH"), QStringLiteral("DENSITY")};
        addEnable(table, QStringLiteral("STANDARD SET COLORSPACE ENABLE"), colorSpace, &ColorSpaceSlot::enabled);
        // The word list is a local, so the lambda must capture it by value: it runs long after
        // this function has returned. The tolerance words further down come from a static function
        // and need no capture.
        addWord(table, QStringLiteral("STANDARD SET COLORSPACE TYPE"), colorSpace, &ColorSpaceSlot::type,
                [colorSpaceTypes](const QString& w) { return canonicalWord(w, colorSpaceTypes); });
        addWord(table, QStringLiteral("STANDARD SET COLORSPACE ILLUMOBS"), colorSpace, &ColorSpaceSlot::illumObs,
                illumObs);
        addWord(table, QStringLiteral("STANDARD SET COLORSPACE ILLUMFILTER"), colorSpace, &ColorSpaceSlot::illumFilter,
                condition);
        addWord(table, QStringLiteral("STANDARD SET COLORSPACE DENSITYSTATUS"), colorSpace,
                &ColorSpaceSlot::densityStatus, densityStatus);
        // The 4 is the exact number of values after the slot number: "2 50 1.5 -3 0" fills slot 2,
        // while three or five values are refused. getInformation() later reports the first three.
        addNumbers(table, QStringLiteral("STANDARD SET COLORSPACE DATA"), colorSpace, &ColorSpaceSlot::data, 4);

        addWord(table, QStringLiteral("STANDARD SET TOLERANCE TYPE"), tolerance, &ToleranceSlot::type,
                [](const QString& w) { return canonicalWord(w, toleranceTypeWords()); });
        addNumbers(table, QStringLiteral("STANDARD SET TOLERANCE HIGH"), tolerance, &ToleranceSlot::high, 4);
        addNumbers(table, QStringLiteral("STANDARD SET TOLERANCE LOW"), tolerance, &ToleranceSlot::low, 4);
        addWord(table, QStringLiteral("STANDARD SET TOLERANCE DENSITYSTATUS"), tolerance, &ToleranceSlot::densityStatus,
                densityStatus);
        // Five coefficients here, against four values for the limits, so the command takes six
        // arguments with the slot number.
        addNumbers(table, QStringLiteral("STANDARD SET TOLERANCE COEF"), tolerance, &ToleranceSlot::coefficients, 5);
        addWord(table, QStringLiteral("STANDARD SET TOLERANCE ILLUMFILTER"), tolerance, &ToleranceSlot::illumFilter,
                condition);
        addWord(table, QStringLiteral("STANDARD SET TOLERANCE ILLUMOBS"), tolerance, &ToleranceSlot::illumObs,
                illumObs);
        addEnable(table, QStringLiteral("STANDARD SET TOLERANCE ENABLE"), tolerance, &ToleranceSlot::enabled);

        // These two alter the library itself and carry ChangesState; the SET commands above touch
        // only the pending standard and the building flag.
        table.add(QStringLiteral("STANDARD STORE"), this, &StandardCommands::store, CommandTable::ChangesState);
        table.add(QStringLiteral("STANDARD SET FINALIZE"), this, &StandardCommands::finalize,
                  CommandTable::ChangesState);

        table.add(QStringLiteral("STANDARD GET COUNT"), this, &StandardCommands::count);
        table.add(QStringLiteral("STANDARD SELECT"), this, &StandardCommands::select);
        table.add(QStringLiteral("STANDARD GET NAME"), this, &StandardCommands::getName);
        table.add(QStringLiteral("STANDARD GET GUID"), this, &StandardCommands::getGuid);
        table.add(QStringLiteral("STANDARD GET FILETYPE"), this, &StandardCommands::getFileType);
        table.add(QStringLiteral("STANDARD GET INFORMATION"), this, &StandardCommands::getInformation);
    }

private:
    using Standard = LibraryState::Standard;

    // These words must stay in upper case: setReflectance() upper-cases its argument and looks it
    // up here with a case-sensitive contains(). They also need a single leading letter, because
    // getInformation() drops the first character to get the digit, "M2" giving "2".
    static const QStringList& conditionWords()
    {
        static const QStringList words{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"),
                                       QStringLiteral("M3")};
        return words;
    }
    static const QStringList& densityStatusWords()
    {
        static const QStringList words{QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("I"),
                                       QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("G"),
                                       QStringLiteral("SPECTRAL")};
        return words;
    }
    // The mixed case is the spelling that is stored, whatever was typed: "decmc" is kept as
    // "dEcmc". Whole words are compared, so "dE" does not match "dE94".
    static const QStringList& toleranceTypeWords()
    {
        static const QStringList words{
            QStringLiteral("dLab"),  QStringLiteral("dLCh"),  QStringLiteral("dE"),
            QStringLiteral("dE94"),  QStringLiteral("dE00"),  QStringLiteral("dEcmc"),
            QStringLiteral("dDensity"), QStringLiteral("dSpectralDensity"), QStringLiteral("Spread"),
            QStringLiteral("dTVI"),  QStringLiteral("dTV"),   QStringLiteral("dTrapping"),
            QStringLiteral("G7Gray"),
        };
        return words;
    }
    // "D50/2", "F11/10", ...
    static bool isIllumObs(const QString& text)
    {
        // Checks the form only: a letter, up to three more letters or digits, a slash, then 2 or
        // 10. "D50/2" and "F11/10" pass; "D50/5" fails on the observer and "ABCDE/2" on its five
        // characters before the slash.
        static const QRegularExpression pattern(QStringLiteral("^[A-Z][A-Z0-9]{0,3}/(2|10)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        return pattern.match(text).hasMatch();
    }

    static Reply invalid(const QString& text = QString()) { return Reply::error(ErrorCode::InvalidArgument, text); }

    // The standard being built; null (with the refusal in `reply`) when none is.
    static Standard* building(CommandContext& context, Reply* reply)
    {
        // The reply is written only when null is returned. The pointer leads into LibraryState, so
        // what a caller changes through it is changed in the pending standard at once.
        LibraryState& state = context.part<LibraryState>();
        if (!state.building) {
            *reply = Reply::error(ErrorCode::Refused, QStringLiteral("No standard being built"));
            return nullptr;
        }
        return &state.pendingStandard;
    }

    // Arguments from `first` on: exactly `count` finite numbers.
    static bool numbers(const Request& request, int first, int count, QVector<double>* out)
    {
        // The count includes the arguments before `first`: with first 1 and count 4 there must be
        // five in all. This also rules out surplus arguments.
        if (request.argumentCount() != first + count)
            return false;
        out->clear();
        for (int i = first; i < first + count; ++i) {
            double value = 0.0;
            // A number that parses may still be infinite or not a number; isfinite() keeps such
            // values out of the standard. On failure `out` may hold the values read so far, so
            // callers must go by the return value.
            if (!request.doubleArgument(i, &value) || !std::isfinite(value))
                return false;
            out->append(value);
        }
        return true;
    }

    // The slot number in argument 0, 1..max.
    static bool slotNumber(const Request& request, int max, int* slot)
    {
        qint64 value = 0;
        // The range is checked on the 64-bit value before it is narrowed to int, so a huge number
        // cannot wrap round into a valid slot. On failure *slot is left as it was.
        if (!request.intArgument(0, &value) || value < 1 || value > max)
            return false;
        *slot = static_cast<int>(value);
        return true;
    }

    using ColorSpaceSlot = LibraryState::ColorSpaceSlot;
    using ToleranceSlot = LibraryState::ToleranceSlot;

    // The numbered slots of one kind in a standard.
    template <class Slot>
    struct SlotKind
    {
        // A pointer to member names the map without naming a standard; slotCommand() applies it to
        // whichever standard is pending. This lets one set of templates serve colour-space and
        // tolerance slots alike.
        QMap<int, Slot> Standard::*member;
        int max;
    };

    // The instrument's spelling of a word it knows (any letter case accepted); empty when it is none.
    static QString canonicalWord(const QString& word, const QStringList& words)
    {
        // The known spelling is returned, not the typed one, so later comparisons such as the one
        // with "LAB" in getInformation() can be case-sensitive.
        for (const QString& known : words) {
            if (known.compare(word, Qt::CaseInsensitive) == 0)
                return known;
        }
        return QString();
    }
    static QString condition(const QString& word) { return canonicalWord(word, conditionWords()); }
    static QString densityStatus(const QString& word) { return canonicalWord(word, densityStatusWords()); }
    // Unlike the two above, this keeps the text as typed, because there is no list to take a
    // spelling from: "d50/2" stays in lower case.
    static QString illumObs(const QString& text) { return isIllumObs(text) ? text : QString(); }

    // A command on the standard being built; refused when none is.
    template <class Apply>
    static Reply standardCommand(CommandContext& context, Apply apply)
    {
        // The initial success is only a placeholder: building() overwrites it whenever it returns
        // null, and otherwise the result of `apply` is returned. Each `apply` must therefore
        // return a Reply.
        Reply refusal = Reply::success();
        Standard* standard = building(context, &refusal);
        return standard ? apply(standard) : refusal;
    }

    // A slot command: the slot number, then exactly `argumentsAfterSlot`
    // arguments; `apply` changes a copy of the slot, which is kept when it succeeds.
    template <class Slot, class Apply>
    static Reply slotCommand(CommandContext& context, const Request& request, const SlotKind<Slot>& kind,
                             int argumentsAfterSlot, Apply apply)
    {
        return standardCommand(context, [&](Standard* standard) {
            int slot = 0;
            // The slot number is argument 0 and counts on top of argumentsAfterSlot, which is 0
            // for ENABLE, 1 for a word and the number of values for a list.
            if (request.argumentCount() != 1 + argumentsAfterSlot || !slotNumber(request, kind.max, &slot))
                return invalid(QStringLiteral("Invalid slot"));
            // value() gives a copy, or a default-constructed slot when the number is not in the
            // map yet. The copy goes back only after `apply` has succeeded, so a refused command
            // neither half-changes a slot nor leaves a new empty entry, which getInformation()
            // would count.
            Slot changed = (standard->*kind.member).value(slot);
            if (!apply(changed))
                return invalid();
            (standard->*kind.member).insert(slot, changed);
            return Reply::success();
        });
    }

    // "<key> n": turns the slot on.
    template <class Slot>
    void addEnable(CommandTable& table, const QString& key, const SlotKind<Slot>& kind, bool Slot::*field)
    {
        // The handler outlives this call, so `kind` and `field` are captured by value. Capturing
        // them by reference would leave it with dangling references.
        table.add(key, [kind, field](CommandContext& context, const Request& request) {
            return slotCommand(context, request, kind, 0, [field](Slot& slot) {
                slot.*field = true;
                return true;
            });
        });
    }

    // "<key> n word": `canonical` gives the word as kept, empty for a word the instrument does not know.
    template <class Slot>
    void addWord(CommandTable& table, const QString& key, const SlotKind<Slot>& kind, QString Slot::*field,
                 std::function<QString(const QString&)> canonical)
    {
        table.add(key, [kind, field, canonical](CommandContext& context, const Request& request) {
            // The word is looked up first but judged last: the empty result for an unknown word is
            // reported from inside `apply`. So a missing pending standard or a bad slot is
            // answered before a bad word. The empty text does reach slot.*field, but only in the
            // copy that slotCommand() then discards.
            const QString word = canonical(request.argument(1));
            return slotCommand(context, request, kind, 1, [&](Slot& slot) {
                slot.*field = word;
                return !word.isEmpty();
            });
        });
    }

    // "<key> n v1 .. vcount": finite numbers.
    template <class Slot>
    void addNumbers(CommandTable& table, const QString& key, const SlotKind<Slot>& kind, QVector<double> Slot::*field,
                    int count)
    {
        table.add(key, [kind, field, count](CommandContext& context, const Request& request) {
            QVector<double> values;
            // As in addWord(), the outcome is held back until slotCommand() has made its own
            // checks. Take "2 50 1 x 0" for four values: reading stops at "x" with 50 and 1
            // collected, `valid` is false, and the copy that received the two values is thrown
            // away, so slot 2 keeps its old data.
            const bool valid = numbers(request, 1, count, &values);
            return slotCommand(context, request, kind, count, [&](Slot& slot) {
                slot.*field = values;
                return valid;
            });
        });
    }

    // --- building ---

    Reply setNew(CommandContext& context, const Request& request)
    {
        LibraryState& state = context.part<LibraryState>();
        if (request.hasArguments())
            return invalid();
        if (!state.selected())
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        // A standard already being built is dropped without a message: the pending one is reset to
        // its defaults, so no field or slot carries over.
        state.building = true;
        state.pendingStandard = Standard();
        return Reply::success();
    }

    // Works on a copy, so the filed standard stays as it is until store(). The position it came
    // from is not remembered: STORE may name the same number to replace it or another one to file
    // a variant.
    Reply edit(CommandContext& context, const Request& request)
    {
        LibraryState& state = context.part<LibraryState>();
        LibraryState::Library* library = state.selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        qint64 n = 0;
        // After this check n - 1 is a valid list index: with three standards, 1 to 3 are accepted
        // and become 0 to 2. An empty library refuses every n.
        if (request.argumentCount() != 1 || !request.intArgument(0, &n) || n < 1 || n > library->standards.size())
            return invalid(QStringLiteral("No such standard"));
        state.building = true;
        state.pendingStandard = library->standards.at(static_cast<int>(n - 1));
        // The note type belongs to one building session; after EDIT it has to be set again before
        // setNote() accepts a note.
        state.pendingStandard.noteType.clear();
        return Reply::success();
    }

    // "<key> [escaped text]": a bare command sets an empty text.
    void addText(CommandTable& table, const QString& key, QString Standard::*field)
    {
        // `field` is copied into the outer handler; the inner lambda may use references, as
        // standardCommand() runs it before the handler returns.
        table.add(key, [field](CommandContext& context, const Request& request) {
            return standardCommand(context, [&](Standard* standard) {
                if (request.argumentCount() > 1)
                    return invalid();
                const QString text = request.nameText();
                // Comparing the member pointer singles out the name, the one text that must pass
                // isAcceptable(). Whether a bare command may clear the name is thus up to that
                // check.
                if (field == &Standard::name && !NameCodec::isAcceptable(text))
                    return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid name"));
                standard->*field = text;
                return Reply::success();
            });
        });
    }

    Reply setFileType(CommandContext& context, const Request& request)
    {
        return standardCommand(context, [&](Standard* standard) {
            const QString word = request.argument(0).toUpper();
            if (request.argumentCount() != 1 || (word != QLatin1String("VIRENTA") && word != QLatin1String("STANDARD")))
                return invalid(QStringLiteral("Unknown file type"));
            // The two words are reduced to one flag, which getFileType() turns back into the same
            // words. A third file type would need more than this bool.
            standard->cloud = word == QLatin1String("VIRENTA");
            return Reply::success();
        });
    }

    // Condition word, then the 31 values in percent.
    Reply setReflectance(CommandContext& context, const Request& request)
    {
        return standardCommand(context, [&](Standard* standard) {
            QVector<double> values;
            const QString condition = request.argument(0).toUpper();
            // The condition is checked before the numbers, which start at argument 1, so the
            // command needs ReflectanceCount + 1 arguments. Sending a condition again replaces its
            // spectrum, and the other conditions keep theirs.
            if (!conditionWords().contains(condition) || !numbers(request, 1, LibraryState::ReflectanceCount, &values))
                return invalid(QStringLiteral("Reflectance needs a condition and 31 values"));
            standard->reflectance.insert(condition, values);
            return Reply::success();
        });
    }

    Reply setDensityBase(CommandContext& context, const Request& request)
    {
        return standardCommand(context, [&](Standard* standard) {
            static const QStringList words{QStringLiteral("MinusPaper"), QStringLiteral("Absolute")};
            // The stored word has the spelling of the list, so "minuspaper" is kept as
            // "MinusPaper".
            const QString word = canonicalWord(request.argument(0), words);
            if (request.argumentCount() != 1 || word.isEmpty())
                return invalid(QStringLiteral("Unknown white base"));
            standard->densityBase = word;
            return Reply::success();
        });
    }

    Reply setCalibrationStandard(CommandContext& context, const Request& request)
    {
        return standardCommand(context, [&](Standard* standard) {
            if (request.argumentCount() != 1)
                return invalid();
            // Stored exactly as the argument gives it, with no change of case and no list to
            // match.
            standard->calibrationStandard = request.argument(0);
            return Reply::success();
        });
    }

    Reply setNoteType(CommandContext& context, const Request& request)
    {
        return standardCommand(context, [&](Standard* standard) {
            if (request.argumentCount() != 1)
                return invalid();
            // Adds no note by itself: the upper-cased type waits in the pending standard until
            // setNote() uses it.
            standard->noteType = request.argument(0).toUpper();
            return Reply::success();
        });
    }

    // The note text, escaped; a bare command stores an empty note.
    Reply setNote(CommandContext& context, const Request& request)
    {
        // NOTETYPE must come before NOTE. The type is not cleared after use, so several notes can
        // follow one NOTETYPE and all carry it. Each call appends; the notes that an edited
        // standard brought along stay in front.
        return standardCommand(context, [&](Standard* standard) {
            const QString text = request.nameText();
            // The length is measured on the text nameText() returns, not on the argument as sent,
            // and a note of exactly MaxNoteLength is still accepted.
            if (request.argumentCount() > 1 || text.size() > LibraryState::MaxNoteLength)
                return invalid(QStringLiteral("Invalid note"));
            if (standard->noteType.isEmpty())
                return Reply::error(ErrorCode::Refused, QStringLiteral("No note type"));
            standard->notes.append(LibraryState::Note{standard->noteType, text});
            return Reply::success();
        });
    }

    // --- filing ---

    // Files the standard as standard n: n replaces an existing one or, one past
    // the last, appends; the library's size bounds the count.
    Reply store(CommandContext& context, const Request& request)
    {
        // Every refusal below returns before anything is changed, so the pending standard survives
        // and STORE can be repeated with another position.
        LibraryState& state = context.part<LibraryState>();
        LibraryState::Library* library = state.selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        if (!state.building)
            return Reply::error(ErrorCode::Refused, QStringLiteral("No standard being built"));
        qint64 n = 0;
        // One past the last is the highest position allowed, so the list never gets gaps.
        if (request.argumentCount() != 1 || !request.intArgument(0, &n) || n < 1
            || n > library->standards.size() + 1)
            return invalid(QStringLiteral("No such standard position"));
        // Comes after the position check to tell the two cases apart: in a library of size 5 that
        // holds five standards, 6 is a valid next position and gets StorageFull, while 7 has
        // already been refused as no position at all. Replacing 1 to 5 still works when the
        // library is full.
        if (n > library->size)
            return Reply::error(ErrorCode::StorageFull, QStringLiteral("The library is full"));
        Standard standard = state.pendingStandard;
        // The note type only serves building; each filed note has its own copy of it.
        standard.noteType.clear();
        if (n == library->standards.size() + 1)
            library->standards.append(standard);
        else
            library->standards[static_cast<int>(n - 1)] = standard;
        // Ends the session: further SET commands on fields, and a second STORE, are refused until
        // setNew() or edit() starts a new one.
        state.building = false;
        state.pendingStandard = Standard();
        return Reply::success();
    }

    // Completes the selected library: it is kept from now on.
    Reply finalize(CommandContext& context, const Request& request)
    {
        LibraryState& state = context.part<LibraryState>();
        if (request.hasArguments())
            return invalid();
        LibraryState::Library* library = state.selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        library->open = false;
        // A standard not yet stored is given up here, since store() and the SET commands on its
        // fields refuse to work without this flag. STORE must therefore come before FINALIZE.
        state.building = false;
        context.requestSave();
        return Reply::success();
    }

    // --- reading ---

    Reply count(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return invalid();
        // Counts filed standards only; one being built is not included until it is stored.
        const LibraryState::Library* library = context.part<LibraryState>().selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        return Reply::number(library->standards.size());
    }

    // "n INDEX" selects by position, an escaped name by name; without an
    // argument the reply is the selected standard's position and name.
    Reply select(CommandContext& context, const Request& request)
    {
        LibraryState& state = context.part<LibraryState>();
        const LibraryState::Library* library = state.selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        if (!request.hasArguments()) {
            // The selection is a bare number that is not tied to the library's list, so it is
            // checked against the current list before it is used as an index.
            if (state.selectedStandard < 1 || state.selectedStandard > library->standards.size())
                return Reply::error(ErrorCode::NotFound, QStringLiteral("No standard selected"));
            return Reply::text(QStringLiteral("%1 %2").arg(state.selectedStandard).arg(
                NameCodec::encode(library->standards.at(state.selectedStandard - 1).name)));
        }
        // The word INDEX is what makes a number a position: "3 INDEX" selects the third standard,
        // while "3" alone looks for a standard named 3.
        if (request.argumentCount() == 2 && request.argument(1).compare(QLatin1String("INDEX"), Qt::CaseInsensitive) == 0) {
            qint64 n = 0;
            if (!request.intArgument(0, &n) || n < 1 || n > library->standards.size())
                return invalid(QStringLiteral("No such standard"));
            state.selectedStandard = static_cast<int>(n);
            return Reply::success();
        }
        if (request.argumentCount() != 1)
            return invalid();
        const QString name = request.nameText();
        // The comparison is exact, including letter case, and the first match wins, so a later
        // standard with the same name can be reached only by position. When nothing matches, the
        // old selection stays.
        for (int i = 0; i < library->standards.size(); ++i) {
            if (library->standards.at(i).name == name) {
                state.selectedStandard = i + 1;
                return Reply::success();
            }
        }
        return Reply::error(ErrorCode::NotFound, QStringLiteral("Unknown standard"));
    }

    // The standard of argument 0 (a position) or, without one, the selected one.
    static const Standard* addressed(CommandContext& context, const Request& request, Reply* refusal)
    {
        // Each null return sets *refusal first; the getters rely on this, as they start with a
        // success reply that must not go out. The returned pointer leads into the library's list
        // and is meant for use within the same command, before the list changes.
        LibraryState& state = context.part<LibraryState>();
        const LibraryState::Library* library = state.selected();
        if (!library) {
            *refusal = Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
            return nullptr;
        }
        // Starts with the selection, which intArgument() replaces when an argument is given. One
        // range check below then covers both a bad position and a selection that does not fit the
        // list.
        qint64 n = state.selectedStandard;
        if (request.argumentCount() > 1 || (request.hasArguments() && !request.intArgument(0, &n))) {
            *refusal = invalid();
            return nullptr;
        }
        if (n < 1 || n > library->standards.size()) {
            *refusal = Reply::error(ErrorCode::NotFound, QStringLiteral("No such standard"));
            return nullptr;
        }
        return &library->standards.at(static_cast<int>(n - 1));
    }

    // The name is encoded again for the reply, as it is stored in the plain form that nameText()
    // gave.
    Reply getName(CommandContext& context, const Request& request)
    {
        Reply refusal = Reply::success();
        const Standard* standard = addressed(context, request, &refusal);
        return standard ? Reply::text(NameCodec::encode(standard->name)) : refusal;
    }

    Reply getGuid(CommandContext& context, const Request& request)
    {
        Reply refusal = Reply::success();
        const Standard* standard = addressed(context, request, &refusal);
        return standard ? Reply::text(NameCodec::encode(standard->guid)) : refusal;
    }

    Reply getFileType(CommandContext& context, const Request& request)
    {
        Reply refusal = Reply::success();
        const Standard* standard = addressed(context, request, &refusal);
        if (!standard)
            return refusal;
        return Reply::text(standard->cloud ? QStringLiteral("VIRENTA") : QStringLiteral("STANDARD"));
    }

    // "n": with a spectrum, five parts: the escaped name, the digits of the
    // conditions with a spectrum, L*, a*, b* (of the first L*a*b* slot, else
    // computed at D50/2 from the first spectrum); without one, four parts:
    // the escaped name, "LAB", the number of colour-space slots in use, "-".
    Reply getInformation(CommandContext& context, const Request& request)
    {
        Reply refusal = Reply::success();
        // addressed() would fall back on the selected standard, but this command insists on a
        // position.
        if (request.argumentCount() != 1)
            return invalid();
        const Standard* standard = addressed(context, request, &refusal);
        if (!standard)
            return refusal;
        const QString name = NameCodec::encode(standard->name);
        // The slot count covers every colour-space slot in the map, and a slot gets there with the
        // first SET COLORSPACE command that succeeds on it.
        if (standard->reflectance.isEmpty()) {
            return Reply::text(QStringLiteral("%1 LAB %2 -").arg(name).arg(standard->colorSpaces.size()));
        }
        QString digits;
        // The map is walked in key order, so the digits come out ascending whatever order the
        // spectra were sent in: M2 and then M0 give "02".
        for (auto it = standard->reflectance.cbegin(); it != standard->reflectance.cend(); ++it)
            digits += it.key().mid(1);
        QVector<double> lab;
        for (const ColorSpaceSlot& slot : standard->colorSpaces) {
            // Slots are visited from the lowest number up. The size test passes over a slot whose
            // type is set but whose data has not been sent, so a later complete slot or the
            // spectrum can supply the values.
            if (slot.type == QLatin1String("LAB") && slot.data.size() >= 3) {
                lab = slot.data.mid(0, 3);
                break;
            }
        }
        if (lab.isEmpty()) {
            // first() is the spectrum with the lowest key, so M0 is taken before M1. The map is
            // not empty here, as that case returned above.
            const QVector<double>& spectrum = standard->reflectance.first();
            double values[3] = {0.0, 0.0, 0.0};
            const int D50_2 = 4;
            // The call passes a bare pointer without a length, so the number of values is checked
            // first. With any other count the reply carries three zeros.
            if (spectrum.size() == LibraryState::ReflectanceCount)
                ReflToCIELAB(spectrum.constData(), D50_2, values);
            lab = {values[0], values[1], values[2]};
        }
        return Reply::text(name + QLatin1Char(' ') + digits + QLatin1Char(' ') + numberList(lab));
    }
};

OMBREL_SIM_REGISTER_FAMILY(StandardCommands)

} // namespace OmbrelSim
