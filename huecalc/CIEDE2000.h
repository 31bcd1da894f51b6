#ifndef HUECALC_CIEDE2000_H
#define HUECALC_CIEDE2000_H

#include "huecalc_types.h"

// The CIEDE2000 colour difference (differences are second minus first).
class HUECALC_API CIEDE2000 {
public:
    CIEDE2000();
    ~CIEDE2000();

    double Calculate(const CIELABCOORD& lab1, const CIELABCOORD& lab2, double kL, double kC, double kH) const;
    bool IsZero(double x, double epsilon) const;        // |x| <= epsilon
    double ConvertToDegrees(double radians) const;      // 0..360
    double ConvertToRadians(double degrees) const;

private:
    double m_pow25To7;  // 25^7
};

#endif  // HUECALC_CIEDE2000_H
