#include "platform/web/BrowserLink.h"

#include <emscripten.h>

#include <string>

EM_JS(void, ironshift_open_tab, (const char* url), {
    // noopener: the new tab cannot reach back into the game's page.
    window.open(UTF8ToString(url), '_blank', 'noopener');
});

namespace iron {

bool openInNewTab(std::string_view url) {
    const std::string link(url);
    ironshift_open_tab(link.c_str());
    // With noopener the browser never says whether it opened the tab.
    return true;
}

}  // namespace iron
