/*
 * Decodes bytes to UTF-16 in one pass, choosing a branch by the lead byte and writing through a
 * raw pointer into a string sized beforehand for the worst case. An invalid sequence ends the pass
 * with the offset of its lead byte; success trims the string to the units written.
 */
#include "utils/utf8.h"

namespace utf8 {

qsizetype decode(const char *data, qsizetype size, QString &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    // Never more UTF-16 units than bytes.
    out.resize(int(size));
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    char16_t *const begin = d;
    qsizetype i = 0;
    // The bound is tested before the byte is read, so a sequence cut off by the end of the data
    // counts as invalid.
    const auto continuation = [&](qsizetype k) { return k < size && (p[k] & 0xC0) == 0x80; };
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *d++ = c;
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < size && (p[i + 1] & 0xC0) == 0x80) {
            // Two bytes: all of Arabic.
            *d++ = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(i + 1))
                return i;
            *d++ = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (!continuation(i + 1) || !continuation(i + 2))
                return i;
            // For the bytes E2 82 AC this is 0x2000 | 0x80 | 0x2C = 0x20AC.
            const char16_t v
                = char16_t(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))
                return i; // overlong, or a surrogate
            *d++ = v;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3))
                return i;
            const char32_t v = (char32_t(c & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12)
                | (char32_t(p[i + 2] & 0x3F) << 6) | char32_t(p[i + 3] & 0x3F);
            // The lead byte alone does not settle the range: F0 80 80 80 gives 0 and F4 90 80 80
            // gives 0x110000, and both are refused.
            if (v < 0x10000 || v > 0x10FFFF)
                return i;
            *d++ = QChar::highSurrogate(v);
            *d++ = QChar::lowSurrogate(v);
            i += 4;
        } else {
            return i; // a continuation byte out of place, or a byte UTF-8 never uses
        }
    }
    out.resize(int(d - begin));
    return -1;
}

} // namespace utf8
