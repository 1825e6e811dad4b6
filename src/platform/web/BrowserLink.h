#pragma once
// Opens a web link in a new browser tab (window.open, without a way back to this page). True:
// the browser does not tell whether it opened the tab or blocked a pop-up.

#include <string_view>

namespace iron {

bool openInNewTab(std::string_view url);

}  // namespace iron
