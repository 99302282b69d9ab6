// Where the program keeps its profile in the registry store.
#pragma once

#include <string_view>

inline constexpr std::string_view kProfileKey = "Software\\Quillon Industries\\TEP Configuration";
