// The patches of the selected job template, addressed by position (1-based):
// "PATCH GET INFORMATION n" ("<escaped name> <condition digits>", the digits
// 0..3 of the conditions with a spectrum, "-" for none), name, GUID, patch
// type, file type, "PATCH GET REFL n Mx" (31 values in percent; an empty answer
// when there is none), "PATCH GET COLORSPACE n <field> s" and
// "PATCH GET TOLERANCE n <field> t". A slot or tolerance within range but not
// in use answers empty.

#include "CommandFamily.h"
#include "JobTemplateState.h"
#include "NameCodec.h"
#include "NumberList.h"

namespace OmbrelSim {

// Answers queries about the patches of the selected job template and changes nothing in the state.
// Each handler goes through onPatch, which has addressed() check the template, the argument count
// and the patch position, and then hands the patch to the handler's lambda. The lambda checks the
// remaining arguments, if there are any, and builds the answer. Several values a patch can lack
// are answered with fixed defaults, so a client can ask about unused slots without getting an
// error.
class PatchCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("PATCH GET INFORMATION"), this, &PatchCommands::information);
        table.add(QStringLiteral("PATCH GET NAME"), this, &PatchCommands::name);
        table.add(QStringLiteral("PATCH GET GUID"), this, &PatchCommands::guid);
        table.add(QStringLiteral("PATCH GET PATCHTYPE"), this, &PatchCommands::patchType);
        table.add(QStringLiteral("PATCH GET FILETYPE"), this, &PatchCommands::fileType);
        table.add(QStringLiteral("PATCH GET REFL"), this, &PatchCommands::reflectance);
        table.add(QStringLiteral("PATCH GET COLORSPACE"), this, &PatchCommands::colorSpace);
        table.add(QStringLiteral("PATCH GET TOLERANCE"), this, &PatchCommands::tolerance);
    }

