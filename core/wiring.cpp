#include "wiring.h"

#include <array>

#include "ban_wiring.h"
#include "lian_wiring.h"
#include "tt_wiring.h"
#include "xzm_wiring.h"

namespace zentorra::wiring {

namespace {
constexpr std::array<const WindowData*, 4> kWindows{&ban::kWiring.data, &lian::kWiring.data, &tt::kWiring.data,
                                                    &xzm::kWiring.data};
} // namespace

std::span<const WindowData* const> windows()
{
    return kWindows;
}

const WindowData* findWindow(std::string_view window)
{
    for (const WindowData* data : kWindows)
        if (data->window == window)
            return data;
    return nullptr;
}

} // namespace zentorra::wiring
