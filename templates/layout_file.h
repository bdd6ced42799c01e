// Reading KESTRANE.LAY (templates/screen_layout.h) from disk, for Kestrane's
// Start and the template maker alike.
#pragma once

#include <optional>
#include <string>

#include "templates/screen_layout.h"

// Loads the file at `path` into `layout`: nothing, and true, when there is no
// file; false with a sentence naming the file, and its line when it is its
// text that is wrong, when it cannot be read or is wrong. `layout` is then empty.
bool LoadLayoutFile(const std::string& path, std::optional<ScreenLayout>& layout, std::string& error);
