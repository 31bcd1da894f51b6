// Reading a standard of the selected library by its position: reflectance per
// measurement condition, the colour-space slots, the density white base and
// the tolerance slots. Numbers go out as in every reply (NumberList); a value the
// standard lacks is answered with the instrument's default (31 zeros, "NONE"
// and "0" for an unused slot, "D50/2", "M0", the "Unknown ..." words).

#include "CommandFamily.h"
#include "LibraryState.h"
#include "NumberList.h"

#include <QStringList>

namespace OmbrelSim {

// Answers queries about one standard of the selected library. Each handler first passes argument 0
// to standardAt and returns its refusal if there is no library or no such position, so a bad
// position is reported before a mistake in the later arguments. The handlers only read
// LibraryState, and they turn missing values into default replies through orDefault or a fallback
// of their own. Colour-space and tolerance slots are numbered from 1 and looked up by number, so
// there may be gaps between used slots.
class StandardReadingCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("STANDARD GET REFL"), this, &StandardReadingCommands::reflectance);
        table.add(QStringLiteral("STANDARD GET COLORSPACE"), this, &StandardReadingCommands::colorSpace);
        table.add(QStringLiteral("STANDARD GET DENSITYBASE"), this, &StandardReadingCommands::densityBase);
        table.add(QStringLiteral("STANDARD GET TOLERANCE"), this, &StandardReadingCommands::tolerance);
    }

