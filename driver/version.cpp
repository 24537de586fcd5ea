/*
 * Wraps the version macro in a function, so callers need only its declaration.
 */
#include "driver/version.h"

std::string_view ProgramVersion() {
    return PUNDARVELL_VERSION;
}
