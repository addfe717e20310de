#pragma once

#include <QString>

class Connection;

// A message in the session's language, from the sentence tables LANGSENT (one row per message,
// keyed by the upper-cased text) and LANGSENTD (its translations). A message met for the first
// time is entered in both tables, its translation being the key itself, so that a translator
// finds it. Turkish (or no language) returns the message unchanged, and so does any failure of
// the tables: a message is never lost to its translation.
QString TranslateSentence(Connection &connection, const QString &language, const QString &message);