private:
    using Patch = JobTemplateState::Patch;

    // The patch of argument 0 in the selected template; null (with the refusal) when there is none.
    static const Patch* addressed(CommandContext& context, const Request& request, int argumentCount, Reply* refusal)
    {
        // The template is checked first, so without a selection even a malformed request answers
        // NotFound.
        const JobTemplateState::JobTemplate* selected = context.part<JobTemplateState>().selected();
        if (!selected) {
            *refusal = Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
            return nullptr;
        }
        qint64 n = 0;
        if (request.argumentCount() != argumentCount || !request.intArgument(0, &n)) {
            *refusal = Reply::error(ErrorCode::InvalidArgument);
            return nullptr;
        }
        // Positions count from 1: with three patches, 1 to 3 map to the indices 0 to 2, while 0
        // and 4 answer NotFound. The test uses the 64-bit number, before the cast below narrows
        // it.
        if (n < 1 || n > selected->patches.size()) {
            *refusal = Reply::error(ErrorCode::NotFound, QStringLiteral("No such patch"));
            return nullptr;
        }
        // Points into the template's own list, so it holds only while that list is unchanged; the
        // handlers use it within the one command.
        return &selected->patches.at(static_cast<int>(n - 1));
    }

    // Runs answer on the addressed patch, or returns the refusal. The lambda is called before
    // onPatch returns, which is what lets the handlers capture request by reference. argumentCount
    // is exact and includes the patch position itself.
    template <class Answer>
    static Reply onPatch(CommandContext& context, const Request& request, int argumentCount, Answer answer)
    {
        Reply refusal = Reply::success();
        const Patch* patch = addressed(context, request, argumentCount, &refusal);
        return patch ? answer(*patch) : refusal;
    }

    Reply information(CommandContext& context, const Request& request)
    {
        return onPatch(context, request, 1, [](const Patch& patch) {
            QString digits;
            // The keys are condition names such as M1, and mid(1) drops the letter. A patch with a
            // spectrum for M1 alone gets the digit "1" after its name.
            for (auto it = patch.reflectance.cbegin(); it != patch.reflectance.cend(); ++it)
                digits += it.key().mid(1);
            return Reply::text(NameCodec::encode(patch.name) + QLatin1Char(' ')
                               + (digits.isEmpty() ? QStringLiteral("-") : digits));
        });
    }

    Reply name(CommandContext& context, const Request& request)
    {
        return onPatch(context, request, 1, [](const Patch& p) { return Reply::text(NameCodec::encode(p.name)); });
    }

    Reply guid(CommandContext& context, const Request& request)
    {
        return onPatch(context, request, 1, [](const Patch& p) { return Reply::text(NameCodec::encode(p.guid)); });
    }

    Reply patchType(CommandContext& context, const Request& request)
    {
        return onPatch(context, request, 1, [](const Patch& p) { return Reply::text(p.patchType); });
    }

    // An unset file type is answered as STANDARD, whereas patchType passes its text on as stored.
    Reply fileType(CommandContext& context, const Request& request)
    {
        return onPatch(context, request, 1, [](const Patch& p) {
            return Reply::text(p.fileType.isEmpty() ? QStringLiteral("STANDARD") : p.fileType);
        });
    }

    Reply reflectance(CommandContext& context, const Request& request)
    {
        return onPatch(context, request, 2, [&](const Patch& p) {
            const QString condition = request.argument(1).toUpper();
            static const QStringList conditions{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"),
                                                QStringLiteral("M3")};
            // Without this test a mistyped condition would look like one without a spectrum,
            // because the lookup below answers 31 zeros for a key the patch does not have.
            if (!conditions.contains(condition))
                return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown measurement condition"));
            return Reply::text(numberList(p.reflectance.value(condition, QVector<double>(31, 0.0))));
        });
    }

    // A slot number within 1..max in argument 2.
    static bool slotNumber(const Request& request, int max, int* slot)
    {
        // The slot is written only on success. The lower bound keeps slot - 1 at 0 or above, which
        // the callers count on when they index their lists.
        qint64 value = 0;
        if (!request.intArgument(2, &value) || value < 1 || value > max)
            return false;
        *slot = static_cast<int>(value);
        return true;
    }

    // "n TYPE|VALID|ILLUMFILTER|ILLUMOBS|DENSITYSTATUS|DATA s"
    Reply colorSpace(CommandContext& context, const Request& request)
    {
        return onPatch(context, request, 3, [&](const Patch& p) {
            int slot = 0;
            // The slot is held against the fixed maximum, not against what the patch has, so
            // asking about an unused slot is allowed.
            if (!slotNumber(request, JobTemplateState::MaxColorSpaceSlots, &slot))
                return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid slot"));
            // An unused slot answers "NONE" and "0"; a value the slot lacks, the instrument's default.
            const bool used = slot <= p.colorSpaces.size() && !p.colorSpaces.at(slot - 1).type.isEmpty();
            // Past the end of the list value() gives an empty ColorSpace instead of failing. With
            // two slots stored, slot 3 reads index 2, gets the empty one and answers "NONE" for
            // TYPE and "0 0 0" for DATA.
            const JobTemplateState::ColorSpace space = p.colorSpaces.value(slot - 1);
            const QString field = request.argument(1).toUpper();
            if (field == QLatin1String("TYPE"))
                return Reply::text(used ? space.type : QStringLiteral("NONE"));
            // A slot with a type but no data is in use yet not valid: TYPE gives its type while
            // VALID gives "0".
            if (field == QLatin1String("VALID"))
                return Reply::text(used && !space.data.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
            if (field == QLatin1String("ILLUMFILTER"))
                return Reply::text(space.illumFilter.isEmpty() ? QStringLiteral("M0") : space.illumFilter);
            if (field == QLatin1String("ILLUMOBS"))
                return Reply::text(space.illumObs.isEmpty() ? QStringLiteral("D50/2") : space.illumObs);
            if (field == QLatin1String("DENSITYSTATUS"))
                return Reply::text(space.densityStatus.isEmpty() ? QStringLiteral("Unknown Density Status")
                                                                 : space.densityStatus);
            if (field == QLatin1String("DATA"))
                return Reply::text(space.data.isEmpty() ? QStringLiteral("0 0 0") : numberList(space.data));
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown colour-space field"));
        });
    }

    // "n COUNT", or "n VALID|TYPE|HIGH|LOW|COEF|ILLUMFILTER|ILLUMOBS|DENSITYSTATUS t"; VALID answers "1"
    // for a tolerance in use, TYPE "NONE" for one that is not.
    Reply tolerance(CommandContext& context, const Request& request)
    {
        // COUNT comes without a tolerance number, so it must be taken out before the
        // three-argument form, which would refuse it for its argument count.
        if (request.argumentCount() == 2 && request.argument(1).compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0)
            return onPatch(context, request, 2, [](const Patch& p) { return Reply::number(p.tolerances.size()); });
        return onPatch(context, request, 3, [&](const Patch& p) {
            int slot = 0;
            if (!slotNumber(request, JobTemplateState::MaxToleranceSlots, &slot))
                return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid tolerance"));
            // Being in the list is enough here, unlike a colour space, which also needs a type. A
            // listed tolerance with an empty type answers VALID "1" and TYPE "NONE".
            const bool used = slot <= p.tolerances.size();
            const JobTemplateState::Tolerance t = p.tolerances.value(slot - 1);
            const QString field = request.argument(1).toUpper();
            // A tolerance not in use answers an empty text, not the "0" that colorSpace gives for
            // VALID.
            if (field == QLatin1String("VALID"))
                return Reply::text(used ? QStringLiteral("1") : QString());
            if (field == QLatin1String("TYPE"))
                return Reply::text(used && !t.type.isEmpty() ? t.type : QStringLiteral("NONE"));
            if (field == QLatin1String("HIGH"))
                return Reply::text(t.high.isEmpty() ? QStringLiteral("0") : numberList(t.high));
            if (field == QLatin1String("LOW"))
                return Reply::text(numberList(t.low));
            if (field == QLatin1String("COEF"))
                return Reply::text(t.coefficients.isEmpty() ? QStringLiteral("0") : numberList(t.coefficients));
            // This field and the two after it do not look at used. An unused tolerance and one
            // that merely lacks the value answer the same default, so a client tells them apart
            // through VALID.
            if (field == QLatin1String("ILLUMFILTER"))
                return Reply::text(t.illumFilter.isEmpty() ? QStringLiteral("M0") : t.illumFilter);
            if (field == QLatin1String("ILLUMOBS"))
                return Reply::text(t.illumObs.isEmpty() ? QStringLiteral("D50/2") : t.illumObs);
            if (field == QLatin1String("DENSITYSTATUS"))
                return Reply::text(t.densityStatus.isEmpty() ? QStringLiteral("Unknown Density Status")
                                                             : t.densityStatus);
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown tolerance field"));
        });
    }
};

OMBREL_SIM_REGISTER_FAMILY(PatchCommands)

} // namespace OmbrelSim
