/*
 * Draws eight bytes from getrandom, carrying on after short or interrupted draws, and spells each
 * as two digits, high half first: 0x3f gives "3f".
 */
#include "common/random_name.h"

#include <array>
#include <cerrno>
#include <sys/random.h>

namespace twk {

std::string randomHexSuffix() {
    std::array<unsigned char, 8> random{};
    std::size_t got = 0;
    while (got < random.size()) {
        ssize_t n = ::getrandom(random.data() + got, random.size() - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            // Bytes not drawn stay zero, so the suffix keeps its 16 digits.
            break;
        }
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string suffix;
    for (unsigned char b : random) {
        suffix += hex[b >> 4];
        suffix += hex[b & 15];
    }
    return suffix;
}

} // namespace twk
