#pragma once

// The enumerations of the CxF3 document library and their XML tokens.
//
// Each enumeration stores its token as text in the document; getenum_ maps the
// token to its number and any token not listed here reads as 0. The numbers are
// fixed: the application stores several of them as they are (density filter
// and status are the colour model's own numbers).

#include <cstddef>
#include <string>

namespace cc {

// Filter of the measuring device (MeasurementSpec/Device/DeviceFilter).
enum EDeviceFilter {
    DeviceFilter_Unknown = 0,
    Filter_None = 1,
    Filter_UVExcluded = 2,
    Filter_UVD65 = 3
};

// Filter of a density value (ColorDensity/Filter): cyan to black are 2 to 5.
enum EDensityFilter {
    DensityFilter_Unknown = 0,
    DensityFilter_Visual = 1,
    DensityFilter_Cyan = 2,
    DensityFilter_Magenta = 3,
    DensityFilter_Yellow = 4,
    DensityFilter_Black = 5
};

// Density status (ColorDensity/Status), numbered as the colour model numbers it.
enum EDensityStatus {
    DensityStatus_Unknown = 0,
    DensityStatus_A = 1,
    DensityStatus_E = 2,
    DensityStatus_I = 3,
    DensityStatus_M = 4,
    DensityStatus_T = 5,
    DensityStatus_G = 6,
    DensityStatus_Spectral = 7
};

// Kind of measurement (MeasurementSpec/MeasurementType).
enum EMeasurementType {
    MeasurementType_Unknown = 0,
    Spectrum_Reflectance = 1,
    Spectrum_Transmittance = 2,
    Spectrum_Emissive = 3
};

namespace enum_detail {

struct Token {
    int value;
    const wchar_t* text;
};

template <std::size_t N>
int fromText(const Token (&tokens)[N], const std::wstring& text)
{
    for (const Token& token : tokens)
        if (text == token.text)
            return token.value;
    return 0;
}

template <std::size_t N>
std::wstring toText(const Token (&tokens)[N], int value)
{
    for (const Token& token : tokens)
        if (token.value == value)
            return token.text;
    return std::wstring();
}

inline constexpr Token deviceFilterTokens[] = {
    {Filter_None, L"Filter_None"}, {Filter_UVExcluded, L"Filter_UVExcluded"}, {Filter_UVD65, L"Filter_UVD65"}};
inline constexpr Token densityFilterTokens[] = {
    {DensityFilter_Visual, L"Visual"}, {DensityFilter_Cyan, L"Cyan"}, {DensityFilter_Magenta, L"Magenta"},
    {DensityFilter_Yellow, L"Yellow"}, {DensityFilter_Black, L"Black"}};
inline constexpr Token densityStatusTokens[] = {
    {DensityStatus_A, L"A"}, {DensityStatus_E, L"E"}, {DensityStatus_I, L"I"}, {DensityStatus_M, L"M"},
    {DensityStatus_T, L"T"}, {DensityStatus_G, L"G"}, {DensityStatus_Spectral, L"Spectral"}};
inline constexpr Token measurementTypeTokens[] = {
    {Spectrum_Reflectance, L"Spectrum_Reflectance"}, {Spectrum_Transmittance, L"Spectrum_Transmittance"},
    {Spectrum_Emissive, L"Spectrum_Emissive"}};

} // namespace enum_detail

template <class Enum>
Enum enumFromText(const std::wstring& text);

template <>
inline EDeviceFilter enumFromText<EDeviceFilter>(const std::wstring& text)
{
    return EDeviceFilter(enum_detail::fromText(enum_detail::deviceFilterTokens, text));
}
template <>
inline EDensityFilter enumFromText<EDensityFilter>(const std::wstring& text)
{
    return EDensityFilter(enum_detail::fromText(enum_detail::densityFilterTokens, text));
}
template <>
inline EDensityStatus enumFromText<EDensityStatus>(const std::wstring& text)
{
    return EDensityStatus(enum_detail::fromText(enum_detail::densityStatusTokens, text));
}
template <>
inline EMeasurementType enumFromText<EMeasurementType>(const std::wstring& text)
{
    return EMeasurementType(enum_detail::fromText(enum_detail::measurementTypeTokens, text));
}

// The token of a value; an empty text for a number without token.
inline std::wstring enumText(EDeviceFilter value) { return enum_detail::toText(enum_detail::deviceFilterTokens, value); }
inline std::wstring enumText(EDensityFilter value) { return enum_detail::toText(enum_detail::densityFilterTokens, value); }
inline std::wstring enumText(EDensityStatus value) { return enum_detail::toText(enum_detail::densityStatusTokens, value); }
inline std::wstring enumText(EMeasurementType value) { return enum_detail::toText(enum_detail::measurementTypeTokens, value); }

} // namespace cc
