#pragma once

// The entries of the search menu, from the top.
enum class ButtonIndex { editSearch = 0, searchByAddress = 1, savedSearches = 2 };
