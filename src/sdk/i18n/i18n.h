// The SDK's own small catalog: "OK", "FAILED", prompt hints, trace headings.
#pragma once

#include <string>
#include <string_view>

#include "sdk/error.h"
#include "sdk/i18n/catalog.h"

namespace sdk::i18n {

// Lookup over the SDK catalog (English until UseHostLocale picks another).
std::string T(std::string_view id, const Params& params = {});

// The SDK catalog name for a host locale such as "fr_FR"; English when none matches.
std::string SdkCatalogFor(std::string_view hostLocale);

// Replaces the SDK catalog with the one for the host's locale.
Status UseHostLocale(std::string_view hostLocale);

}  // namespace sdk::i18n
