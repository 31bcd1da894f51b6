#pragma once

#include <QObject>

// The text forms of the words that the instrument and the profile files use
// for user-profile settings: the key names of these meta-enumerations. Look a
// key up through the static meta-object; no instance is needed:
//   QMetaEnum::fromType<UserProfileListValues::IllumFilters>().keyToValue("M2")
// The numbers are independent of the model's own enumerations.
class UserProfileListValues : public QObject
{
    Q_OBJECT

public:
    enum IllumObs {
        A_2 = 0, C_2 = 1, D50_2 = 2, D55_2 = 3, D65_2 = 4, D75_2 = 5, F2_2 = 6, F7_2 = 7, F11_2 = 8, F12_2 = 9,
        // The two 10-degree values of A and C are spelt this way in the instrument's vocabulary.
        A10_2 = 10, C10_2 = 11,
        D50_10 = 12, D55_10 = 13, D65_10 = 14, D75_10 = 15, F2_10 = 16, F7_10 = 17, F11_10 = 18, F12_10 = 19
    };
    Q_ENUM(IllumObs)

    enum IllumFilters { M0 = 0, M1 = 1, M2 = 2, M3 = 3 };
    Q_ENUM(IllumFilters)

    enum DensityStatus { ISOSTATUSA = 0, ISOSTATUSE = 1, ISOSTATUSI = 2, ISOSTATUST = 3 };
    Q_ENUM(DensityStatus)

    enum DeltaEMethod { dE76 = 0, dE94 = 1, dEcmc = 2, de2000 = 3, NUMBER_OF = 4 };
    Q_ENUM(DeltaEMethod)

    enum BestMatch { Uncoated = 0, Coated = 1 };
    Q_ENUM(BestMatch)

    enum ToneValue { Murray_Davies = 0, Yule_Nielsen = 1 };
    Q_ENUM(ToneValue)

    enum Trapping { Preucil = 0, Brunner = 1, Ritz = 2 };
    Q_ENUM(Trapping)

    enum Metamerism { A = 0, C = 1, D50 = 2, D55 = 3, D65 = 4, D75 = 5, F2 = 6, F7 = 7, F11 = 8, F12 = 9 };
    Q_ENUM(Metamerism)

    enum SecurityLevel { Low = 0, High = 1 };
    Q_ENUM(SecurityLevel)

    enum HandPreference { Left = 0, Right = 1 };
    Q_ENUM(HandPreference)

    enum WhiteBase { Absolute = 0, Paper = 1 };
    Q_ENUM(WhiteBase)

    explicit UserProfileListValues(QObject* parent = nullptr);
    ~UserProfileListValues() override;
};
