#pragma once
// A key press as the browser reports it, turned into the PC key that the
// terminal edition's key decoder gives for the same key.

#include <optional>
#include <string_view>

#include "console/device.h"

// KeyboardEvent.key (the character or the key's name, UTF-8), .code (the
// physical key, for Ctrl combinations whatever the layout) and modifiers.
struct BrowserKey {
    std::string_view key;
    std::string_view code;
    bool ctrl = false;
    bool alt = false;
};

// By the PC keys' table (console/pc_keys.h); no key for modifiers alone,
// characters code page 866 lacks, keys the PC keyboard gives no code for
// (F11, F12, ...).
std::optional<Key> PcKey(const BrowserKey& pressed);
