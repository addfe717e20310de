#pragma once

#include <QString>
#include <optional>

// Text a person typed or pasted into a field whose value reaches the database: filters, search
// boxes, reasons, names, codes, numbers. Control characters (NUL, the other C0 and C1 codes,
// line ends in a one-line field, a tab where the field does not keep one), a byte-order mark
// and broken UTF-16 never belong there; they are refused at the field with a message that names it, before
// the database answers with an error of its own.
namespace MetinGirdisi {

// The message for the person when the text holds a character the field does not take;
// nullopt when the text is fine. `alan` is the field's caption as the window shows it.
std::optional<QString> uygunsuzKarakter(
    const QString &alan, const QString &metin, bool sekmeOlabilir = false);
// Throws NeskError with that message.
void denetle(const QString &alan, const QString &metin, bool sekmeOlabilir = false);

} // namespace MetinGirdisi
