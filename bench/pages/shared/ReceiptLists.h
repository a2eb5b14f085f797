#pragma once
// Coded lists of the receipt pages: each entry carries the code the driver
// gets (receipt and operation types, subjects of settlement, measure
// units...).

#include "CodedList.h"

#include <array>
#include <cstddef>

// The measure units of an item quantity (tag 2108).
extern const TCodedItem MeasureUnits[24];

// Subjects of settlement (tag 1212), as the FN operation page lists them.
extern const TCodedItem PaymentItemSigns[31];
// The same subjects as the test receipt generator lists them, subject 18
// under its earlier name "Курортный сбор".
const std::array<TCodedItem, 31> &GeneratorItemSigns();

// The receipt types of the FN receipt pages: the opening commands send the
// code, the item command the position plus one.
extern const TCodedItem FNCheckTypes[4];

// The operations of the legacy receipt page (sale, buy, their returns and
// stornos); its receipt types are the first LegacyCheckTypeCount of them.
extern const TCodedItem LegacyOperationTypes[8];
constexpr std::size_t LegacyCheckTypeCount = 4;
