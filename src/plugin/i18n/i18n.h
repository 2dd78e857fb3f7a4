// The plug-in's message lookup `T` and the choice of its catalog.
#pragma once

#include <string>
#include <string_view>

#include "sdk/error.h"
#include "sdk/i18n/catalog.h"

namespace orvel {

using Params = sdk::i18n::Params;

// The plug-in's lookup; the id itself when the catalog has no text for it.
std::string T(std::string_view id, const Params& params = {});

namespace i18n {

// The operating system's locale in IETF form ("zh-TW"), from LC_ALL, LC_MESSAGES, LANG.
std::string DetectOSLocale();

// The catalog name for the host's configured locale, falling back to the OS locale.
std::string ChooseCatalog(std::string_view hostLocale, std::string_view osLocale);

// Loads the chosen catalog and installs it for `T`.
sdk::Status Init(std::string_view hostLocale);

// Removes the installed catalog: `T` then gives every id itself, as before Init.
void Unload();

}  // namespace i18n
}  // namespace orvel
