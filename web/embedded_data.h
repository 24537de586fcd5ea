#pragma once
// Files the build embeds in the program, so that the page needs no request
// after loading: the console font (unpacked on the build machine, as the
// page has no zlib) and the sample catalogue.

#include <string_view>

std::string_view ConsoleFontBytes();
std::string_view SampleCatalogueBytes();
