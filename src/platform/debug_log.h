// A trace of failures the program absorbs on purpose (a picture that will not load, a track that will not
// play, a library that is missing): one line each at debug level, off by default. Turn it on with
// IMAGESAVER_DEBUG=1 or QT_LOGGING_RULES="imagesaver.debug=true".
#pragma once

#include <string_view>

namespace imagesaver::platform {

// Logs "absorbed: WHAT: DETAIL" on the category "imagesaver" at debug level.
void LogAbsorbed(std::string_view what, std::string_view detail);

}  // namespace imagesaver::platform
