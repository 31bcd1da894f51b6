// Reading the selected job template as a whole: its process type and
// configuration, its inks, and per patch (by position) the inks, the
// percentages and the density white base; "PATCH SELECT" chooses a patch by
// position or name and reports the one chosen. A value the template lacks is
// answered with the instrument's default ("0 0 0", "D50/2", "0", the
// "Unknown ..." words); an unknown name or position is refused.

#include "CommandFamily.h"
#include "JobTemplateState.h"
#include "NameCodec.h"

#include <QStringList>

namespace OmbrelSim {

// Answers questions about the selected job template, its inks and its patches, and keeps track of
// a selected patch. Most handlers are one-liners: a shared helper checks the request, finds the
// template, ink or patch, and passes it to a small function that forms the reply. Positions count
// from 1 in commands and replies and from 0 in the lists, and the helpers convert between the two.
// The template must have been selected beforehand. Apart from the selected patch, nothing is
// changed here.
class JobTemplateReadingCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("JOBTEMPLATE GET PROCESSTOOLTYPE"), this, &JobTemplateReadingCommands::processType);
        table.add(QStringLiteral("JOBTEMPLATE GET TINT"), this, &JobTemplateReadingCommands::tints);
        table.add(QStringLiteral("JOBTEMPLATE GET GRAYBALANCE"), this, &JobTemplateReadingCommands::grayBalances);
        table.add(QStringLiteral("JOBTEMPLATE GET ILLUMOBS"), this, &JobTemplateReadingCommands::illumObs);
        table.add(QStringLiteral("JOBTEMPLATE GET COLORMEASCONDITION"), this, &JobTemplateReadingCommands::colorCondition);
        table.add(QStringLiteral("JOBTEMPLATE GET DENSITYMEASCONDITION"), this,
                  &JobTemplateReadingCommands::densityCondition);
        table.add(QStringLiteral("JOBTEMPLATE GET DENSITYSTATUS"), this, &JobTemplateReadingCommands::densityStatus);
        table.add(QStringLiteral("JOBTEMPLATE GET WHITEBASE"), this, &JobTemplateReadingCommands::whiteBase);
        table.add(QStringLiteral("JOBTEMPLATE GET NUMINKS"), this, &JobTemplateReadingCommands::inkCount);
        table.add(QStringLiteral("JOBTEMPLATE GET INKNAME"), this, &JobTemplateReadingCommands::inkName);
        table.add(QStringLiteral("JOBTEMPLATE GET COLORRESPONSE"), this, &JobTemplateReadingCommands::colorResponse);
        table.add(QStringLiteral("PATCH SELECT"), this, &JobTemplateReadingCommands::select);
        table.add(QStringLiteral("PATCH GET INKONE"), this, &JobTemplateReadingCommands::inkOne);
        table.add(QStringLiteral("PATCH GET INKTWO"), this, &JobTemplateReadingCommands::inkTwo);
        table.add(QStringLiteral("PATCH GET INKTHREE"), this, &JobTemplateReadingCommands::inkThree);
        table.add(QStringLiteral("PATCH GET TINTPERCENT"), this, &JobTemplateReadingCommands::tintPercent);
        table.add(QStringLiteral("PATCH GET BALANCEPERCENT"), this, &JobTemplateReadingCommands::balancePercent);
        table.add(QStringLiteral("PATCH GET DENSITYBASE"), this, &JobTemplateReadingCommands::densityBase);
    }

