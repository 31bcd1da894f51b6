#pragma once

#include <QMetaType>

// One CIE L*a*b* value: a plain value of three doubles.
class CIELab
{
public:
    CIELab() = default;
    CIELab(double l, double a, double b) : m_L(l), m_A(a), m_B(b) {}

    double getL() const { return m_L; }
    void setL(double l) { m_L = l; }
    double getA() const { return m_A; }
    void setA(double a) { m_A = a; }
    double getB() const { return m_B; }
    void setB(double b) { m_B = b; }

private:
    double m_L = 0.0;
    double m_A = 0.0;
    double m_B = 0.0;
};

Q_DECLARE_METATYPE(CIELab)
