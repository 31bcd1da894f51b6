#pragma once

#include "MeasurementEnums.h"

#include <QString>
#include <QStringList>

// The words the instrument answers with for the slots of a colour record (a
// standard of a library or a patch of a job template) and of a job
// template's configuration: one list per slot. A reply to a slot is one of
// its words only when it is one of that slot's words, compared without
// regard to letter case (ReplyReader::word); any other reply is none.
//
// Each list holds every word the instrument gives for that slot, the word
// it gives for a slot without a value too ("NONE" for an unused colour
// space or tolerance, "Unknown Density Status", "Unknown White Base"). The
// words come from the model's canonical texts and the profile settings'
// lists, so that what the program writes and what it reads back are one
// set of words.
class RecordVocabulary
{
public:
    // Measurement conditions "M0" to "M3", and "Unknown Filter" for data of
    // no condition (written so from the model's FilterNone).
    static const QStringList& conditions();
    // The condition a word of conditions() stands for.
    static Ombrel::EFilter condition(const QString& word);
    // Illuminant and observer, "D50/2" ... "F12/10".
    static const QStringList& illuminantObservers();
    // Density statuses "A" ... "G", "Spectral", and "Unknown Density Status".
    static const QStringList& densityStatuses();
    // Density white bases "MinusPaper", "Absolute", and "Unknown White Base".
    static const QStringList& whiteBases();
    // Colour-space types of a record's slots: "NONE" (unused), "LAB", "LCH",
    // "DENSITY", "TV", "TVI", "TRAPPING".
    static const QStringList& colorSpaceTypes();
    // Tolerance types: "NONE" (unused), "dLab" ... "G7Gray".
    static const QStringList& toleranceTypes();

    // File types of a standard or a patch: "STANDARD", and "VIRENTA" for a
    // cloud colour.
    static const QStringList& fileTypes();
    static QString cloudFileType();

    // The word of a colour space in the slot queries and commands ("LAB",
    // "LCH", ...); "Unknown Color Space" for one no slot holds.
    static QString colorSpaceWord(Ombrel::EColorSpace space);
    // The word that stands for an unused colour-space or tolerance slot.
    static QString unusedSlot();
};