private:
    using Template = JobTemplateState::JobTemplate;
    using Patch = JobTemplateState::Patch;

    // Tests for an empty text only; a stored text is passed on unchanged, whatever it says.
    static QString orDefault(const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; }

    // Joins the values with spaces: 25, 50 and 75 become "25 50 75", and a single 50 becomes "50".
    // The three zeros stand in for an empty list and do not fill up a short one.
    static QString numbers(const QList<int>& values)
    {
        QStringList parts;
        for (const int v : values)
            parts << QString::number(v);
        return parts.isEmpty() ? QStringLiteral("0 0 0") : parts.join(QLatin1Char(' '));
    }

    // A template answer without arguments.
    template <class Answer>
    static Reply onTemplate(CommandContext& context, const Request& request, Answer answer)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const Template* selected = context.part<JobTemplateState>().selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        return answer(*selected);
    }

    // Argument 0 as a position within 1..count.
    static bool position(const Request& request, int count, int* n)
    {
        qint64 value = 0;
        // The limits are tested on the 64-bit value, so a huge number is refused before the cast
        // could cut it down to a valid position. With a count of 0 every position fails. The
        // output is written on success only.
        if (request.argumentCount() != 1 || !request.intArgument(0, &value) || value < 1 || value > count)
            return false;
        *n = static_cast<int>(value);
        return true;
    }

    template <class Answer>
    static Reply onPatch(CommandContext& context, const Request& request, Answer answer)
    {
        const Template* selected = context.part<JobTemplateState>().selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        int n = 0;
        if (!position(request, selected->patches.size(), &n))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No such patch"));
        // The position is already within 1 to the size, so the index is valid: in a list of 4
        // patches, position 4 reads index 3 and position 5 was refused above.
        return answer(selected->patches.at(n - 1));
    }

    template <class Answer>
    static Reply onInk(CommandContext& context, const Request& request, Answer answer)
    {
        const Template* selected = context.part<JobTemplateState>().selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        int n = 0;
        if (!position(request, selected->inks.size(), &n))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No such ink"));
        return answer(selected->inks.at(n - 1));
    }

    Reply processType(CommandContext& c, const Request& r)
    {
        return onTemplate(c, r, [](const Template& t) { return Reply::text(orDefault(t.processToolType, QStringLiteral("NONE"))); });
    }
    Reply tints(CommandContext& c, const Request& r)
    {
        return onTemplate(c, r, [](const Template& t) { return Reply::text(numbers(t.tints)); });
    }
    Reply grayBalances(CommandContext& c, const Request& r)
    {
        return onTemplate(c, r, [](const Template& t) { return Reply::text(numbers(t.grayBalances)); });
    }
    Reply illumObs(CommandContext& c, const Request& r)
    {
        return onTemplate(c, r, [](const Template& t) { return Reply::text(orDefault(t.illumObs, QStringLiteral("D50/2"))); });
    }
    Reply colorCondition(CommandContext& c, const Request& r)
    {
        // Sent as the stored number; the text fallbacks have no counterpart for numeric fields
        // here.
        return onTemplate(c, r, [](const Template& t) { return Reply::number(t.colorMeasCondition); });
    }
    Reply densityCondition(CommandContext& c, const Request& r)
    {
        return onTemplate(c, r, [](const Template& t) { return Reply::number(t.densityMeasCondition); });
    }
    Reply densityStatus(CommandContext& c, const Request& r)
    {
        return onTemplate(c, r, [](const Template& t) {
            return Reply::text(orDefault(t.densityStatus, QStringLiteral("Unknown Density Status")));
        });
    }
    Reply whiteBase(CommandContext& c, const Request& r)
    {
        return onTemplate(c, r, [](const Template& t) {
            return Reply::text(orDefault(t.whiteBase, QStringLiteral("Unknown White Base")));
        });
    }
    Reply inkCount(CommandContext& c, const Request& r)
    {
        // This count is also the highest position that the ink name and colour response commands
        // accept.
        return onTemplate(c, r, [](const Template& t) { return Reply::number(t.inks.size()); });
    }
    Reply inkName(CommandContext& c, const Request& r)
    {
        // The name is escaped so that a space in it does not split the reply.
        return onInk(c, r, [](const JobTemplateState::Ink& ink) { return Reply::text(NameCodec::encode(ink.name)); });
    }
    Reply colorResponse(CommandContext& c, const Request& r)
    {
        return onInk(c, r, [](const JobTemplateState::Ink& ink) { return Reply::text(ink.colorResponse); });
    }

    // "n INDEX" by position, an escaped name by name; without an argument the
    // position and the escaped name of the selected patch.
    Reply select(CommandContext& context, const Request& request)
    {
        JobTemplateState& state = context.part<JobTemplateState>();
        const Template* selected = state.selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        // Without arguments this is a query and leaves the selection alone; the forms below set
        // it.
        if (!request.hasArguments()) {
            // The remembered position is checked against the current template, since it may stem
            // from a longer one: position 5 with a template of 3 patches counts as no selection.
            if (state.selectedPatch < 1 || state.selectedPatch > selected->patches.size())
                return Reply::error(ErrorCode::NotFound, QStringLiteral("No patch selected"));
            return Reply::text(QStringLiteral("%1 %2").arg(state.selectedPatch).arg(
                NameCodec::encode(selected->patches.at(state.selectedPatch - 1).name)));
        }
        // The second word is what makes the first one a position: "3 INDEX" selects the third
        // patch, while a plain "3" is looked up as a name further down.
        if (request.argumentCount() == 2 && request.argument(1).compare(QLatin1String("INDEX"), Qt::CaseInsensitive) == 0) {
            qint64 n = 0;
            // A refused position keeps the patch selected before.
            if (!request.intArgument(0, &n) || n < 1 || n > selected->patches.size())
                return Reply::error(ErrorCode::NotFound, QStringLiteral("No such patch"));
            state.selectedPatch = static_cast<int>(n);
            return Reply::success();
        }
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        const QString name = request.nameText();
        // The first match wins, so of two patches with the same name the later one can be reached
        // by position only. The comparison respects letter case.
        for (int i = 0; i < selected->patches.size(); ++i) {
            if (selected->patches.at(i).name == name) {
                // Stored counting from 1, as the position form does: a match at index 0 becomes 1,
                // which leaves 0 outside the valid range.
                state.selectedPatch = i + 1;
                return Reply::success();
            }
        }
        return Reply::error(ErrorCode::NotFound, QStringLiteral("Unknown patch"));
    }

    // A patch may name fewer than three inks. value() then yields an empty text where at() would
    // read past the end: with one ink, index 0 gives its name and indexes 1 and 2 give an empty
    // one.
    static Reply ink(const Patch& p, int i) { return Reply::text(NameCodec::encode(p.inks.value(i))); }
    Reply inkOne(CommandContext& c, const Request& r) { return onPatch(c, r, [](const Patch& p) { return ink(p, 0); }); }
    Reply inkTwo(CommandContext& c, const Request& r) { return onPatch(c, r, [](const Patch& p) { return ink(p, 1); }); }
    Reply inkThree(CommandContext& c, const Request& r) { return onPatch(c, r, [](const Patch& p) { return ink(p, 2); }); }
    Reply tintPercent(CommandContext& c, const Request& r)
    {
        return onPatch(c, r, [](const Patch& p) { return Reply::number(p.tintPercent); });
    }
    Reply balancePercent(CommandContext& c, const Request& r)
    {
        return onPatch(c, r, [](const Patch& p) { return Reply::number(p.balancePercent); });
    }
    Reply densityBase(CommandContext& c, const Request& r)
    {
        // This is the white base of the patch itself. When it is empty the reply is the fallback
        // text, not the white base of the template.
        return onPatch(c, r, [](const Patch& p) { return Reply::text(orDefault(p.whiteBase, QStringLiteral("Unknown White Base"))); });
    }
};

OMBREL_SIM_REGISTER_FAMILY(JobTemplateReadingCommands)

} // namespace OmbrelSim
