/*
 * Turns a recorded version into a chain of conversions, each one tenth long. make() first converts
 * the version to tenths and refuses what it cannot place, then appends the steps in the order they
 * must run; the query methods merely scan that list.
 */
#include "SchemaUpgradePlan.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("SchemaUpgradePlan", text);
}

SchemaUpgradePlan::Step scriptStep(int from, int to)
{
    SchemaUpgradePlan::Step step;
    step.kind = SchemaUpgradePlan::Step::Script;
    step.script = SchemaUpgradePlan::scriptName(from, to);
    step.fromTenths = from;
    step.toTenths = to;
    return step;
}

} // namespace

bool SchemaUpgradePlan::toTenths(double version, int* tenths)
{
    // The bound is checked before the conversion to int below, which is undefined for values out
    // of range.
    if (!std::isfinite(version) || version < 0.0 || version > 1000.0)
        return false;
    const double scaled = version * 10.0;
    const double whole = std::round(scaled);
    // The tolerance absorbs binary rounding of values such as 1.4. For 1.45 the scaled 14.5 is
    // about half a tenth from any whole number and is refused.
    if (std::fabs(scaled - whole) > 1e-6)
        return false;
    if (tenths)
        *tenths = int(whole);
    return true;
}

QString SchemaUpgradePlan::versionText(int tenths)
{
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString SchemaUpgradePlan::scriptName(int fromTenths, int toTenths)
{
    auto part = [](int tenths) {
        // 10 gives "1" and 16 gives "1-6".
        return tenths % 10 == 0 ? QString::number(tenths / 10)
                                : QStringLiteral("%1-%2").arg(tenths / 10).arg(tenths % 10);
    };
    return QStringLiteral("OmbrelSchema%1to%2conversion.sql").arg(part(fromTenths), part(toTenths));
}

SchemaUpgradePlan SchemaUpgradePlan::make(std::optional<double> recordedVersion, int applicationTenths)
{
    SchemaUpgradePlan plan;
    // Stands for a database without a recorded version: 13, the start of the 1.3 to 1.4 script.
    int from = FirstRecordedTenths - 1;
    if (recordedVersion) {
        if (!toTenths(*recordedVersion, &from)) {
            plan._problem = translate("It records the version %1, which is no release of Ombrel Manager.")
                                .arg(*recordedVersion);
            // The plan goes back with its problem set and still invalid, as do the other refusals.
            return plan;
        }
        if (from > applicationTenths) {
            plan._problem = translate("It was written by Ombrel Manager %1, a newer release than this one (%2).")
                                .arg(versionText(from), versionText(applicationTenths));
            return plan;
        }
        if (from < FirstRecordedTenths) {
            plan._problem = translate("It records the version %1, which this release of Ombrel Manager cannot convert.")
                                .arg(versionText(from));
            return plan;
        }
    }
    plan._fromTenths = from;
    // For release 17, a recorded 1.5 gives the scripts 15 to 16 and 16 to 17. A recorded 1.7 gives
    // no steps, yet the plan is valid.
    for (int step = from; step < applicationTenths; ++step) {
        plan._steps.append(scriptStep(step, step + 1));
        // Placed directly after the 13 to 14 script and before the 14 to 15 one. A database that
        // records 1.4 does not get it.
        if (!recordedVersion && step == FirstRecordedTenths - 1) {
            Step migration;
            migration.kind = Step::JobTemplateMigration;
            migration.fromTenths = migration.toTenths = step + 1;
            plan._steps.append(migration);
        }
    }
    plan._valid = true;
    return plan;
}

QStringList SchemaUpgradePlan::scriptNames() const
{
    QStringList names;
    for (const Step& step : _steps) {
        // A migration step has no script name and would add an empty entry.
        if (step.kind == Step::Script)
            names.append(step.script);
    }
    return names;
}

bool SchemaUpgradePlan::runsMigration() const
{
    for (const Step& step : _steps) {
        if (step.kind == Step::JobTemplateMigration)
            return true;
    }
    return false;
}
