#pragma once

#include <QString>

// Strict UTF-8 decoding for the files the program reads whole. The library decoder replaces a
// broken sequence silently and is slow on text that is not ASCII; this one decodes Arabic text
// several times faster and reports the first byte that is not UTF-8.
namespace utf8 {

// Decodes the bytes into `out` (replacing its content). Returns -1 when every byte belongs to a
// valid sequence, else the offset of the first byte of the first invalid one (then `out` is
// unspecified). Overlong forms, encoded surrogates and values past U+10FFFF are invalid.
qsizetype decode(const char *data, qsizetype size, QString &out);

} // namespace utf8
