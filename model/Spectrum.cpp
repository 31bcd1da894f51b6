/*
 * Stores the values as given, whatever their number; filter and standard keep their defaults.
 */
#include "Spectrum.h"

Spectrum::Spectrum(const QVector<double>& values)
    : m_Values(values)
{
}
