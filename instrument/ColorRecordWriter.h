#pragma once

#include "ColorSpaceSlots.h"
#include "MeasurementEnums.h"

#include <QString>
#include <QVector>

#include "ColorLibraryColor.h"

// The record of one colour standard as the instrument's command language writes
// it into the selected library: identity, colour-space slots with their data,
// reflectance lines, tolerance slots, recipe notes, and last the store command
// that files it under its position (position 0 is standard 1).
//
// Numbers go out with a full stop and no group separators; reflectance and
// recipe amounts, held as fractions, go out in percent. A command whose word
// would not be one of the instrument's (an unknown measurement condition, white
// base, density status or tolerance kind) is left out rather than sent
// malformed. Data that cannot be written whole (a spectrum of other than 31
// values, L*a*b* or L*C*h with fewer than three, a number that is not finite,
// an illuminant/observer text outside the instrument's vocabulary) refuses the
// whole record.
class ColorRecordWriter
{
public:
    // One command line: the command, and an argument that the channel escapes
    // (names, GUIDs, notes); empty when the command is complete.
    struct Command
    {
        QString command;
        QString argument;
        bool operator==(const Command& other) const
        {
            return command == other.command && argument == other.argument;
        }
    };

    static constexpr int ReflectanceCount = 31;
    static constexpr int MaxNoteLength = 200;

    // The commands of the record of `color` as standard position + 1. False, with
    // the reason in `error` (when given) and `commands` empty, when it cannot be written.
    static bool DidBuildRecord(unsigned long position, const Ombrel::ColorLibraryColor& color,
                               QVector<Command>& commands, QString* error = nullptr);

    // How many colour-space slots the record of `color` takes: one per
    // L*a*b*, L*C*h and density set (ColorSpaceSlotCount fit).
    static int ColorSpaceSlotsNeeded(const Ombrel::ColorLibraryColor& color);
    // Empty when the colour's data fits the slots; otherwise the reason, for a person.
    static QString SlotProblem(const Ombrel::ColorLibraryColor& color);
    // Whether a record carries any colour data: a reflectance line or the data
    // of a colour-space slot. A record without would arrive as a standard
    // holding a name and a GUID only.
    static bool CarriesColorData(const QVector<Command>& commands);
    // Whether `color` would arrive without any colour data: its record can be
    // built, yet carries none (a spectrum under no measurement condition the
    // instrument knows is left out, for one). A colour whose record cannot be
    // built at all is refused for that reason instead, and gives false here.
    static bool ArrivesWithoutColorData(const Ombrel::ColorLibraryColor& color);

    // General form with 6 significant digits: 52.25, 50, 1.2e-05; never "-0".
    static QString FormatNumber(double value);
    // A reflectance factor in percent, 6 significant digits: 0.8523 gives 85.23.
    static QString FormatReflectance(double fraction);
    // A recipe fraction in percent, 3 significant digits: 0.4567 gives 45.7.
    static QString FormatRecipeAmount(double fraction);
    // "M0".."M3"; empty for any other value.
    static QString FixedFilterWord(Ombrel::EFilter filter);
    // "D50/2" from the data's specification; empty without specification, with
    // an empty illuminant or a negative observer.
    static QString IllumObsText(const Ombrel::ColorLibraryColor::ColorData& data);
};