private:
    using Standard = LibraryState::Standard;

    static Reply invalid(const QString& text = QString()) { return Reply::error(ErrorCode::InvalidArgument, text); }

    // The standard at the position in argument 0 of the selected library.
    static const Standard* standardAt(CommandContext& context, const Request& request, Reply* refusal)
    {
        const LibraryState::Library* library = context.part<LibraryState>().selected();
        if (!library) {
            *refusal = Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
            return nullptr;
        }
        qint64 n = 0;
        // Positions count from 1: with 5 standards, 1 to 5 pass while 0 and 6 give "No such
        // standard", and an empty library refuses every n. The range is tested on the 64-bit
        // value, before the cast in the return narrows it.
        if (!request.intArgument(0, &n) || n < 1 || n > library->standards.size()) {
            *refusal = Reply::error(ErrorCode::NotFound, QStringLiteral("No such standard"));
            return nullptr;
        }
        // The pointer leads into the library's own list, so it must not be kept after that list
        // changes. Position 1 is index 0.
        return &library->standards.at(static_cast<int>(n - 1));
    }

    // Argument i as a number within 1..max.
    static bool numberWithin(const Request& request, int i, int max, int* out)
    {
        qint64 value = 0;
        // The value is narrowed only once it lies within 1..max, so a huge number cannot wrap
        // round into a valid slot. On false, out is left untouched.
        if (!request.intArgument(i, &value) || value < 1 || value > max)
            return false;
        *out = static_cast<int>(value);
        return true;
    }

    // Only an empty text falls back; a stored word goes out as it is, without a check against
    // known words.
    static QString orDefault(const QString& text, const QString& fallback)
    {
        return text.isEmpty() ? fallback : text;
    }

    // "n M0".."n M3": 31 values in percent; 31 zeros without data.
    Reply reflectance(CommandContext& context, const Request& request)
    {
        // A placeholder: standardAt overwrites it whenever it returns null, so this success value
        // is never sent.
        Reply refusal = Reply::success();
        const Standard* standard = standardAt(context, request, &refusal);
        if (!standard)
            return refusal;
        static const QStringList conditions{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"),
                                            QStringLiteral("M3")};
        // Upper-casing lets "m1" pass the list, and the same text is then the key for the lookup
        // below.
        const QString condition = request.argument(1).toUpper();
        if (request.argumentCount() != 2 || !conditions.contains(condition))
            return invalid(QStringLiteral("Unknown measurement condition"));
        // The zeros stand in when the map has no entry for the condition: a standard holding only
        // M0 answers M1 with zeros, not with an error.
        const QVector<double> values = standard->reflectance.value(
            condition, QVector<double>(LibraryState::ReflectanceCount, 0.0));
        return Reply::text(numberList(values));
    }

    // "n TYPE|VALID|DATA|ILLUMFILTER|ILLUMOBS|DENSITYSTATUS slot".
    Reply colorSpace(CommandContext& context, const Request& request)
    {
        Reply refusal = Reply::success();
        const Standard* standard = standardAt(context, request, &refusal);
        if (!standard)
            return refusal;
        int slotNumber = 0;
        // The slot is checked before the query word: "1 FOO 0" is refused as an invalid slot, and
        // only "1 FOO 1" gets as far as "Unknown colour-space query".
        if (request.argumentCount() != 3 || !numberWithin(request, 2, LibraryState::MaxColorSpaceSlots, &slotNumber))
            return invalid(QStringLiteral("Invalid slot"));
        // For a number without an entry, value() gives a default-constructed slot and adds nothing
        // to the map. That slot then passes through the same tests as a stored one.
        const LibraryState::ColorSpaceSlot slot = standard->colorSpaces.value(slotNumber);
        // TYPE and VALID depend on this flag, while the other queries look only at their own
        // field. A disabled slot that holds numbers therefore answers "NONE" and "0", yet DATA
        // still lists them.
        const bool used = slot.enabled && !slot.type.isEmpty();
        const QString what = request.argument(1).toUpper();
        if (what == QLatin1String("TYPE"))
            return Reply::text(used ? slot.type : QStringLiteral("NONE"));
        if (what == QLatin1String("VALID"))
            return Reply::text(used && !slot.data.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
        if (what == QLatin1String("DATA"))
            return Reply::text(slot.data.isEmpty() ? QStringLiteral("0 0 0 0") : numberList(slot.data));
        if (what == QLatin1String("ILLUMFILTER"))
            return Reply::text(orDefault(slot.illumFilter, QStringLiteral("M0")));
        if (what == QLatin1String("ILLUMOBS"))
            return Reply::text(orDefault(slot.illumObs, QStringLiteral("D50/2")));
        if (what == QLatin1String("DENSITYSTATUS"))
            return Reply::text(orDefault(slot.densityStatus, QStringLiteral("Unknown Density Status")));
        return invalid(QStringLiteral("Unknown colour-space query"));
    }

    Reply densityBase(CommandContext& context, const Request& request)
    {
        Reply refusal = Reply::success();
        const Standard* standard = standardAt(context, request, &refusal);
        if (!standard)
            return refusal;
        if (request.argumentCount() != 1)
            return invalid();
        return Reply::text(orDefault(standard->densityBase, QStringLiteral("Unknown White Base")));
    }

    // "n COUNT", or "n TYPE|ILLUMFILTER|DENSITYSTATUS|ILLUMOBS|HIGH|LOW|COEF j".
    Reply tolerance(CommandContext& context, const Request& request)
    {
        Reply refusal = Reply::success();
        const Standard* standard = standardAt(context, request, &refusal);
        if (!standard)
            return refusal;
        const QString what = request.argument(1).toUpper();
        if (what == QLatin1String("COUNT")) {
            if (request.argumentCount() != 2)
                return invalid();
            // This is the highest slot number held, not the number of entries: slots 1 and 4 give
            // 4, so a loop from 1 to COUNT reaches both. The test for an empty map must come
            // first, because lastKey() needs at least one key.
            return Reply::number(standard->tolerances.isEmpty() ? 0 : standard->tolerances.lastKey());
        }
        int number = 0;
        if (request.argumentCount() != 3 || !numberWithin(request, 2, LibraryState::MaxToleranceSlots, &number))
            return invalid(QStringLiteral("Invalid tolerance"));
        const LibraryState::ToleranceSlot slot = standard->tolerances.value(number);
        // Only TYPE asks for this flag; limits, coefficients and the other words are returned for
        // a disabled slot as well.
        const bool used = slot.enabled && !slot.type.isEmpty();
        if (what == QLatin1String("TYPE"))
            return Reply::text(used ? slot.type : QStringLiteral("NONE"));
        if (what == QLatin1String("ILLUMFILTER"))
            return Reply::text(orDefault(slot.illumFilter, QStringLiteral("M0")));
        if (what == QLatin1String("DENSITYSTATUS"))
            return Reply::text(orDefault(slot.densityStatus, QStringLiteral("Unknown Density Status")));
        if (what == QLatin1String("ILLUMOBS"))
            return Reply::text(orDefault(slot.illumObs, QStringLiteral("D50/2")));
        if (what == QLatin1String("HIGH"))
            return Reply::text(slot.high.isEmpty() ? QStringLiteral("0 0 0 0") : numberList(slot.high));
        if (what == QLatin1String("LOW"))
            return Reply::text(slot.low.isEmpty() ? QStringLiteral("0 0 0 0") : numberList(slot.low));
        // The default has five numbers here, one more than for HIGH and LOW.
        if (what == QLatin1String("COEF"))
            return Reply::text(slot.coefficients.isEmpty() ? QStringLiteral("0 0 0 0 0") : numberList(slot.coefficients));
        return invalid(QStringLiteral("Unknown tolerance query"));
    }
};

OMBREL_SIM_REGISTER_FAMILY(StandardReadingCommands)

} // namespace OmbrelSim
