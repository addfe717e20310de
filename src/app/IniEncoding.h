#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The text encodings settings files are found in, and how their bytes become text and back.
// Booths set up by hand keep ANSI (Windows-1254) files, editors leave UTF-8, the program
// itself writes UTF-16; files copied between machines arrive in either byte order. UTF-16 and
// UTF-32 are converted unit by unit, so that a lone surrogate of a scrambled value survives.
class IniEncoding
{
public:
    enum class Kind {
        Utf8, // no byte-order mark
        Utf8Bom,
        Windows1254, // no byte-order mark, not valid UTF-8
        Utf16Le, // with byte-order mark
        Utf16Be, // with byte-order mark
        Utf16LeNoBom,
        Utf16BeNoBom,
        Utf32Le, // with byte-order mark
        Utf32Be, // with byte-order mark
    };

    // What a file is written in when nothing was read: UTF-16 with a byte-order mark, which
    // holds every code unit.
    static constexpr Kind Default = Kind::Utf16Le;

    struct Decoded
    {
        Kind kind = Default;
        QString text;
    };
    // Throws NeskError naming the line when the bytes hold a NUL yet are no UTF-16, or the
    // text they make holds a NUL character.
    static Decoded decode(const QByteArray &bytes);

    // The bytes of the text in the given encoding (with its byte-order mark, if it has one);
    // empty when a character cannot be represented in it.
    static std::optional<QByteArray> encode(const QString &text, Kind kind);
};
