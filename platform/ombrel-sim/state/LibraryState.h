#pragma once

#include "StatePart.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

namespace OmbrelSim {

// The instrument's colour libraries with their standards, and what the library
// and standard commands work on while connected: the selected library, the
// selected standard, the library being defined ("LIBRARY SET NEW" .. "LIBRARY
// STORE") and the standard being built ("STANDARD SET NEW" or "STANDARD SET
// EDIT n" .. "STANDARD STORE n").
//
// A library stored by the program stays open until "STANDARD SET FINALIZE":
// an open library is not saved, and the connection dropping discards it, so
// that a transfer cut short leaves no partial library behind.
class LibraryState : public StatePart
{
public:
    // One colour-space slot of a standard (L*a*b*, L*C*h or density data).
    struct ColorSpaceSlot
    {
        bool enabled = false;
        QString type;           // "LAB", "LCH", "DENSITY"
        QString illumObs;       // "D50/2", or empty
        QString illumFilter;    // "M0".."M3", or empty
        QString densityStatus;  // "A".."G", "SPECTRAL", or empty
        QVector<double> data;   // four values once set
    };

    // One tolerance slot of a standard.
    struct ToleranceSlot
    {
        bool enabled = false;
        QString type;           // "dLab", "dE00", "dDensity", ...
        QVector<double> high;   // four values once set
        QVector<double> low;
        QVector<double> coefficients; // five values once set
        QString densityStatus;
        QString illumFilter;
        QString illumObs;
    };

    struct Note
    {
        QString type;           // "RECIPE"
        QString text;
    };

    struct Standard
    {
        QString name;
        QString guid;
        bool cloud = false;                 // "STANDARD SET FILETYPE VIRENTA"
        QString calibrationStandard;        // "VOKZ", or empty
        QString densityBase;                // "MinusPaper", "Absolute", or empty
        QMap<QString, QVector<double>> reflectance; // condition word -> 31 values in percent
        QMap<int, ColorSpaceSlot> colorSpaces;      // slot number -> slot
        QMap<int, ToleranceSlot> tolerances;        // tolerance number -> slot
        QList<Note> notes;
        QString noteType;                   // not saved: the type of the next note
    };

    struct Library
    {
        QString name;
        bool readOnly = false;
        int size = 100;                     // how many standards it may hold
        QList<Standard> standards;          // standard n is standards[n - 1]
        bool open = false;                  // stored but not finalised yet
    };

    // Every reading command addresses slots 1..8: a standard holds no more.
    static constexpr int MaxColorSpaceSlots = 8;
    static constexpr int MaxToleranceSlots = 16;
    static constexpr int MaxLibrarySize = 10000;
    static constexpr int MaxNoteLength = 200;
    static constexpr int ReflectanceCount = 31;

    QString key() const override { return QStringLiteral("libraries"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    int usage(const QString& kind) const override;
    void disconnected() override;
    QJsonValue session() const override;
    bool sameAs(const StatePart& earlier) const override;

    QList<Library> libraries;

    // Not saved.
    QString selectedName;               // empty: none selected
    int selectedStandard = 0;           // 1-based in the selected library; 0: none
    bool defining = false;              // between "LIBRARY SET NEW" and "LIBRARY STORE"
    Library pendingLibrary;
    bool building = false;              // between "STANDARD SET NEW"/"EDIT" and "STANDARD STORE"
    Standard pendingStandard;

    // Index of the library of that exact name, -1 when there is none.
    int indexOf(const QString& name) const;
    Library* selected();
    // Removes the library of that name (and forgets a selection of it).
    bool remove(const QString& name);
    void removeAll();

    static QJsonObject standardToJson(const Standard& standard);
    static bool standardFromJson(const QJsonObject& json, Standard* standard, QString* error);
};

} // namespace OmbrelSim
