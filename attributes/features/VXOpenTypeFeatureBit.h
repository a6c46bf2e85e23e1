#pragma once
// The optional OpenType features a character style can switch on, one bit
// each of a run's feature set. Every table that names a feature (the XML
// tags, the descriptions, the shaper's GSUB features, the character
// inspector's menu, the DOCX export) reads these names, so a feature is
// spelt once. The values are stored in documents: never renumber them.

#include <cstdint>

enum VXOTFeatureBit : uint32_t {
    VXOTFeatureBitLigatures = 0x1,
    VXOTFeatureBitDiscretionaryLigatures = 0x2,
    VXOTFeatureBitFractions = 0x4,
    VXOTFeatureBitOrdinal = 0x8,
    VXOTFeatureBitSwash = 0x10,
    VXOTFeatureBitTitlingAlternates = 0x20,
    VXOTFeatureBitContextualAlternates = 0x40,
    VXOTFeatureBitSmallCapitals = 0x80,
    VXOTFeatureBitSuperscriptSuperior = 0x100,
    VXOTFeatureBitSubscriptInferior = 0x200,
    VXOTFeatureBitNumerator = 0x400,
    VXOTFeatureBitDenominator = 0x800,
    VXOTFeatureBitTabularLining = 0x1000,
    VXOTFeatureBitProportionalLining = 0x2000,
    VXOTFeatureBitProportionalOldStyle = 0x4000,
    VXOTFeatureBitTabularOldStyle = 0x8000,
    VXOTFeatureBitStylisticAlternates = 0x10000,
    VXOTFeatureBitJustificationAlternates = 0x20000,
    VXOTFeatureBitHistoricalForms = 0x40000,
    VXOTFeatureBitHistoricalLigatures = 0x80000,
    VXOTFeatureBitSmallCapitalsFromCapitals = 0x100000,
    VXOTFeatureBitPetiteCapitals = 0x200000,
    VXOTFeatureBitPetiteCapitalsFromCapitals = 0x400000,
};

// The four figure styles, which exclude each other.
inline constexpr uint32_t VXOTFeatureBitsFigureStyles = VXOTFeatureBitTabularLining | VXOTFeatureBitProportionalLining
                                                        | VXOTFeatureBitProportionalOldStyle
                                                        | VXOTFeatureBitTabularOldStyle;
// The four position forms, which exclude each other too.
inline constexpr uint32_t VXOTFeatureBitsPositionForms = VXOTFeatureBitSuperscriptSuperior
                                                         | VXOTFeatureBitSubscriptInferior | VXOTFeatureBitNumerator
                                                         | VXOTFeatureBitDenominator;
// Small capitals from lower case and from capitals together: what older
// archives meant by small capitals.
inline constexpr uint32_t VXOTFeatureBitsAllSmallCapitals = VXOTFeatureBitSmallCapitals
                                                            | VXOTFeatureBitSmallCapitalsFromCapitals;
