// Where the HART tables come from and the licence they are redistributed
// under, which asks that a binary carry it: the About box shows it.
#pragma once

#include <string_view>

namespace hart {

std::string_view DataNotice();

}  // namespace hart
