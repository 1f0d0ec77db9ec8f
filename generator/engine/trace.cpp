/*
 * Fills arguments into a message format in one pass from left to right.
 */
#include "generator/engine/trace.h"

namespace twk::engine {

std::string formatTrace(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string message;
    const std::string_view* arg = args.begin();
    std::size_t at = 0;
    while (at < format.size()) {
        bool placeholder = format[at] == '%' && at + 1 < format.size() &&
                           (format[at + 1] == 's' || format[at + 1] == 'd');
        // Inserted text is not scanned again, so a "%s" inside an argument stays in the message as
        // it is.
        if (placeholder && arg != args.end()) {
            message += *arg++;
            at += 2;
        } else {
            message += format[at++];
        }
    }
    return message;
}

} // namespace twk::engine
