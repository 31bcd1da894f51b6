// Reflectance readings: the spectra of the last scan and of the last spot
// measurement, as percent values between escaped blanks ("\u0020").

#include "CommandFamily.h"
#include "MeasurementState.h"
#include "ScanState.h"

#include <QStringList>

namespace OmbrelSim {

class ReadingCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("SCAN GET REFLS"), this, &ReadingCommands::scan);
        table.add(QStringLiteral("MEAS GET REFLS"), this, &ReadingCommands::spot);
    }

private:
    static QString separator() { return QStringLiteral("\\u0020"); }

    static void appendValues(QStringList& pieces, const QVector<float>& values)
    {
        for (const float value : values)
            pieces << QString::number(static_cast<double>(value), 'f', 2);
    }

    // Every patch of the scan, one after the other.
    Reply scan(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const ScanState& state = context.part<ScanState>();
        if (state.patches.isEmpty())
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No scan"));
        QStringList pieces;
        for (const QVector<float>& patch : state.patches)
            appendValues(pieces, patch);
        return Reply::text(pieces.join(separator()));
    }

    // Each measurement condition's name, then its spectrum.
    Reply spot(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const MeasurementState& state = context.part<MeasurementState>();
        if (state.sets.isEmpty())
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No measurement"));
        QStringList pieces;
        for (const MeasurementState::SpectralSet& set : state.sets) {
            pieces << set.name;
            appendValues(pieces, set.values);
        }
        return Reply::text(pieces.join(separator()));
    }
};

OMBREL_SIM_REGISTER_FAMILY(ReadingCommands)

} // namespace OmbrelSim
