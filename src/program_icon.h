// The game's built-in resources: its window icon, resource 102.
#pragma once

#include <span>

#include "shell/resources.h"

extern const std::span<const sDemoIcon> programIcons;
