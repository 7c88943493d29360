#pragma once

#include <QString>

namespace zentorra::testing_desktop {
// Empty when this run does not check the translations.
extern QString expectedOkText;
} // namespace zentorra::testing_desktop
