/*
 * Collects each registered window's data into one list and finds a window's data by name.
 */
#include "core/wiring.h"

#include <vector>

#include "core/registry.h"

namespace zentorra::wiring {

std::span<const WindowData* const> windows()
{
    // Built once, on the first call, in the order registry::visitWindows gives the windows.
    static const std::vector<const WindowData*> made = [] {
        std::vector<const WindowData*> list;
        registry::visitWindows([&](const registry::WindowEntry&, const auto& wiring) { list.push_back(&wiring.data); });
        return list;
    }();
    return made;
}

const WindowData* findWindow(std::string_view window)
{
    for (const WindowData* data : windows())
        if (data->window == window)
            return data;
    return nullptr;
}

} // namespace zentorra::wiring
