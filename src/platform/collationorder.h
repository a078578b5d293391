#pragma once

// Inside the collation unit: the order each system makes (collation_linux.cpp,
// collation_win.cpp), on which collation.cpp builds sortedOrder and sortNames for both. Each
// twin makes it for the two kinds of name list the program sorts.

#include "platform/namelist.h"

#include <QLocale>

#include <cstdint>
#include <string>
#include <vector>

namespace collation {

template <class Names>
std::vector<std::uint32_t> orderOf(const Names& names, const QLocale& locale);

extern template std::vector<std::uint32_t> orderOf(const std::vector<std::string>&, const QLocale&);
extern template std::vector<std::uint32_t> orderOf(const files::NameList&, const QLocale&);

}  // namespace collation
